#include "book/BookSchema.h"
#include "library/SearchIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

// A book file with the records given as caption/plain text pairs.
void writeBook(const QString &file, const QList<QPair<QString, QString>> &records)
{
    QFile::remove(file);
    BookSchema::createRecordTable(file);
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Records (Caption, PlainText) VALUES (?, ?)", -1, &insert, nullptr);
    for (const auto &[caption, text] : records) {
        const QByteArray c = caption.toUtf8(), t = text.toUtf8();
        sqlite3_bind_text(insert, 1, c.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, t.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

QStringList captions(const QList<SearchIndex::Hit> &hits)
{
    QStringList out;
    for (const SearchIndex::Hit &hit : hits)
        out << QString::number(hit.book) + u':' + hit.caption;
    out.sort();
    return out;
}

} // namespace

class TestSearchIndex : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void matchExpressions_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expression");
        QTest::newRow("words by their start") << "garden pla" << "\"garden\"* \"pla\"*";
        QTest::newRow("phrase") << "\"lentil soup\" spring" << "\"lentil soup\" \"spring\"*";
        QTest::newRow("index syntax is text") << "a OR b* NEAR(" << "\"a\"* \"OR\"* \"b\"* \"NEAR\"*";
        QTest::newRow("nothing to find") << " - ! " << "";
    }

    void matchExpressions()
    {
        QFETCH(QString, query);
        QFETCH(QString, expression);
        QCOMPARE(SearchIndex::matchExpression(query), expression);
    }

    // Results across books, by prefix, phrase and in Cyrillic; edits and
    // changed book files show at once.
    void searchesEveryBook()
    {
        writeBook(path("one.db"), {{"Garden plans", "Sow tomatoes in spring"}, {"Recipes", "Lentil soup with cumin"}});
        writeBook(path("two.db"), {{"Trip", "Pack the garden chairs"}, {"Книги", "Прочитать Толстого летом"}});
        SearchIndex index(path("Search.idx"));
        QVERIFY(index.open());
        QVERIFY(index.refreshBook(1, path("one.db")));
        QVERIFY(index.refreshBook(2, path("two.db")));
        QVERIFY(!index.refreshBook(1, path("one.db")));  // unchanged: not read again

        QCOMPARE(captions(index.search("gard", 50)), QStringList({"1:Garden plans", "2:Trip"}));
        QCOMPARE(captions(index.search("\"lentil soup\"", 50)), QStringList{"1:Recipes"});
        QCOMPARE(captions(index.search("\"soup lentil\"", 50)), QStringList());
        QCOMPARE(captions(index.search("толст", 50)), QStringList{"2:Книги"});
        QCOMPARE(captions(index.search("ТОЛСТОГО ЛЕТ", 50)), QStringList{"2:Книги"});
        index.indexRecord(2, 98, "Café", "Crème brûlée at the café", "12.12.2026");
        QCOMPARE(captions(index.search("CRÈME", 50)), QStringList{"2:Café"});
        QCOMPARE(captions(index.search("brû", 50)), QStringList{"2:Café"});
        index.removeRecord(2, 98);
        QVERIFY(index.search("tomatoes", 50).first().snippet.contains(QChar(SearchIndex::MatchStart) + QStringLiteral("tomatoes")
                                                                       + QChar(SearchIndex::MatchEnd)));

        index.indexRecord(2, 99, "Garden shed", "paint it green", "12.12.2026");
        QCOMPARE(captions(index.search("garden", 50)).size(), 3);
        index.removeRecord(2, 99);
        QCOMPARE(captions(index.search("garden", 50)).size(), 2);

        // The book file replaced (a restore, a copy): read again.
        QTest::qWait(20);
        writeBook(path("one.db"), {{"Only this", "nothing about gardens"}});
        QVERIFY(index.refreshBook(1, path("one.db")));
        QCOMPARE(captions(index.search("garden", 50)), QStringList({"1:Only this", "2:Trip"}));
    }

    // A book read in parts: what is read is found at once, the book counts
    // as read only after its last part, and a record the program saved
    // meanwhile does not stop the reading (the book's own row wins).
    void readsABookInParts()
    {
        writeBook(path("parts.db"), {{"one", "alpha"}, {"two", "alpha"}, {"three", "alpha"}, {"four", "alpha"},
                                     {"five", "alpha"}});
        SearchIndex index(path("Parts.idx"));
        QVERIFY(index.open());
        QVERIFY(index.needsReading(3, path("parts.db")));
        const QString stamp = index.stampOf(path("parts.db"));
        qint64 after = index.readPart(3, path("parts.db"), stamp, 0, 2);
        QCOMPARE(after, 2);
        QCOMPARE(index.search("alpha", 50).size(), 2);
        QVERIFY(index.needsReading(3, path("parts.db")));
        index.indexRecord(3, 4, "four, saved meanwhile", "alpha beta", "12.12.2026");
        after = index.readPart(3, path("parts.db"), stamp, after, 2);
        QCOMPARE(after, 4);
        QCOMPARE(index.readPart(3, path("parts.db"), stamp, after, 2), SearchIndex::Done);
        QCOMPARE(index.search("alpha", 50).size(), 5);
        QVERIFY(!index.needsReading(3, path("parts.db")));
    }

    // A process killed while it saves records into a book and the index:
    // the book stays whole, and the index, read again where the book moved
    // on, holds exactly the book's records.
    void killedDuringAnUpdate_data()
    {
        QTest::addColumn<int>("saves");
        QTest::newRow("first save") << 1;
        QTest::newRow("after many") << 300;
    }

    void killedDuringAnUpdate()
    {
        QFETCH(int, saves);
        const QString book = path(QStringLiteral("killed-book%1.db").arg(saves));
        const QString file = path(QStringLiteral("Killed%1.idx").arg(saves));
        writeBook(book, {{"Book note", "stays as it is"}});
        QProcess child;
        child.setProgram(QCoreApplication::applicationDirPath() + "/search_index_child");
        child.setArguments({file, book});
        child.start();
        QVERIFY(child.waitForStarted());
        int seen = 0;
        QElapsedTimer clock;
        clock.start();
        while (seen < saves && child.state() == QProcess::Running && clock.elapsed() < 60000) {
            child.waitForReadyRead(100);
            while (child.canReadLine())
                seen += child.readLine().startsWith("saved") ? 1 : 0;
        }
        QVERIFY2(seen >= saves, child.readAllStandardError().constData());
        child.kill();
        child.waitForFinished();

        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(book.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt *check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        QCOMPARE(sqlite3_step(check), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(check, 0))), QByteArray("ok"));
        sqlite3_finalize(check);
        sqlite3_prepare_v2(db, "SELECT count(*) FROM Records", -1, &check, nullptr);
        sqlite3_step(check);
        const int inBook = sqlite3_column_int(check, 0);
        sqlite3_finalize(check);
        sqlite3_close(db);
        QVERIFY(inBook >= seen + 1);

        SearchIndex index(file);
        QVERIFY(index.open());
        index.refreshBook(1, book);
        QCOMPARE(int(index.search("note", 100000).size()), inBook);
        QCOMPARE(index.search(QStringLiteral("entry%1").arg(seen), 10).size(), 1);
    }

    // A save into a book whose file was replaced behind the program's back
    // (a restore): the book is read again rather than taken as indexed.
    void saveAfterARestoreRereadsTheBook()
    {
        writeBook(path("restored.db"), {{"Old", "alpha"}});
        SearchIndex index(path("Restored.idx"));
        QVERIFY(index.open());
        QVERIFY(index.refreshBook(1, path("restored.db")));
        QTest::qWait(20);
        writeBook(path("restored.db"), {{"Restored", "gamma"}, {"Second", "delta"}});
        const QString before = SearchIndex::stampOf(path("restored.db"));
        index.recordSaved(1, 2, "Second", "delta epsilon", "12.12.2026", path("restored.db"), before);
        QVERIFY(index.needsReading(1, path("restored.db")));
        QVERIFY(index.refreshBook(1, path("restored.db")));
        QCOMPARE(captions(index.search("gamma", 10)), QStringList{"1:Restored"});
        QVERIFY(index.search("alpha", 10).isEmpty());

        // A delete in the ordinary way keeps the rest of the book found.
        const QString current = SearchIndex::stampOf(path("restored.db"));
        index.recordDeleted(1, 2, path("restored.db"), current);
        QVERIFY(!index.needsReading(1, path("restored.db")));
        QCOMPARE(captions(index.search("gamma", 10)), QStringList{"1:Restored"});
        QVERIFY(index.search("delta", 10).isEmpty());
    }

    // A damaged index is made afresh; nothing else is lost: a file that is
    // no index at all, and an index whose full-text blocks were damaged.
    void damagedIndexIsMadeAfresh()
    {
        {
            writeBook(path("blocks.db"), {{"Note", "some words"}});
            SearchIndex index(path("Blocks.idx"));
            QVERIFY(index.open());
            QVERIFY(index.refreshBook(7, path("blocks.db")));
        }
        sqlite3 *raw = nullptr;
        QCOMPARE(sqlite3_open(path("Blocks.idx").toUtf8().constData(), &raw), SQLITE_OK);
        QCOMPARE(sqlite3_exec(raw, "UPDATE Records_data SET block = randomblob(length(block)) WHERE id > 10", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(raw);
        {
            SearchIndex index(path("Blocks.idx"));
            QVERIFY(index.open());
            // The first search meets the damage; the index is made afresh
            // and read again, and the note is found.
            index.search("words", 10);
            QVERIFY(index.damaged());
            QVERIFY(index.rebuild());
            QVERIFY(index.refreshBook(7, path("blocks.db")));
            QCOMPARE(captions(index.search("words", 10)), QStringList{"7:Note"});
        }

        writeBook(path("book.db"), {{"Note", "some words"}});
        QFile damaged(path("Damaged.idx"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        SearchIndex index(path("Damaged.idx"));
        QVERIFY(index.open());
        QVERIFY(index.search("words", 10).isEmpty());
        QVERIFY(index.refreshBook(7, path("book.db")));
        QCOMPARE(captions(index.search("words", 10)), QStringList{"7:Note"});
    }
};

QTEST_GUILESS_MAIN(TestSearchIndex)
#include "tst_search_index.moc"
