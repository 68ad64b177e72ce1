// Keeps saving records into a search index and reports each one ("saved
// N"); killed by tst_search_index in the middle of its writes.
//   search_index_child <index file> <book file>

#include "library/SearchIndex.h"

#include <QCoreApplication>
#include <cstdio>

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
    for (qint64 n = 1;; ++n) {
        index.recordSaved(1, 1000 + n, QStringLiteral("note %1").arg(n), QStringLiteral("entry%1 written").arg(n),
                          QStringLiteral("12.12.2026"), book);
        std::printf("saved %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
}
