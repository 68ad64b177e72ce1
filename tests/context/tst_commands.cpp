/*
 * Tests for the command table and the app context. Commands are registered with an id, an object
 * name, an action name and keys, and are then run either by id or through the QAction that add
 * returns. Help mode routes flagged commands to a notice instead of their handler. Exceptions
 * thrown by handlers are caught and passed to the error display. A stamp-suppression guard clears
 * its flag when it unwinds, and choosing a current book emits a change signal. init points
 * ErrorDisplay at a sink that appends to m_shown, and cleanup removes it again.
 */
#include "context/AppContext.h"
#include "context/CommandTable.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/AppError.h"

#include <QAction>
#include <QTest>

class TestCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_shown.clear();
        // The sink collects every message ErrorDisplay would show, in order, so a test can compare
        // exactly what reached the user.
        ErrorDisplay::setSink([this](const QString &message) { m_shown << message; });
    }

    // Setting an empty sink detaches the lambda that holds this, so messages shown between tests
    // are not collected.
    void cleanup() { ErrorDisplay::setSink({}); }

    // A command runs by id, as its button and its keys do; a disabled one
    // does nothing, and an id never defined is no command at all.
    void triggerRunsTheHandler()
    {
        CommandTable table;
        int runs = 0;
        QAction *action = table.add({CommandId::SaveRecord, QStringLiteral("DBNavSaveButton"), QStringLiteral("DBNavSave"),
                                     {QKeySequence(Qt::ALT | Qt::Key_S)}},
                                    [&runs] { ++runs; });
        QCOMPARE(action->objectName(), QStringLiteral("DBNavSaveButton"));
        QCOMPARE(action->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_S)});
        // Triggering by id and triggering the QAction directly both reach the handler, which is
        // why the count is 2.
        table.trigger(CommandId::SaveRecord);
        action->trigger();
        QCOMPARE(runs, 2);
        action->setEnabled(false);
        // Triggering by id respects the action's enabled state: with the action disabled the
        // handler is skipped and runs stays 2.
        table.trigger(CommandId::SaveRecord);
        QCOMPARE(runs, 2);
        QVERIFY(!table.contains(CommandId::Find));
        // Triggering an id that was never added does nothing and registers nothing, so ids() still
        // lists only SaveRecord.
        table.trigger(CommandId::Find);
        QCOMPARE(table.ids(), QList<CommandId>{CommandId::SaveRecord});
    }

    // Help mode replaces only the commands that say so with the notice.
    void helpModeShowsTheNotice_data()
    {
        QTest::addColumn<bool>("helpMode");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("notices");
        // The fifth field of the definition is the notice flag. The handler is replaced by the
        // notice only when help mode is on and the flag is set.
        QTest::newRow("help mode, notice command") << true << true << 0 << 1;
        QTest::newRow("help mode, other command") << true << false << 1 << 0;
        QTest::newRow("normal mode") << false << true << 1 << 0;
    }

    void helpModeShowsTheNotice()
    {
        QFETCH(bool, helpMode);
        QFETCH(bool, notice);
        QFETCH(int, runs);
        QFETCH(int, notices);
        AppContext context(QStringLiteral("/program"));
        context.flags().helpMode = helpMode;
        int ran = 0;
        int noticed = 0;
        // The predicate is read at trigger time, so the help mode check sees the flag as it was
        // set before the command was added.
        context.commands().setHelpMode([&context] { return context.flags().helpMode; }, [&noticed] { ++noticed; });
        context.commands().add({CommandId::Find, QStringLiteral("FindButton"), {}, {}, notice}, [&ran] { ++ran; });
        context.commands().trigger(CommandId::Find);
        QCOMPARE(ran, runs);
        QCOMPARE(noticed, notices);
    }

    // A handler's error stops at the command's edge: it is shown once and
    // the caller goes on.
    void errorsAreShownAtTheEdge()
    {
        CommandTable table;
        table.add({CommandId::SaveRecord, QStringLiteral("DBNavSaveButton"), {}, {}},
                  [] { throw AppError(QStringLiteral("Unable to write to bf.db")); });
        table.add({CommandId::NewRecord, QStringLiteral("DBNavNewButton"), {}, {}},
                  [] { throw std::runtime_error("out of room"); });
        // One handler throws AppError and the other throws std::runtime_error. Both are caught at
        // trigger, so the second trigger still runs and both messages are shown once each, in call
        // order.
        table.trigger(CommandId::SaveRecord);
        table.trigger(CommandId::NewRecord);
        QCOMPARE(m_shown, QStringList({QStringLiteral("Unable to write to bf.db"), QStringLiteral("out of room")}));
    }

    // Stamp suppression is held for one copy, whichever way it ends.
    void stampSuppressionEndsWithTheCopy()
    {
        RunFlags flags;
        try {
            // The guard sets the flag when it is constructed. The throw leaves its scope, and its
            // destructor clears the flag again before the catch runs.
            const StampSuppression suppress(flags);
            QVERIFY(flags.suppressNewRecordStamps);
            throw AppError(QStringLiteral("copy failed"));
        } catch (const AppError &) {
        }
        QVERIFY(!flags.suppressNewRecordStamps);
    }

    // The current book a window reads is the one last chosen, announced.
    void currentBookIsAnnounced()
    {
        AppContext context(QStringLiteral("/program"));
        // settingsFile appends a backslash and Tune.ini to the folder exactly as given, without
        // changing the mixed separators.
        context.setDataFolder(QStringLiteral("/home/u/.local/share\\Quillery"));
        QCOMPARE(context.folders().settingsFile(), QStringLiteral("/home/u/.local/share\\Quillery\\Tune.ini"));
        int announced = 0;
        connect(&context, &AppContext::currentBookChanged, this, [&announced] { ++announced; });
        CurrentBook book;
        book.ref = {2, 3};
        book.folder = QStringLiteral("\\Libraries\\Library1\\Collection2\\Book3\\");
        // A single setCurrentBook emits currentBookChanged exactly once, and the reference read
        // back afterwards is the one that was set.
        context.setCurrentBook(book);
        QCOMPARE(announced, 1);
        QCOMPARE(context.currentBook().ref, (BookRef{2, 3}));
    }

private:
    QStringList m_shown;
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
