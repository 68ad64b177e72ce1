// Backs up or restores one book folder and reports "started" first; killed
// by tst_book_backup while it copies.
//   backup_child backup|restore <book folder>

#include "library/BookBackup.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    BookBackup run(QString::fromLocal8Bit(argv[2]), [](const QString &, qint64, qint64) {
        // Each block copied: the parent may kill at any of them.
        std::printf("block\n");
        std::fflush(stdout);
    });
    const BookBackup::Result result = mode == QStringLiteral("backup") ? run.backUp() : run.restore();
    std::printf("done %d\n", int(result));
    return result == BookBackup::Result::Done ? 0 : 1;
}
