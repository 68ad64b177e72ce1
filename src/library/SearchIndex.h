#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class SqliteConnection;

// A full-text index of the records of a library's books, in a file of its
// own beside the catalogue. It is never needed: a missing, damaged or older
// index is made afresh, and the books never depend on it. Records are keyed
// by the book's identifier and the record's "Inc".
class SearchIndex
{
public:
    static constexpr int Version = 3;
    static constexpr char16_t MatchStart = 0xE000;
    static constexpr char16_t MatchEnd = 0xE001;

    struct Hit
    {
        int book = 0;
        qint64 inc = 0;
        QString caption;
        QString created;  // the record's creation date as the book stores it
        // The body's text round the match (its beginning when only the
        // caption matched), each matched word between MatchStart and
        // MatchEnd (characters no record text uses).
        QString snippet;
    };

    explicit SearchIndex(QString path);
    ~SearchIndex();

    // Opens the index, making it afresh when it is missing, damaged or of
    // another version. False only when no index can be had at all.
    bool open();

    void indexRecord(int book, qint64 inc, const QString &caption, const QString &plainText,
                     const QString &created);
    void removeRecord(int book, qint64 inc);
    // A record the program saved or deleted, and the book file's new stamp,
    // in one transaction, so a crash leaves either both or neither.
    // stampBefore is the file's stamp just before the program wrote it: when
    // the index had another one, the file had changed behind the program's
    // back (a restore, a copy), and the book is read again at the next
    // search instead.
    void recordSaved(int book, qint64 inc, const QString &caption, const QString &plainText, const QString &created,
                     const QString &bookFile, const QString &stampBefore);
    void recordDeleted(int book, qint64 inc, const QString &bookFile, const QString &stampBefore);
    // The book is read again at the next search (its writes may yet be
    // undone, as a batch of replacements can be).
    void forgetStamp(int book);

    // A search met a damaged index; rebuild() makes it afresh, empty.
    bool damaged() const { return m_damaged; }
    bool rebuild();
    void removeBook(int book);

    // Books the library no longer has (deleted, or moved under a new
    // identifier) leave the index.
    void keepOnlyBooks(const QList<int> &books);

    // Reads the book's table file again when it changed since it was last
    // indexed (or was never indexed). True when it was read.
    bool refreshBook(int book, const QString &bookFile);

    // The same in parts, so a window can answer between them. A book's
    // reading starts with its stamp and after=0, and goes on with what
    // each part returns until that is Done. A reading left unfinished is
    // started again next time: the stamp is recorded only at its end.
    static constexpr qint64 Done = 0;
    static constexpr qint64 Failed = -1;
    bool needsReading(int book, const QString &bookFile) const;
    static QString stampOf(const QString &bookFile);
    qint64 readPart(int book, const QString &bookFile, const QString &stamp, qint64 after, int records);

    // The records holding every word of the query (words match by their
    // start, "quoted words" as a phrase), best first.
    QList<Hit> search(const QString &query, int limit) const;

    // The words of a text as the index tells them apart.
    static QStringList words(const QString &text);

    // The words of the query's first term: its first word, or all words of
    // a phrase when the query starts with one.
    static QStringList firstTerm(const QString &query);

    // The query in the index's own language; empty when it has no word.
    static QString matchExpression(const QString &query);

private:
    bool create();
    // A write-ahead log, synced at checkpoints: a save costs no sync of its
    // own, and a crash at any moment leaves the last committed index.
    void tune();

    QString m_path;
    void settleStamp(int book, const QString &bookFile, const QString &stampBefore);

    std::unique_ptr<SqliteConnection> m_db;
    mutable bool m_damaged = false;
};
