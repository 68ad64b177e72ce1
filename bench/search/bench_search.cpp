// Speed of the library search on a generated library of 100 books of 1,000
// records with 2 KB bodies: building the index, a two-word query, keeping
// the index current on a save, and the index's size beside the books'.
// Prints one "name value unit" line per figure.
//   bench_search [books] [records]

#include "../support/BenchReport.h"
#include "book/BookSchema.h"
#include "library/SearchIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int books = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int records = argc > 2 ? std::max(10, atoi(argv[2])) : 1000;
    QTemporaryDir dir(QDir::currentPath() + "/bench_search-XXXXXX");
    // Words that repeat like a person's notes do, a few rarer ones among them.
    const char *words[] = {"garden", "tomato", "meeting", "project", "recipe", "holiday", "letter", "budget",
                           "lentil", "soup", "spring", "train", "museum", "invoice", "birthday", "zebra"};
    qint64 bookBytes = 0;
    for (int b = 1; b <= books; ++b) {
        const QString file = dir.filePath(QStringLiteral("book%1.db").arg(b));
        BookSchema::createRecordTable(file);
        sqlite3 *db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Records (Caption, Description, PlainText) VALUES (?, ?, ?)", -1, &insert, nullptr);
        for (int r = 0; r < records; ++r) {
            QByteArray text;
            for (int w = 0; text.size() < 2000; ++w)
                text += QByteArray(words[(b * 7 + r * 13 + w * (w % 5 + 1)) % 16]) + ' ';
            const QByteArray caption = QByteArray(words[(b + r) % 16]) + ' ' + QByteArray::number(r);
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

    SearchIndex index(dir.filePath("Search.idx"));
    index.open();
    QElapsedTimer t;
    t.start();
    for (int b = 1; b <= books; ++b)
        index.refreshBook(b, dir.filePath(QStringLiteral("book%1.db").arg(b)));
    print("library_index_build_s", msSince(t) / 1000.0, "s");

    std::vector<double> searches;
    int found = 0;
    for (int run = 0; run < 20; ++run) {
        t.restart();
        found = int(index.search(QStringLiteral("lentil zeb"), 50).size());
        searches.push_back(msSince(t));
    }
    print("library_search_ms", median(searches), "ms");
    if (found == 0)
        std::fprintf(stderr, "the query found nothing\n");

    const QString book1 = dir.filePath("book1.db");
    t.restart();
    for (int r = 0; r < 200; ++r) {
        index.indexRecord(1, r + 1, QStringLiteral("changed %1").arg(r), QStringLiteral("new words about lentil soup"),
                          QStringLiteral("12.12.2026"));
        index.bookFileChanged(1, book1);
    }
    print("index_update_per_post_ms", msSince(t) / 200.0, "ms");
    print("index_size_ratio", double(QFileInfo(dir.filePath("Search.idx")).size()) / double(bookBytes), "ratio");
    return 0;
}
