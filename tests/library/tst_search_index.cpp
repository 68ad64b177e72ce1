#include "book/BookSchema.h"
#include "library/SearchIndex.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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

    // A process killed while it writes the index: the book is untouched,
    // and the index opens with every save it reported, whole.
    void killedDuringAnUpdate_data()
    {
        QTest::addColumn<int>("saves");
        QTest::newRow("first save") << 1;
        QTest::newRow("after many") << 300;
    }

    void killedDuringAnUpdate()
    {
        QFETCH(int, saves);
        const QString book = path("killed-book.db");
        const QString file = path(QStringLiteral("Killed%1.idx").arg(saves));
        writeBook(book, {{"Book note", "stays as it is"}});
        const auto hashOf = [](const QString &name) {
            QFile f(name);
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                               : QByteArray();
        };
        const QByteArray before = hashOf(book);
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

        QCOMPARE(hashOf(book), before);
        SearchIndex index(file);
        QVERIFY(index.open());
        const int found = int(index.search("note", 100000).size());
        // Each save is whole or absent: the one under way may have been
        // committed before the kill.
        QVERIFY2(found >= seen + 1 && found <= seen + 2, qPrintable(QStringLiteral("%1 of %2").arg(found).arg(seen)));
        QCOMPARE(index.search(QStringLiteral("entry%1").arg(seen), 10).size(), 1);
        QCOMPARE(captions(index.search("stays", 10)), QStringList{"1:Book note"});
    }

    // A damaged index is made afresh; nothing else is lost.
    void damagedIndexIsMadeAfresh()
    {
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
