// Saves records as the program does, first into the book file and then into
// the search index, reporting each one ("saved N"); killed by
// tst_search_index in the middle of its writes.
//   search_index_child <index file> <book file>

#include "library/SearchIndex.h"

#include <QCoreApplication>
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    SearchIndex index(QString::fromLocal8Bit(argv[1]));
    if (!index.open())
        return 1;
    const QString book = QString::fromLocal8Bit(argv[2]);
    index.refreshBook(1, book);
    sqlite3 *db = nullptr;
    if (sqlite3_open(argv[2], &db) != SQLITE_OK)
        return 1;
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Records (Caption, PlainText, Date) VALUES (?, ?, '12.12.2026')", -1, &insert,
                       nullptr);
    for (qint64 n = 1;; ++n) {
        const QByteArray caption = "note " + QByteArray::number(n);
        const QByteArray text = "entry" + QByteArray::number(n) + " written";
        const QString before = SearchIndex::stampOf(book);
        sqlite3_bind_text(insert, 1, caption.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, text.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            return 1;
        sqlite3_reset(insert);
        index.recordSaved(1, sqlite3_last_insert_rowid(db), QString::fromUtf8(caption), QString::fromUtf8(text),
                          QStringLiteral("12.12.2026"), book, before);
        std::printf("saved %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
}
