// Speed of the library search on a generated library of 100 books of 1,000
// records with 2 KB bodies: building the index, a two-word query, keeping
// the index current on a save, and the index's size beside the books'. Each
// figure has a raw baseline from the same run: reading every record of the
// books (what any index build must do), finding the query's records without
// an index, and the save of one record in its book.
// Prints one "name value unit" line per figure.
//   bench_search [books] [records]

#include "../support/BenchReport.h"
#include "book/BookSchema.h"
#include "library/SearchIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// Notes have many words, few of them often: a vocabulary of made-up words
// drawn with a skewed distribution, and the two query words in a few
// records.
QList<QByteArray> vocabulary(int size)
{
    const char *syllables[] = {"ka", "lo", "mi", "ner", "sto", "pa", "ri", "ven", "tul", "do", "gra", "she",
                               "mon", "fi", "bel", "ark", "zu", "ten", "wol", "ip"};
    QList<QByteArray> words;
    QRandomGenerator random(7);
    while (words.size() < size) {
        QByteArray word;
        const int parts = 2 + int(random.bounded(3));
        for (int p = 0; p < parts; ++p)
            word += syllables[random.bounded(20)];
        words << word;
    }
    return words;
}

QByteArray body(QRandomGenerator &random, const QList<QByteArray> &words)
{
    QByteArray text;
    // Each query word in one record of twenty, both in one of four hundred.
    if (random.bounded(20) == 0)
        text += "lentil ";
    while (text.size() < 2000) {
        const double u = random.generateDouble();
        text += words[int(u * u * u * words.size())] + ' ';
    }
    if (random.bounded(20) == 0)
        text += "zebra";
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int books = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int records = argc > 2 ? std::max(10, atoi(argv[2])) : 1000;
    QTemporaryDir dir(QDir::currentPath() + "/bench_search-XXXXXX");
    const QList<QByteArray> words = vocabulary(20000);
    QRandomGenerator random(11);
    qint64 bookBytes = 0;
    for (int b = 1; b <= books; ++b) {
        const QString file = dir.filePath(QStringLiteral("book%1.db").arg(b));
        BookSchema::createRecordTable(file);
        sqlite3 *db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Records (Caption, Description, PlainText, Date) VALUES (?, ?, ?, '12.12.2026')",
                           -1, &insert, nullptr);
        for (int r = 0; r < records; ++r) {
            const QByteArray text = body(random, words);
            const QByteArray caption = words[random.bounded(2000)] + ' ' + QByteArray::number(r);
            sqlite3_bind_text(insert, 1, caption.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, text.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        bookBytes += QFileInfo(file).size();
    }
    const auto bookFile = [&dir](int b) { return dir.filePath(QStringLiteral("book%1.db").arg(b)).toUtf8(); };

    // Baseline: every record of every book read once.
    QElapsedTimer t;
    t.start();
    qint64 bytesRead = 0;
    for (int b = 1; b <= books; ++b) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(bookFile(b).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *read = nullptr;
        sqlite3_prepare_v2(db, "SELECT Inc, Caption, PlainText, Date FROM Records", -1, &read, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW)
            bytesRead += sqlite3_column_bytes(read, 2);
        sqlite3_finalize(read);
        sqlite3_close(db);
    }
    print("raw_book_scan_s", msSince(t) / 1000.0, "s");

    SearchIndex index(dir.filePath("Search.idx"));
    index.open();
    t.restart();
    for (int b = 1; b <= books; ++b)
        index.refreshBook(b, QString::fromUtf8(bookFile(b)));
    print("library_index_build_s", msSince(t) / 1000.0, "s");

    // Baseline: the first 50 records holding both words, found by scanning.
    t.restart();
    int scanned = 0;
    for (int b = 1; b <= books && scanned < 50; ++b) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(bookFile(b).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *find = nullptr;
        sqlite3_prepare_v2(db, "SELECT Inc FROM Records WHERE PlainText LIKE '%lentil%' AND PlainText LIKE '%zeb%' LIMIT 50",
                           -1, &find, nullptr);
        while (scanned < 50 && sqlite3_step(find) == SQLITE_ROW)
            ++scanned;
        sqlite3_finalize(find);
        sqlite3_close(db);
    }
    print("raw_scan_search_ms", msSince(t), "ms");

    std::vector<double> searches;
    int found = 0;
    for (int run = 0; run < 20; ++run) {
        t.restart();
        found = int(index.search(QStringLiteral("lentil zeb"), 50).size());
        searches.push_back(msSince(t));
    }
    print("library_search_ms", median(searches), "ms");
    if (found < 50)
        std::fprintf(stderr, "the query found only %d records\n", found);

    // Baseline: the save itself, one record updated in its book.
    {
        sqlite3 *db = nullptr;
        sqlite3_open(bookFile(1).constData(), &db);
        t.restart();
        for (int r = 0; r < 50; ++r) {
            const QByteArray sql = "UPDATE Records SET Caption = 'changed " + QByteArray::number(r) + "' WHERE Inc = "
                                   + QByteArray::number(r + 1);
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        }
        print("raw_post_ms", msSince(t) / 50.0, "ms");
        sqlite3_close(db);
    }
    const QString book1 = QString::fromUtf8(bookFile(1));
    t.restart();
    for (int r = 0; r < 200; ++r)
        index.recordSaved(1, r + 1, QStringLiteral("changed %1").arg(r), QStringLiteral("new words about lentil soup"),
                          QStringLiteral("12.12.2026"), book1, SearchIndex::stampOf(book1));
    print("index_update_per_post_ms", msSince(t) / 200.0, "ms");
    qint64 indexBytes = 0;
    for (const char *suffix : {"", "-wal"})
        indexBytes += QFileInfo(dir.filePath(QStringLiteral("Search.idx") + QLatin1String(suffix))).size();
    print("index_size_ratio", double(indexBytes) / double(bookBytes), "ratio");
    return 0;
}
