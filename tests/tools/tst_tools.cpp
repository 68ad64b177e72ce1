/*
 * Drives the main window's backup and restore, calendar and calculator tools end to end. init
 * gives each test a fresh scratch home and a shown main window, and cleanup destroys them in that
 * same order. Helpers build the paths of the first book of Library1 under the scratch data folder,
 * add records through the book table and read files or catalogue keys. BoxAnswers answers each
 * modal question, and the texts it saw are compared with the context's message strings. The
 * calculator dialog is driven from a zero-delay timer that runs inside its modal loop.
 */
#include "../support/BoxAnswers.h"
#include "../support/ScratchHome.h"
#include "../support/WindowProbe.h"
#include "app/book/BookController.h"
#include "app/editor/EditorPane.h"
#include "book/DBEdit.h"
#include "book/DBRichEdit.h"
#include "book/Table.h"
#include "platform/skin/CalculatorDialog.h"
#include "settings/Profile.h"
#include "tools/BackupCommands.h"
#include "tools/CalculatorLink.h"
#include "tools/TCalendarForm.h"

#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>
#include <QTimer>

class TestTools : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScratchHome> m_home;
    std::unique_ptr<TestWindow> m_window;

    // The program's folder inside the scratch data home, as main() would find it through
    // XDG_DATA_HOME.
    QString data() const { return m_home->path() + "/data/Quillery"; }
    QString library() const { return data() + "/Libraries/Library1"; }
    QString book() const { return library() + "/Collection1/Book1"; }
    TMainForm &form() const { return m_window->form(); }
    AppContext &context() const { return m_window->context(); }
    Table *table() const { return form().book().table(); }

    // Reads from section Collection1 of a catalogue file; "<absent>" tells a missing key from an
    // empty value.
    QString catalogueValue(const QString &file, const QString &key) const
    {
        return Profile(library() + "/" + file).readString("Collection1", key, "<absent>");
    }

    void addRecords(const QStringList &captions)
    {
        // An insert still pending is dropped first, so each caption starts a fresh insert.
        if (table()->state() == Table::State::Insert)
            table()->cancel();
        for (const QString &caption : captions) {
            table()->insert();
            table()->setFieldValue("Caption", caption);
            table()->post();
        }
        // Each test starts with the first record open for editing.
        table()->first();
        table()->edit();
    }

    QString body() const { return form().editor().bodyEditor()->toPlainText(); }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        // "<missing>" lets a comparison tell an absent file from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<ScratchHome>();
        m_window = std::make_unique<TestWindow>();
        form().show();
    }

    void cleanup()
    {
        // The window goes first, while the scratch folders it uses still exist.
        m_window.reset();
        m_home.reset();
    }

    // Backup and restore

    void restoreWithoutBackupSaysSo()
    {
        addRecords({"kept"});
        BoxAnswers answers("MSG_BTN_YES");
        runCommand(form(), CommandId::Restore);
        // With no backup only the NoRestore notice appears, and the book stays open with its one
        // record.
        QCOMPARE(answers.texts(), QStringList{context().text("Messages", "NoRestore")});
        QVERIFY(table()->isActive());
        QCOMPARE(table()->count(), 1);
    }

    void cancelledBackupCopiesNothing()
    {
        addRecords({"a"});
        // Taken before the backup, possibly "<missing>", to prove that Cancel leaves the catalogue
        // copy as it was.
        const QByteArray catalogueCopy = readFile(library() + "/BackUpLibTune.ini");
        BoxAnswers answers("MSG_BTN_CANCEL");
        runCommand(form(), CommandId::BackUp);
        QCOMPARE(answers.texts(), QStringList{context().text("Messages", "BeforeBackUp")});
        // Cancel at the BeforeBackUp question writes no file into the backup folder.
        QVERIFY(QDir(book() + "/BackUp").entryList(QDir::Files).isEmpty());
        QCOMPARE(readFile(library() + "/BackUpLibTune.ini"), catalogueCopy);
        QVERIFY(table()->isActive());
        QCOMPARE(table()->count(), 1);
    }

    // Backup, a change, restore: the records and bookmarks of the backup come
    // back, the backup's date is reported, the catalogue says backed up (but
    // its copy from before the first backup does not).
    void backupThenRestore()
    {
        addRecords({"one", "two"});
        // Count=1 is the state the restore must bring back after it is changed to Count=5.
        QFile bookmarks(book() + "/Bookmarks.ini");
        QVERIFY(bookmarks.open(QIODevice::WriteOnly));
        bookmarks.write("[1]\nCount=1\n");
        bookmarks.close();
        {
            BoxAnswers answers("MSG_BTN_OK");
            runCommand(form(), CommandId::BackUp);
            // The single button answers both boxes: the question and then the success notice.
            QCOMPARE(answers.texts(), QStringList({context().text("Messages", "BeforeBackUp"),
                                                   context().text("Messages", "SuccessBackUp")}));
        }
        // The live catalogue records the backup; its backup copy has no such key.
        QCOMPARE(catalogueValue("LibTune.ini", "IsBackUp1"), QStringLiteral("1"));
        QCOMPARE(catalogueValue("BackUpLibTune.ini", "IsBackUp1"), QStringLiteral("<absent>"));
        QVERIFY(table()->isActive());
        QCOMPARE(form().windowTitle(), QStringLiteral("Quillery"));

        addRecords({"three"});
        QVERIFY(bookmarks.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bookmarks.write("[1]\nCount=5\n");
        bookmarks.close();
        {
            BoxAnswers answers("MSG_BTN_OK");
            runCommand(form(), CommandId::Restore);
            // The report ends with today's date in the system short format, e.g.
            // SuccessRestoreBackUp text + " " + date.
            const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
            QCOMPARE(answers.texts().last(), context().text("Messages", "SuccessRestoreBackUp") + " " + today);
        }
        // The record added after the backup is gone.
        QCOMPARE(table()->count(), 2);
        QCOMPARE(readFile(book() + "/Bookmarks.ini"), QByteArray("[1]\nCount=1\n"));
        // Without the date table there is no date to report.
        QVERIFY(QFile::remove(book() + "/Date/d.db"));
        // ReadBackupDate falls back to "NO DATE" once the date table is removed.
        QCOMPARE(form().backup().ReadBackupDate(), QStringLiteral("NO DATE"));
    }

    // The user's record stays on screen while the question is open and is
    // the current one again afterwards; after a restore that no longer has
    // it, the record now at its row is.
    void backupAndRestoreKeepThePlace()
    {
        addRecords({"one", "two", "three", "four"});  // shown as four, one, three, two
        // Rows count from 0 in the shown order, so goTo(2) opens "three", which the status panel
        // calls "Record 3 of 4".
        const auto goTo = [this](int row) {
            table()->moveToRow(row);
            table()->edit();
            return table()->recordKey();
        };
        const auto shown = [this] { return form().editor().captionBox()->text(); };
        const qint64 three = goTo(2);
        QStringList duringQuestion;
        {
            BoxAnswers answers("MSG_BTN_OK");
            // Records the caption on screen while each box is open, or "<closed>" if the table is
            // closed then.
            answers.watch([&] { duringQuestion << (table()->isActive() ? shown() : QStringLiteral("<closed>")); });
            runCommand(form(), CommandId::BackUp);
            // Two boxes: the question and the success notice.
            QCOMPARE(answers.texts().size(), 2);
        }
        QCOMPARE(duringQuestion.first(), QStringLiteral("three"));
        // After the backup the same record, by key, is current again.
        QCOMPARE(table()->recordKey(), three);
        QCOMPARE(shown(), QStringLiteral("three"));
        QCOMPARE(panelText(form(), "RecCountStatusPanel"), QStringLiteral("Record 3 of 4"));

        // A record the backup does not hold, last in the list.
        addRecords({"zzz"});
        // Row 4 of five is "zzz", the record the backup lacks.
        goTo(4);
        duringQuestion.clear();
        {
            BoxAnswers answers("MSG_BTN_OK");
            answers.watch([&] { duringQuestion << (table()->isActive() ? shown() : QStringLiteral("<closed>")); });
            runCommand(form(), CommandId::Restore);
            QCOMPARE(answers.texts().size(), 2);
        }
        QCOMPARE(duringQuestion.first(), QStringLiteral("zzz"));
        // The restore returns the four backed-up records.
        QCOMPARE(table()->count(), 4);
        // Row 4 no longer exists, so the last record, "two", is current: "Record 4 of 4".
        QCOMPARE(shown(), QStringLiteral("two"));
        QCOMPARE(panelText(form(), "RecCountStatusPanel"), QStringLiteral("Record 4 of 4"));

        goTo(1);
        {
            BoxAnswers answers("MSG_BTN_OK");
            runCommand(form(), CommandId::Restore);
        }
        QCOMPARE(shown(), QStringLiteral("one"));
        // The restored current record is open for editing again.
        QVERIFY(table()->isEditing());
    }

    // A read-only file in the backup: the backup fails with its report
    // number, the old backup stays whole and the book is open.
    void readOnlyBackupFileFailsTheBackup()
    {
        addRecords({"one"});
        {
            BoxAnswers answers("MSG_BTN_OK");
            runCommand(form(), CommandId::BackUp);
        }
        const QByteArray before = readFile(book() + "/BackUp/bf.db");
        // Owner read only, so the next backup cannot overwrite this file.
        QVERIFY(QFile::setPermissions(book() + "/BackUp/bf.db", QFileDevice::ReadOwner));
        addRecords({"two"});
        // OK answers the question, No answers the Error box that follows.
        BoxAnswers answers(QStringList{"MSG_BTN_OK", "MSG_BTN_NO"});
        runCommand(form(), CommandId::BackUp);
        QCOMPARE(answers.texts(), QStringList({context().text("Messages", "BeforeBackUp"), context().text("Messages", "Error")}));
        // The earlier backup file is unchanged byte for byte.
        QCOMPARE(readFile(book() + "/BackUp/bf.db"), before);
        QVERIFY(table()->isActive());
        QCOMPARE(table()->count(), 2);
        // Gives the owner write access again before cleanup removes the scratch home.
        QFile::setPermissions(book() + "/BackUp/bf.db", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Calendar

    void calendarAppendsTheDateAsTheLastLine()
    {
        // An empty book: the first double-click starts a record.
        QCOMPARE(table()->count(), 0);
        // Parented to the main window, so the window's destruction also removes it.
        auto *calendar = new TCalendarForm(context(), &form());
        calendar->show();
        QCOMPARE(calendar->size(), QSize(TCalendarForm::ClientWidth, TCalendarForm::ClientHeight));
        QCOMPARE(calendar->calendar()->firstDayOfWeek(), Qt::Monday);
        const QDate day(2027, 3, 3);
        // The same short-format text the calendar inserts for this date.
        const QString text = QLocale::system().toString(day, QLocale::ShortFormat);
        calendar->CalendarDblClick(day);
        QCOMPARE(body(), text);
        // The caret at the start: the date still goes last, twice.
        QTextCursor cursor = form().editor().bodyEditor()->textCursor();
        cursor.setPosition(0);
        form().editor().bodyEditor()->setTextCursor(cursor);
        calendar->CalendarDblClick(day);
        QCOMPARE(body(), text + "\n" + text);
        // The caret ends after the appended date, not where it was put.
        QCOMPARE(form().editor().bodyEditor()->textCursor().position(), body().size());
        runCommand(form(), CommandId::SaveRecord);
        // Saving stores the record that the first double-click started.
        QCOMPARE(table()->count(), 1);
        calendar->close();
    }

    // Calculator: key sequences and the lines they leave in the body, for
    // the three combinations of the two settings.
    void calculatorSendsResults_data()
    {
        QTest::addColumn<bool>("sendResult");
        QTest::addColumn<bool>("equalOnly");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("lines");
        // Keys are single characters passed to pressKey; lines are the body's expected lines
        // joined by newlines.
        QTest::newRow("sum") << true << false << "12+30=" << "12\n42";
        QTest::newRow("sum, equal only") << true << true << "12+30=" << "42";
        QTest::newRow("sum, nothing sent") << false << false << "12+30=" << "";
        QTest::newRow("root") << true << false << "16Q" << "4";
        QTest::newRow("root, equal only") << true << true << "16Q" << "4";
        // Operators act on the running result: 2, then 2+3 gives 5, then 5*4 gives 20, not 14.
        QTest::newRow("left to right") << true << false << "2+3*4=" << "2\n5\n20";
        QTest::newRow("left to right, equal only") << true << true << "2+3*4=" << "20";
        // Division by zero sends no result, so only the 7 typed before it is in the body.
        QTest::newRow("division by zero") << true << false << "7/0=" << "7";
        QTest::newRow("division by zero, equal only") << true << true << "7/0=" << "";
        QTest::newRow("clear") << true << false << "5C" << "";
        QString backspace = QStringLiteral("123");
        // The backspace character deletes the 3, so "=" sends 12.
        backspace += QChar(0x08);
        backspace += QStringLiteral("=");
        QTest::newRow("backspace") << true << true << backspace << "12";
    }

    void calculatorSendsResults()
    {
        QFETCH(bool, sendResult);
        QFETCH(bool, equalOnly);
        QFETCH(QString, keys);
        QFETCH(QString, lines);
        {
            // Written in its own scope so the file is complete before loadSettings reads it.
            Profile settings(data() + "/Tune.ini");
            settings.writeBool("Calculator", "SendResult", sendResult);
            settings.writeBool("Calculator", "EqualOnly", equalOnly);
            settings.flush();
        }
        form().calculator().loadSettings();
        addRecords({"sums"});
        // Runs inside the dialog's modal loop started by runCommand; closing the dialog ends that
        // loop so runCommand returns.
        QTimer::singleShot(0, [keys] {
            auto *dialog = qobject_cast<CalculatorDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            for (QChar key : keys)
                dialog->pressKey(key);
            dialog->close();
        });
        runCommand(form(), CommandId::Calculator);
        // An empty expectation means the body got no line at all.
        QCOMPARE(body(), lines);
    }
};

QTEST_MAIN(TestTools)
#include "tst_tools.moc"
