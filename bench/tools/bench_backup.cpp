// Speed of backup and restore on a generated book of 100,000 records (about
// 400 MB), beside a plain synced copy of the same files made in the same
// run. Prints one "name value unit" line per figure.
//   bench_backup [records]

#include "../support/BenchReport.h"
#include "book/BookSchema.h"
#include "library/BookBackup.h"
#include "platform/FileOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::max(100, atoi(argv[1])) : 100000;
    QTemporaryDir dir(QDir::currentPath() + "/bench_backup-XXXXXX");
    const QString book = dir.path() + "/Book1";
    QDir().mkpath(book + "/BackUp");
    BookSchema::createRecordTable(book + "/bf.db");
    sqlite3 *db = nullptr;
    sqlite3_open((book + "/bf.db").toUtf8().constData(), &db);
    const QByteArray sql = QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
        "INSERT INTO Records (Caption, Description, PlainText, Date, Time, DayOfWeek, ModifiedDate, ModifiedTime, "
        "ModifiedDayOfWeek) SELECT 'record ' || x, '{\\rtf1 ' || hex(randomblob(1900)) || '}', 'text', "
        "'2026-12-01', '10:00:00', 3, '2026-12-01', '10:00:00', 3 FROM n;").arg(records).toUtf8();
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    print("book_mb", double(QFileInfo(book + "/bf.db").size()) / (1 << 20), "MB");

    // Baseline: the same file copied with a sync, as a plain copy would.
    QElapsedTimer t;
    t.start();
    FileOps::copyFile(book + "/bf.db", dir.path() + "/plain-copy.db");
    print("baseline_copy_400mb_ms", msSince(t), "ms");
    QFile::remove(dir.path() + "/plain-copy.db");

    t.restart();
    const BookBackup::Result backedUp = BookBackup(book).backUp();
    print("backup_400mb_ms", msSince(t), "ms");
    t.restart();
    const BookBackup::Result restored = BookBackup(book).restore();
    print("restore_400mb_ms", msSince(t), "ms");
    if (backedUp != BookBackup::Result::Done || restored != BookBackup::Result::Done)
        std::fprintf(stderr, "backup %d, restore %d\n", int(backedUp), int(restored));
    return 0;
}
