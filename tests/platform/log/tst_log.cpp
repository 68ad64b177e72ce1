/*
 * Tests a log writer that writes one line per entry into quillery.log inside a given folder and
 * keeps older runs as quillery.N.log, and a message-log installer that sends Qt messages to such a
 * file. Each test works in its own QTemporaryDir. It scopes the LogFile in a block so the object
 * is destroyed before the file is read back. The test reads files with linesOf and splits each
 * entry with kEntry into time, level, category and message. The handler tests share the global
 * captured list, which captureMessage fills as the previous Qt message handler, so each of those
 * tests clears it first.
 */
#include "platform/log/LogFile.h"
#include "platform/log/MessageLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <latch>
#include <memory>
#include <vector>

// Defines the category function lcLogTest; the handler test expects its name "quillery.logtest" in
// an entry's category field.
Q_LOGGING_CATEGORY(lcLogTest, "quillery.logtest")

namespace {

// time, level, category, message
const QRegularExpression kEntry(QStringLiteral(
    R"(^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(?:Z|[+-]\d\d:\d\d)) (\w+) ([\w.]+): (.*)$)"));

// Reads the whole file as UTF-8 and splits it on '\n'. A file that cannot be opened gives an empty
// list, so a missing log reads as zero lines.
QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // A trailing newline leaves one empty last piece, for example "a\nb\n" splits to "a", "b", "",
    // and only that piece is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList logFilesIn(const QString &folder)
{
    // Only regular *.log files, sorted by name, so "quillery.1.log" comes before "quillery.log"
    // because '1' sorts before 'l'.
    return QDir(folder).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
}

// Global, because a QtMessageHandler is a plain function pointer and cannot carry state of its
// own.
QStringList captured;
// Records only the message text; type and context are ignored, so the compares check order and
// wording only.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured << message;
}

} // namespace

class TestLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per QtMsgType with the level word the entry must carry; the fatal row calls write
    // directly, so it does not end the process the way qFatal would.
    void entryHasTimeLevelCategoryAndMessage_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("level");
        QTest::newRow("debug") << int(QtDebugMsg) << "debug";
        QTest::newRow("info") << int(QtInfoMsg) << "info";
        QTest::newRow("warning") << int(QtWarningMsg) << "warning";
        QTest::newRow("critical") << int(QtCriticalMsg) << "critical";
        QTest::newRow("fatal") << int(QtFatalMsg) << "fatal";
    }

    void entryHasTimeLevelCategoryAndMessage()
    {
        QFETCH(int, type);
        QFETCH(QString, level);
        QTemporaryDir dir;
        // This nested folder does not exist yet, so a successful open shows that the missing
        // folders are made.
        const QString folder = dir.filePath(QStringLiteral("cache/Quillery"));
        // One second of slack on each side keeps the range check from failing when the clock ticks
        // over between the write and the check.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        {
            LogFile log(folder);
            QVERIFY(log.isOpen());
            QCOMPARE(log.path(), folder + QStringLiteral("/quillery.log"));
            // Non-ASCII text checks that the entry is stored as UTF-8, which linesOf decodes.
            log.write(QtMsgType(type), QStringLiteral("quillery.db"), QStringLiteral("Grüße ✓"));
            // An empty category is expected to appear as "default", which the last compare checks.
            log.write(QtMsgType(type), QString(), QStringLiteral("second"));
        }
        const QStringList lines = linesOf(folder + QStringLiteral("/quillery.log"));
        QCOMPARE(lines.size(), 2);
        const auto match = kEntry.match(lines.first());
        QVERIFY2(match.hasMatch(), qPrintable(lines.first()));
        // ISODateWithMs parses both the "Z" form and the "+hh:mm" offset form that the pattern
        // accepts.
        const QDateTime time = QDateTime::fromString(match.captured(1), Qt::ISODateWithMs);
        QVERIFY(time >= before && time <= QDateTime::currentDateTime().addSecs(1));
        QCOMPARE(match.captured(2), level);
        QCOMPARE(match.captured(3), QStringLiteral("quillery.db"));
        QCOMPARE(match.captured(4), QStringLiteral("Grüße ✓"));
        QCOMPARE(kEntry.match(lines.last()).captured(3), QStringLiteral("default"));
    }

    void lineBreaksStayInOneEntry_data()
    {
        QTest::addColumn<QString>("message");
        // Each row holds four lines with an empty third one, written with LF, CRLF and lone CR
        // breaks.
        QTest::newRow("lf") << "first\nsecond\n\nfourth";
        QTest::newRow("crlf") << "first\r\nsecond\r\n\r\nfourth";
        QTest::newRow("cr") << "first\rsecond\r\rfourth";
        // A break at the very end must not add a fifth continuation line, so this row expects the
        // same five lines as the others.
        QTest::newRow("trailing break") << "first\nsecond\n\nfourth\n";
    }

    void lineBreaksStayInOneEntry()
    {
        QFETCH(QString, message);
        QTemporaryDir dir;
        {
            LogFile log(dir.path());
            log.write(QtWarningMsg, QStringLiteral("cat"), message);
            log.write(QtWarningMsg, QStringLiteral("cat"), QStringLiteral("next"));
        }
        const QStringList lines = linesOf(dir.filePath(QStringLiteral("quillery.log")));
        // Only lines that open an entry match; the rest are indented.
        QCOMPARE(lines.filter(kEntry).size(), 2);
        // Two entry lines plus three continuation lines; the empty inner line becomes just the
        // four-space indent.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(kEntry.match(lines[0]).captured(4), QStringLiteral("first"));
        QCOMPARE(lines.mid(1, 3),
                 QStringList({QStringLiteral("    second"), QStringLiteral("    "),
                              QStringLiteral("    fourth")}));
        QCOMPARE(kEntry.match(lines[4]).captured(4), QStringLiteral("next"));
    }

    void openingShiftsGenerations_data()
    {
        // The number of LogFile objects opened in turn, each writing one entry, like that many
        // runs of the program.
        QTest::addColumn<int>("opens");
        QTest::addColumn<QStringList>("files");
        const QString log = QStringLiteral("quillery.log");
        auto older = [](int n) { return QStringLiteral("quillery.%1.log").arg(n); };
        QTest::newRow("first run") << 1 << QStringList{log};
        QTest::newRow("second run") << 2 << QStringList{older(1), log};
        // Five runs fill the current file and the four older generations.
        QTest::newRow("cap reached") << 5 << QStringList{older(1), older(2), older(3), older(4), log};
        // Seven runs still leave five files: runs 1 and 2 have been dropped.
        QTest::newRow("oldest dropped") << 7 << QStringList{older(1), older(2), older(3), older(4), log};
    }

    void openingShiftsGenerations()
    {
        QFETCH(int, opens);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        for (int run = 1; run <= opens; ++run) {
            LogFile log(dir.path());
            log.write(QtInfoMsg, QStringLiteral("run"), QString::number(run));
        }
        QCOMPARE(logFilesIn(dir.path()), files);
        // quillery.N.log holds the run N runs before the latest.
        for (int generation = 0; generation < files.size(); ++generation) {
            const QString name = generation == 0 ? QStringLiteral("quillery.log")
                                                 : QStringLiteral("quillery.%1.log").arg(generation);
            // Generation g must hold run opens - g; for example, with 7 opens quillery.4.log holds
            // "3".
            const QStringList lines = linesOf(dir.filePath(name));
            QCOMPARE(lines.size(), 1);
            QCOMPARE(kEntry.match(lines.first()).captured(4), QString::number(opens - generation));
        }
    }

    // The first silent run shifts the "kept" log to quillery.1.log. The second silent run finds an
    // empty quillery.log and is expected to reuse it rather than shift again.
    void emptyLogIsReusedNotShifted()
    {
        QTemporaryDir dir;
        {
            LogFile log(dir.path());
            log.write(QtInfoMsg, QStringLiteral("run"), QStringLiteral("kept"));
        }
        { LogFile silentRun(dir.path()); }
        { LogFile silentRun(dir.path()); }
        QCOMPARE(logFilesIn(dir.path()), QStringList({QStringLiteral("quillery.1.log"), QStringLiteral("quillery.log")}));
        // value(0) gives an empty string when the file has no lines, so a missing file fails the
        // compare instead of indexing out of range.
        QCOMPARE(kEntry.match(linesOf(dir.filePath(QStringLiteral("quillery.1.log"))).value(0)).captured(4),
                 QStringLiteral("kept"));
    }

    void runawayLoggingRotatesAtSizeCap()
    {
        QTemporaryDir dir;
        // Each entry carries its counter and 1000 filler characters, so the counter can prove the
        // files continue without a gap.
        const QString filler(1000, u'x');
        int count = 0;
        {
            LogFile log(dir.path());
            // Enough for more rotations than generations are kept.
            while (count * qint64(filler.size()) < (LogFile::kGenerations + 2) * LogFile::kMaxBytes)
                log.write(QtWarningMsg, QStringLiteral("loop"), QString::number(count++) + u' ' + filler);
        }
        const QStringList files = logFilesIn(dir.path());
        // kGenerations shifted files plus the current quillery.log.
        QCOMPARE(files.size(), LogFile::kGenerations + 1);

        // Oldest to newest, the files continue one another without a gap.
        int expected = -1;
        // Walking from the highest N down to quillery.log visits the entries oldest first, so the
        // counters must rise by one across file boundaries.
        for (int generation = LogFile::kGenerations; generation >= 0; --generation) {
            const QString name = generation == 0 ? QStringLiteral("quillery.log")
                                                 : QStringLiteral("quillery.%1.log").arg(generation);
            const QString path = dir.filePath(name);
            const qint64 size = QFileInfo(path).size();
            QVERIFY2(size <= LogFile::kMaxBytes, qPrintable(name));
            // A file is shifted only once the next entry no longer fits.
            if (generation > 0)
                QVERIFY2(size > LogFile::kMaxBytes - 2 * filler.size(), qPrintable(name));
            const QStringList lines = linesOf(path);
            QVERIFY(!lines.isEmpty());
            for (const QString &line : lines) {
                // section(' ', 0, 0) keeps just the counter that comes before the filler.
                const int number = kEntry.match(line).captured(4).section(u' ', 0, 0).toInt();
                // The oldest entries were dropped, so the first line read sets the starting number
                // instead of being compared.
                if (expected >= 0)
                    QCOMPARE(number, expected);
                expected = number + 1;
            }
        }
        // After the newest file, expected is the last counter plus one, so it must equal count: no
        // entry at the end was lost.
        QCOMPARE(expected, count);
    }

    // Four threads share one LogFile and write 2000 entries each; every line must still be a whole
    // entry written by a single thread.
    void concurrentWritersKeepEntriesWhole()
    {
        QTemporaryDir dir;
        constexpr int kThreads = 4;
        constexpr int kPerThread = 2000;
        {
            LogFile log(dir.path());
            std::vector<std::unique_ptr<QThread>> threads;
            // Each thread waits at the latch until all four have arrived, so their writes run at
            // the same time instead of one after another.
            std::latch start(kThreads);  // so the writers really overlap
            for (int t = 0; t < kThreads; ++t) {
                // log and start are captured by reference; both outlive the threads because every
                // thread is waited on before the block ends.
                threads.emplace_back(QThread::create([&log, &start, t] {
                    start.arrive_and_wait();
                    for (int i = 0; i < kPerThread; ++i)
                        log.write(QtInfoMsg, QStringLiteral("thread%1").arg(t), QString(40, QChar(u'a' + t)));
                }));
                threads.back()->start();
            }
            for (auto &thread : threads)
                thread->wait();
        }
        const QStringList lines = linesOf(dir.filePath(QStringLiteral("quillery.log")));
        QCOMPARE(lines.size(), kThreads * kPerThread);
        for (const QString &line : lines) {
            const auto match = kEntry.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            // mid(6) drops the six letters of "thread" and leaves the thread index.
            const int t = match.captured(3).mid(6).toInt();
            QCOMPARE(match.captured(4), QString(40, QChar(u'a' + t)));
        }
    }

    void unwritableFolderDoesNothing()
    {
        QTemporaryDir dir;
        // A regular file stands where a folder is needed, so no folder can be made below it.
        const QString blocker = dir.filePath(QStringLiteral("blocker"));
        {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a folder");
        }
        const QString folder = blocker + QStringLiteral("/Quillery");

        LogFile log(folder);
        QVERIFY(!log.isOpen());
        QVERIFY(log.path().isEmpty());
        // Writing to a log that did not open is expected to do nothing and not fail.
        log.write(QtCriticalMsg, QStringLiteral("cat"), QStringLiteral("nowhere"));

        // Braces are needed because "LogFile noFolder(QString());" would parse as a function
        // declaration.
        LogFile noFolder{QString()};
        QVERIFY(!noFolder.isOpen());
        noFolder.write(QtCriticalMsg, QStringLiteral("cat"), QStringLiteral("nowhere"));

        // install reports failure by returning false, and path stays empty.
        QVERIFY(!MessageLog::install(folder));
        QVERIFY(MessageLog::path().isEmpty());

        QFile file(blocker);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The blocker's bytes are unchanged, so nothing was written into it or over it.
        QCOMPARE(file.readAll(), QByteArray("not a folder"));
    }

    void handlerLogsAndPassesOnUntilUninstalled()
    {
        QTemporaryDir dir;
        captured.clear();
        // captureMessage becomes the handler that MessageLog finds and passes messages on to;
        // testHandler keeps QTest's own handler so it can be restored.
        const QtMessageHandler testHandler = qInstallMessageHandler(captureMessage);

        QVERIFY(MessageLog::install(dir.path()));
        const QString path = dir.filePath(QStringLiteral("quillery.log"));
        QCOMPARE(MessageLog::path(), path);
        // A categorized warning and an uncategorized info check both the category name and the
        // "default" fallback.
        qCWarning(lcLogTest) << "disk nearly full";
        qInfo("plain info");
        MessageLog::uninstall();
        qWarning("after uninstall");

        // Putting testHandler back returns the handler in place, which must be captureMessage, so
        // uninstall restored the previous handler.
        QVERIFY(qInstallMessageHandler(testHandler) == captureMessage);
        QVERIFY(MessageLog::path().isEmpty());

        // All three messages reached the previous handler, including the one sent after uninstall.
        QCOMPARE(captured, QStringList({QStringLiteral("disk nearly full"), QStringLiteral("plain info"),
                                        QStringLiteral("after uninstall")}));
        const QStringList lines = linesOf(path);
        // Only the two messages sent before uninstall reach the file.
        QCOMPARE(lines.size(), 2);
        const auto warning = kEntry.match(lines[0]);
        QCOMPARE(warning.captured(2), QStringLiteral("warning"));
        QCOMPARE(warning.captured(3), QStringLiteral("quillery.logtest"));
        QCOMPARE(warning.captured(4), QStringLiteral("disk nearly full"));
        const auto info = kEntry.match(lines[1]);
        QCOMPARE(info.captured(2), QStringLiteral("info"));
        QCOMPARE(info.captured(3), QStringLiteral("default"));
    }

    void reinstallMovesToNewFolderWithoutChainingToItself()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        captured.clear();
        const QtMessageHandler testHandler = qInstallMessageHandler(captureMessage);

        QVERIFY(MessageLog::install(first.path()));
        // A second install moves the log to the second folder.
        QVERIFY(MessageLog::install(second.path()));
        qWarning("once");
        MessageLog::uninstall();

        QVERIFY(qInstallMessageHandler(testHandler) == captureMessage);
        // "once" arrives exactly once and the first folder's file stays empty, so the second
        // handler passed messages on to captureMessage and not to the first install's handler.
        QCOMPARE(captured, QStringList{QStringLiteral("once")});
        // linesOf also gives an empty list for a missing file, so this passes whether the first
        // file is empty or absent.
        QVERIFY(linesOf(first.filePath(QStringLiteral("quillery.log"))).isEmpty());
        QCOMPARE(linesOf(second.filePath(QStringLiteral("quillery.log"))).size(), 1);
    }
};

// The log tests need no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
