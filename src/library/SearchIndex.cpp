/*
 * Keeps an SQLite FTS5 table of book records and a Books table of per-book file stamps, through
 * one connection held in m_db. A book is loaded by readPart in chunks, each its own transaction,
 * and its stamp is written only by the chunk that finishes, so needsReading keeps returning true
 * for a half-read book. Single saves and deletes go through recordSaved and recordDeleted, which
 * carry the stamp forward only when the stored one matches stampBefore. The methods that touch
 * records or stamps return early while there is no connection, and open falls back to create on
 * any trouble.
 */
#include "library/SearchIndex.h"

#include "library/LibraryLog.h"
#include "platform/AppError.h"
#include "platform/sqlite/SqliteConnection.h"
#include "platform/sqlite/SqliteStatement.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace {

// A record's row in the index: the book's identifier above the record's
// "Inc", so one record and one book's range are found without a scan.
qint64 rowOf(int book, qint64 inc)
{
    // Book 3, inc 5 gives 3 * 2^32 + 5 = 12884901893. Only the low 32 bits of inc survive, which
    // is what lets removeBook delete a book's rows as one rowid range.
    return (qint64(book) << 32) | (inc & 0xFFFFFFFF);
}

// One record into the index, replacing the row it had: a record saved again,
// or saved by the program while its book is being read.
const QString kInsertRecord = QStringLiteral(
    "INSERT OR REPLACE INTO Records (rowid, caption, body, book, inc, created) VALUES (?, ?, ?, ?, ?, ?)");

void insertRecord(SqliteStatement &insert, int book, qint64 inc, const QString &caption, const QString &plainText,
                  const QString &created)
{
    // Reset before binding, so one prepared statement can be reused row after row in readPart.
    insert.reset();
    insert.bindInt(1, rowOf(book, inc));
    insert.bind(2, caption);
    insert.bind(3, plainText);
    insert.bindInt(4, book);
    insert.bindInt(5, inc);
    insert.bind(6, created);
    insert.step();
}

// A book file opened for reading only, closed whichever way the reading ends.
struct ReadOnlyBook
{
    // Stays null when opening failed; readPart checks it before reading.
    sqlite3 *handle = nullptr;
    explicit ReadOnlyBook(const QString &file)
    {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // sqlite3_open_v2 can hand back a handle even when it fails, so that handle is closed
            // here; closing a null handle is a no-op in SQLite, as the destructor also relies on.
            sqlite3_close(handle);
            handle = nullptr;
        }
    }
    ~ReadOnlyBook() { sqlite3_close(handle); }
    ReadOnlyBook(const ReadOnlyBook &) = delete;
    ReadOnlyBook &operator=(const ReadOnlyBook &) = delete;
};

} // namespace

SearchIndex::SearchIndex(QString path) : m_path(std::move(path)) {}

SearchIndex::~SearchIndex() = default;

bool SearchIndex::create()
{
    // The old connection is dropped before the files go, so nothing holds them open.
    m_db.reset();
    QFile::remove(m_path);
    // Leftover rollback-journal and WAL files of a damaged index would otherwise be applied to the
    // new, empty file.
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(m_path + QLatin1String(suffix));
    try {
        sqlite3 *raw = nullptr;
        // The raw open only creates the empty file, which openExisting is then given.
        if (sqlite3_open_v2(QFile::encodeName(m_path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(raw);
            return false;
        }
        sqlite3_close(raw);
        m_db = std::make_unique<SqliteConnection>();
        m_db->openExisting(m_path);
        m_db->exec("CREATE VIRTUAL TABLE Records USING fts5(caption, body, book UNINDEXED, inc UNINDEXED, "
                   "created UNINDEXED, tokenize = 'unicode61 remove_diacritics 0');"
                   "CREATE TABLE Books (book INTEGER PRIMARY KEY, stamp TEXT);");
        // open compares this stamp with Version, so an index made by a program with another
        // version is thrown away.
        m_db->exec(QStringLiteral("PRAGMA user_version = %1;").arg(Version).toUtf8().constData());
        tune();
        return true;
    } catch (const AppError &error) {
        qCWarning(lcLibrary) << "the search index cannot be made:" << error.message();
        // Left without a connection, every record method below returns early.
        m_db.reset();
        return false;
    }
}

bool SearchIndex::open()
{
    if (QFileInfo::exists(m_path)) {
        try {
            m_db = std::make_unique<SqliteConnection>();
            m_db->openExisting(m_path);
            // A damaged file fails here; an older one has another version.
            if (m_db->queryInt("PRAGMA user_version") == Version && m_db->queryInt("SELECT count(*) FROM Books") >= 0) {
                m_db->exec("SELECT count(*) FROM Records");
                tune();
                return true;
            }
        } catch (const AppError &error) {
            qCInfo(lcLibrary) << "the search index is made afresh:" << error.message();
        }
    }
    // Reached for a missing file, a version mismatch or any error; create discards whatever is
    // there.
    return create();
}

void SearchIndex::indexRecord(int book, qint64 inc, const QString &caption, const QString &plainText,
                              const QString &created)
{
    if (!m_db)
        return;
    // Prepared afresh on each call, unlike readPart, which reuses one statement for a whole chunk.
    SqliteStatement insert(m_db->handle(), kInsertRecord);
    insertRecord(insert, book, inc, caption, plainText, created);
}

void SearchIndex::tune()
{
    m_db->exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
}

void SearchIndex::recordSaved(int book, qint64 inc, const QString &caption, const QString &plainText,
                              const QString &created, const QString &bookFile, const QString &stampBefore)
{
    if (!m_db)
        return;
    try {
        m_db->exec("BEGIN");
        indexRecord(book, inc, caption, plainText, created);
        settleStamp(book, bookFile, stampBefore);
        m_db->exec("COMMIT");
    } catch (...) {
        // Undoes the half-done pair before the error goes on to the caller, so the record and the
        // stamp change together or not at all.
        m_db->rollbackQuietly();
        throw;
    }
}

void SearchIndex::recordDeleted(int book, qint64 inc, const QString &bookFile, const QString &stampBefore)
{
    if (!m_db)
        return;
    try {
        m_db->exec("BEGIN");
        removeRecord(book, inc);
        settleStamp(book, bookFile, stampBefore);
        m_db->exec("COMMIT");
    } catch (...) {
        m_db->rollbackQuietly();
        throw;
    }
}

void SearchIndex::settleStamp(int book, const QString &bookFile, const QString &stampBefore)
{
    // Matches only when the stored stamp is the one the file had before this write. For example,
    // with "8192/123" stored and stampBefore "8192/123", the row gets the new stamp; with
    // "4096/99" stored, nothing changes.
    SqliteStatement update(m_db->handle(), QStringLiteral("UPDATE Books SET stamp = ? WHERE book = ? AND stamp = ?"));
    update.bind(1, stampOf(bookFile));
    update.bindInt(2, book);
    update.bind(3, stampBefore);
    update.step();
    // No row changed: either the book was never fully indexed or its file had changed behind the
    // program's back, so the stamp is removed and the next search reads the book again.
    if (m_db->queryInt("SELECT changes()") == 0)
        forgetStamp(book);
}

void SearchIndex::forgetStamp(int book)
{
    if (!m_db)
        return;
    SqliteStatement forget(m_db->handle(), QStringLiteral("DELETE FROM Books WHERE book = ?"));
    forget.bindInt(1, book);
    forget.step();
}

bool SearchIndex::rebuild()
{
    m_damaged = false;
    return create();
}

void SearchIndex::removeRecord(int book, qint64 inc)
{
    if (!m_db)
        return;
    SqliteStatement remove(m_db->handle(), QStringLiteral("DELETE FROM Records WHERE rowid = ?"));
    remove.bindInt(1, rowOf(book, inc));
    remove.step();
}

void SearchIndex::removeBook(int book)
{
    if (!m_db)
        return;
    // From inc 0 to 0xFFFFFFFF: every rowid that rowOf can give for this book.
    SqliteStatement records(m_db->handle(), QStringLiteral("DELETE FROM Records WHERE rowid BETWEEN ? AND ?"));
    records.bindInt(1, rowOf(book, 0));
    records.bindInt(2, rowOf(book, 0xFFFFFFFF));
    records.step();
    SqliteStatement stamp(m_db->handle(), QStringLiteral("DELETE FROM Books WHERE book = ?"));
    stamp.bindInt(1, book);
    stamp.step();
}

void SearchIndex::keepOnlyBooks(const QList<int> &books)
{
    if (!m_db)
        return;
    // The identifiers are gathered first and the reading statement is finished at the end of this
    // block, before any row is deleted.
    QList<int> indexed;
    {
        SqliteStatement all(m_db->handle(), QStringLiteral("SELECT book FROM Books"));
        while (all.step())
            indexed << int(all.intValue(0));
    }
    for (int book : indexed)
        if (!books.contains(book))
            removeBook(book);
}

bool SearchIndex::needsReading(int book, const QString &bookFile) const
{
    if (!m_db)
        return false;
    SqliteStatement known(m_db->handle(), QStringLiteral("SELECT stamp FROM Books WHERE book = ?"));
    known.bindInt(1, book);
    // True when the book has no row, or when its stored stamp differs from the file's current size
    // and time.
    return !(known.step() && known.textValue(0) == stampOf(bookFile));
}

QString SearchIndex::stampOf(const QString &bookFile)
{
    // The file's size and time: a book replaced behind the program's back
    // (a restore, a copy) shows a new one.
    const QFileInfo info(bookFile);
    // A size of 8192 and a modification time of 123 ms give "8192/123".
    return QString::number(info.size()) + u'/' + QString::number(info.lastModified().toMSecsSinceEpoch());
}

qint64 SearchIndex::readPart(int book, const QString &bookFile, const QString &stamp, qint64 after, int records)
{
    if (!m_db)
        return Failed;
    try {
        // The book is only read, through a connection of its own.
        const ReadOnlyBook source(bookFile);
        if (!source.handle)
            return Failed;
        m_db->exec("BEGIN");
        if (after == 0)
            removeBook(book);
        SqliteStatement read(source.handle, QStringLiteral("SELECT Inc, Caption, PlainText, Date FROM Records "
                                                           "WHERE Inc > ? ORDER BY Inc LIMIT ?"));
        read.bindInt(1, after);
        read.bindInt(2, records);
        SqliteStatement insert(m_db->handle(), kInsertRecord);
        int count = 0;
        qint64 last = after;
        while (read.step()) {
            last = read.intValue(0);
            insertRecord(insert, book, last, read.textValue(1), read.textValue(2), read.textValue(3));
            ++count;
        }
        // A short chunk means the table is exhausted. With records = 2000, a book of 4500 rows
        // returns the last Inc after 2000 and after 4000 rows, then Done on the 500-row chunk;
        // with exactly 4000 rows, a third, empty chunk returns Done.
        const bool finished = count < records;
        if (finished) {
            SqliteStatement remember(m_db->handle(), QStringLiteral("INSERT OR REPLACE INTO Books (book, stamp) VALUES (?, ?)"));
            remember.bindInt(1, book);
            remember.bind(2, stamp);
            remember.step();
        }
        m_db->exec("COMMIT");
        // last is never 0 here, because only rows with Inc above after are read, so Done cannot be
        // mistaken for a position.
        return finished ? Done : last;
    } catch (const AppError &error) {
        m_db->rollbackQuietly();
        qCWarning(lcLibrary) << "book" << book << "could not be indexed:" << error.message();
        return Failed;
    }
}

bool SearchIndex::refreshBook(int book, const QString &bookFile)
{
    if (!needsReading(book, bookFile))
        return false;
    const QString stamp = stampOf(bookFile);
    qint64 after = 0;
    do {
        // Stops on Done (0) or Failed (-1); any positive value is the Inc to continue after.
        after = readPart(book, bookFile, stamp, after, 2000);
    } while (after > 0);
    return after == Done;
}

QStringList SearchIndex::words(const QString &text)
{
    // Any run of non-word characters splits, so "don't-stop" gives "don", "t" and "stop".
    static const QRegularExpression separators(QStringLiteral("[^\\w]+"), QRegularExpression::UseUnicodePropertiesOption);
    return text.split(separators, Qt::SkipEmptyParts);
}

QStringList SearchIndex::firstTerm(const QString &query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.startsWith(u'"')) {
        const int close = trimmed.indexOf(u'"', 1);
        // An unclosed quote takes the rest of the query: mid with -1 reads to the end.
        const QStringList phrase = words(trimmed.mid(1, close < 0 ? -1 : close - 1));
        if (!phrase.isEmpty())
            return phrase;
    }
    const QStringList all = words(trimmed);
    // Also reached for an empty phrase such as "" cat, which gives "cat".
    return all.isEmpty() ? QStringList() : QStringList{all.first()};
}

QString SearchIndex::matchExpression(const QString &query)
{
    // Words match by their start; a quoted run of words is a phrase. Every
    // word is quoted for the index, so no character of the user's means
    // anything to it.
    QStringList terms;
    bool inQuote = false;
    QString current;
    // A phrase becomes one quoted string; outside quotes, each word becomes its own quoted prefix
    // term.
    const auto flush = [&terms, &current](bool phrase) {
        const QStringList words = SearchIndex::words(current);
        if (!words.isEmpty()) {
            const QString joined = u'"' + words.join(u' ') + u'"';
            if (phrase)
                terms << joined;
            else
                for (const QString &w : words)
                    terms << u'"' + w + QStringLiteral("\"*");
        }
        current.clear();
    };
    for (const QChar c : query) {
        if (c == u'"') {
            flush(inQuote);
            // Each quote closes the run before it and flips the mode, so cat "big dog" gives
            // "cat"* "big dog".
            inQuote = !inQuote;
        } else {
            current += c;
        }
    }
    // Text after an unclosed quote is still flushed as a phrase.
    flush(inQuote);
    return terms.join(u' ');
}

QList<SearchIndex::Hit> SearchIndex::search(const QString &query, int limit) const
{
    QList<Hit> hits;
    const QString expression = matchExpression(query);
    // An empty expression, from a query with no word, returns no hits without touching the index.
    if (!m_db || expression.isEmpty())
        return hits;
    try {
        SqliteStatement find(m_db->handle(),
                             QStringLiteral("SELECT book, inc, caption, created, snippet(Records, 1, char(57344), char(57345), '…', 12) "
                                            "FROM Records WHERE Records MATCH ? ORDER BY rank LIMIT ?"));
        find.bind(1, expression);
        find.bindInt(2, limit);
        // The rows come back in FTS5 rank order and at most limit of them.
        while (find.step())
            hits.append({int(find.intValue(0)), find.intValue(1), find.textValue(2), find.textValue(3),
                         find.textValue(4)});
    } catch (const AppError &error) {
        // The query is always well formed (every word is quoted): a failure
        // is the index's own.
        m_damaged = true;
        qCWarning(lcLibrary) << "the search could not run; the index is made afresh:" << error.message();
    }
    return hits;
}
