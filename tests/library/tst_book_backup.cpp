// Backup and restore of a book folder: whole results, refusals that keep the
// old backup, and runs cut short (through the class's stop points and by
// killing a child process) that the next opening puts right.

#include "book/BookSchema.h"
#include "book/Table.h"
#include "library/BookBackup.h"
#include "platform/AppError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

// Adds `count` records with 4 KB bodies to the book table in the folder.
void addRecords(const QString &folder, int count, int first)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open((folder + "/bf.db").toUtf8().constData(), &db), SQLITE_OK);
    const QByteArray sql = QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT %1 UNION ALL SELECT x + 1 FROM n WHERE x < %2) "
        "INSERT INTO Records (Caption, Description, PlainText, Date, Time, DayOfWeek, ModifiedDate, ModifiedTime, "
        "ModifiedDayOfWeek) SELECT 'record ' || x, '{\\rtf1 ' || hex(randomblob(2000)) || '}', 'text', "
        "'2026-12-01', '10:00:00', 3, '2026-12-01', '10:00:00', 3 FROM n;")
                               .arg(first).arg(first + count - 1).toUtf8();
    QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// The number of records of the book table in the folder, as the program
// opens it; -1 when it does not open.
int recordsIn(const QString &folder)
{
    try {
        Table table;
        table.open(QDir::toNativeSeparators(folder) + u'/', QStringLiteral("bf.db"));
        return table.count();
    } catch (const AppError &) {
        return -1;
    }
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestBookBackup : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString book() const { return m_dir->path() + "/Book1"; }
    QString backUp() const { return book() + "/BackUp"; }

    // A book of `records` records with a bookmarks file, and its backup.
    void makeBackedUpBook(int records)
    {
        QDir().mkpath(backUp());
        BookSchema::createRecordTable(book() + "/bf.db");
        addRecords(book(), records, 1);
        writeFile(book() + "/Bookmarks.ini", "[0]\nCount=1\n");
        QCOMPARE(BookBackup(book()).backUp(), BookBackup::Result::Done);
    }

    void checkNoStaging()
    {
        for (const char *name : {"BackUp.new", "BackUp.old", "Restore.new", "Restore.old"})
            QVERIFY2(!QFileInfo::exists(book() + "/" + name), name);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        // Read-only files must not keep the folder from going.
        QProcess::execute("chmod", {"-R", "u+w", m_dir->path()});
    }

    void backupAndRestoreRoundTrip()
    {
        makeBackedUpBook(50);
        QCOMPARE(recordsIn(backUp()), 50);
        QCOMPARE(readFile(backUp() + "/Bookmarks.ini"), QByteArray("[0]\nCount=1\n"));
        addRecords(book(), 20, 51);
        writeFile(book() + "/Bookmarks.ini", "[0]\nCount=2\n");
        writeFile(book() + "/Later.ini", "made after the backup");
        QCOMPARE(BookBackup(book()).restore(), BookBackup::Result::Done);
        QCOMPARE(recordsIn(book()), 50);
        QCOMPARE(readFile(book() + "/Bookmarks.ini"), QByteArray("[0]\nCount=1\n"));
        // A file the backup does not hold stays.
        QCOMPARE(readFile(book() + "/Later.ini"), QByteArray("made after the backup"));
        checkNoStaging();
    }

    // Refusals: the previous backup stays whole and nothing is left over.
    void refusedBackupKeepsTheOldOne_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("read-only file in the backup") << 0;
        QTest::newRow("damaged book file") << 1;
    }

    void refusedBackupKeepsTheOldOne()
    {
        QFETCH(int, fault);
        makeBackedUpBook(30);
        const QByteArray before = readFile(backUp() + "/bf.db");
        if (fault == 0) {
            addRecords(book(), 5, 31);
            QFile::setPermissions(backUp() + "/Bookmarks.ini", QFileDevice::ReadOwner);
            QCOMPARE(BookBackup(book()).backUp(), BookBackup::Result::ReadOnly);
        } else {
            writeFile(book() + "/bf.db", QByteArray(8192, 'x'));
            QCOMPARE(BookBackup(book()).backUp(), BookBackup::Result::Damaged);
        }
        QCOMPARE(readFile(backUp() + "/bf.db"), before);
        QCOMPARE(recordsIn(backUp()), 30);
        checkNoStaging();
    }

    // A run stopped after its copies, or half-way through its swap, is put
    // right when the book is next opened: book and backup each open whole.
    void interruptedRunIsPutRight_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<int>("stop");
        QTest::newRow("backup, copies made") << true << int(BookBackup::StopAt::CopiesMade);
        QTest::newRow("backup, half swapped") << true << int(BookBackup::StopAt::HalfSwapped);
        QTest::newRow("restore, copies made") << false << int(BookBackup::StopAt::CopiesMade);
        QTest::newRow("restore, half swapped") << false << int(BookBackup::StopAt::HalfSwapped);
    }

    void interruptedRunIsPutRight()
    {
        QFETCH(bool, backup);
        QFETCH(int, stop);
        makeBackedUpBook(40);
        addRecords(book(), 10, 41);
        BookBackup run(book());
        run.setStopAt(BookBackup::StopAt(stop));
        QCOMPARE(backup ? run.backUp() : run.restore(), BookBackup::Result::Done);
        BookBackup::recoverInterrupted(book());
        checkNoStaging();
        // Cut short, nothing took effect: the book keeps its 50 records and
        // the backup its 40.
        QCOMPARE(recordsIn(book()), 50);
        QCOMPARE(recordsIn(backUp()), 40);
    }

    // A child process killed with SIGKILL in the middle of copying a large
    // book; then the recovery of the next opening.
    void killedCopyLeavesBothWhole_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("blocks");
        QTest::newRow("backup, early") << "backup" << 2;
        QTest::newRow("backup, late") << "backup" << 25;
        QTest::newRow("restore, early") << "restore" << 2;
        QTest::newRow("restore, late") << "restore" << 25;
    }

    void killedCopyLeavesBothWhole()
    {
        QFETCH(QString, mode);
        QFETCH(int, blocks);
        makeBackedUpBook(6000);  // about 25 MB
        addRecords(book(), 2000, 6001);
        QProcess child;
        child.setProgram(QCoreApplication::applicationDirPath() + "/backup_child");
        child.setArguments({mode, book()});
        child.start();
        QVERIFY(child.waitForStarted());
        int seen = 0;
        QElapsedTimer clock;
        clock.start();
        while (seen < blocks && child.state() == QProcess::Running && clock.elapsed() < 60000) {
            child.waitForReadyRead(100);
            while (child.canReadLine())
                seen += child.readLine().startsWith("block") ? 1 : 0;
        }
        QVERIFY2(seen >= blocks, child.readAllStandardError().constData());
        child.kill();
        child.waitForFinished();
        BookBackup::recoverInterrupted(book());
        checkNoStaging();
        QCOMPARE(recordsIn(book()), 8000);
        QCOMPARE(recordsIn(backUp()), 6000);
    }
};

QTEST_GUILESS_MAIN(TestBookBackup)
#include "tst_book_backup.moc"
