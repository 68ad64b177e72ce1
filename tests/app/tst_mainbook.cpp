/*
 * Tests the book side of the main window: the status panels for the record count and the created
 * and modified stamps, the weekday numbers stored with records, which edits restamp a record, the
 * sort order read from the settings, and starts with an empty or unopenable library. Each test
 * gets a fresh scratch home in init and opens a TestWindow; the first start in a home installs the
 * library skeleton, so tests that change the settings start and close one window before writing
 * them.
 */
#include "../support/ScratchHome.h"
#include "app/book/StatusTexts.h"
#include "../support/WindowProbe.h"
#include "app/book/BookController.h"
#include "app/editor/EditorPane.h"
#include "app/window/TMainForm.h"
#include "book/DBGrid.h"
#include "book/DBEdit.h"
#include "book/DBRichEdit.h"
#include "book/Table.h"
#include "settings/Profile.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Set by the timer of answerNextBox and cleared before it is armed, so it stays empty when no
// message box appeared.
QString g_boxText;

// Answers the next modal box with its escape button and records its text.
void answerNextBox()
{
    g_boxText.clear();
    // The zero-delay timer fires once an event loop runs, which can be the modal box's own loop
    // opened during the next start; a modal widget that is not a QMessageBox is left alone.
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            g_boxText = box->text();
            box->reject();
        }
    });
}

void addRecord(Table *table, const QString &caption)
{
    table->insert();
    table->setFieldValue(QStringLiteral("Caption"), caption);
    table->post();
}

} // namespace

class TestMainBook : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScratchHome> m_home;

    QString dataFolder() const { return m_home->path() + "/data/Quillery"; }

    // Truncate replaces the whole settings file, so only the keys given here exist afterwards.
    void writeSettings(const QByteArray &content)
    {
        QDir().mkpath(dataFolder());
        QFile file(dataFolder() + "/Tune.ini");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<ScratchHome>();
    }

    // A new book opens inserting a pending record: with nothing stored, the stamp panels read "No
    // records" and the count panel numbers the pending record 1 with no total.
    void emptyBookPanels()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        QVERIFY(form.isUsable());
        QVERIFY(form.book().table()->isActive());
        QCOMPARE(form.book().table()->state(), Table::State::Insert);
        QCOMPARE(control<QLabel>(form, "CreatedStatusPanel")->text(), QStringLiteral("No records"));
        QCOMPARE(control<QLabel>(form, "ModifiedStatusPanel")->text(), QStringLiteral("No records"));
        QCOMPARE(control<QLabel>(form, "RecCountStatusPanel")->text(), QStringLiteral("Record 1"));

        // Posting stores the record with today's date as both Date and ModifiedDate, and the
        // created panel then begins with today's day name and two spaces.
        form.book().table()->post();
        QCOMPARE(control<QLabel>(form, "RecCountStatusPanel")->text(), QStringLiteral("Record 1 of 1"));
        // The day names are indexed by the stored weekday number, not by Qt's own numbering.
        const QString today = form.texts().status.dayNames[storedDayOfWeek(QDate::currentDate())];
        QVERIFY2(control<QLabel>(form, "CreatedStatusPanel")->text().startsWith(today + "  "), qPrintable(control<QLabel>(form, "CreatedStatusPanel")->text()));
        QCOMPARE(form.book().table()->fieldValue("Date").toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(form.book().table()->fieldValue("ModifiedDate").toString(), QDate::currentDate().toString(Qt::ISODate));
    }

    void pendingRecordShowsTheNextNumber()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        // The pending record is dropped first, so ten posts give a count of exactly ten.
        form.book().table()->cancel();
        for (int i = 0; i < 10; ++i)
            addRecord(form.book().table(), QStringLiteral("Note %1").arg(i));
        // Where the current record sits after the posts depends on the sort order, so its number
        // is read from the table.
        QCOMPARE(control<QLabel>(form, "RecCountStatusPanel")->text(), QStringLiteral("Record %1 of 10").arg(form.book().table()->position()));
        form.book().table()->insert();
        // A pending record is shown as count plus one, here 10 + 1 = 11, without a total.
        QCOMPARE(control<QLabel>(form, "RecCountStatusPanel")->text(), QStringLiteral("Record 11"));
        form.book().table()->cancel();
        QCOMPARE(control<QLabel>(form, "RecCountStatusPanel")->text(), QStringLiteral("Record %1 of 10").arg(form.book().table()->position()));
    }

    void weekdayNumbering_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("stored");
        // Stored numbers run from Sunday as 1 to Saturday as 7, whereas QDate::dayOfWeek gives
        // Monday 1 and Sunday 7.
        QTest::newRow("Sunday") << QDate(2026, 12, 13) << 1;
        QTest::newRow("Monday") << QDate(2026, 12, 14) << 2;
        QTest::newRow("Saturday") << QDate(2026, 12, 12) << 7;
    }

    void weekdayNumbering()
    {
        QFETCH(QDate, date);
        QFETCH(int, stored);
        QCOMPARE(storedDayOfWeek(date), stored);
    }

    void storedWeekdayNamesThePanel()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        form.book().table()->setFieldValue("DayOfWeek", 1);
        form.book().table()->setFieldValue("ModifiedDayOfWeek", 9);  // written by other means: no name
        form.book().table()->post();
        QVERIFY2(control<QLabel>(form, "CreatedStatusPanel")->text().startsWith(QStringLiteral("Sunday  ")),
                 qPrintable(control<QLabel>(form, "CreatedStatusPanel")->text()));
        // A number outside 1 to 7 gives no name, so the panel starts with just the two separating
        // spaces.
        QVERIFY(control<QLabel>(form, "ModifiedStatusPanel")->text().startsWith(QStringLiteral("  ")));
    }

    void captionChangeKeepsModificationStamps()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        form.show();
        // Old stamps are set first so a restamp would show as a change.
        form.book().table()->setFieldValue("ModifiedDate", QStringLiteral("2001-02-03"));
        form.book().table()->setFieldValue("ModifiedTime", QStringLiteral("04:05:06"));
        form.book().table()->post();

        // Typing a caption must leave the modification stamps alone; only the body edit after it
        // brings them to today.
        QTest::keyClicks(form.editor().captionBox(), QStringLiteral("A caption"));
        form.book().table()->post();
        QCOMPARE(form.book().table()->fieldValue("Caption").toString(), QStringLiteral("A caption"));
        QCOMPARE(form.book().table()->fieldValue("ModifiedDate").toString(), QStringLiteral("2001-02-03"));
        QCOMPARE(form.book().table()->fieldValue("ModifiedTime").toString(), QStringLiteral("04:05:06"));

        QTest::keyClicks(form.editor().bodyEditor(), QStringLiteral("A body"));
        form.book().table()->post();
        QCOMPARE(form.book().table()->fieldValue("ModifiedDate").toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(form.book().table()->fieldValue("Date").toString(), QDate::currentDate().toString(Qt::ISODate));
    }

    void suppressedStampsLeaveTheRecordBlank()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        form.book().table()->cancel();
        // The flag is raised only around this one insert and lowered at once.
        form.context().flags().suppressNewRecordStamps = true;
        form.book().table()->insert();
        form.context().flags().suppressNewRecordStamps = false;
        // With stamps suppressed, the new record is not counted as pending and carries no date.
        QVERIFY(!form.book().newRecordPending());
        QVERIFY(!form.book().table()->fieldValue("Date").isValid());
    }

    void openBookNeedsAClosedTable()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        // OpenBook refuses while the table is already open and leaves it active; it succeeds only
        // after CloseBook.
        QVERIFY(!form.book().OpenBook());
        QVERIFY(form.book().table()->isActive());
        QVERIFY(form.book().CloseBook());
        QVERIFY(form.book().OpenBook());
    }

    void sortSettingChoosesTheOrder_data()
    {
        QTest::addColumn<QByteArray>("interface");
        QTest::addColumn<QString>("order");
        // An absent setting falls back to caption order, the same as SortByCaption=1.
        QTest::newRow("absent") << QByteArray() << Table::CaptionOrder;
        QTest::newRow("by caption") << QByteArray("SortByCaption=1\r\n") << Table::CaptionOrder;
        QTest::newRow("by date") << QByteArray("SortByCaption=0\r\n") << Table::DateOrder;
    }

    void sortSettingChoosesTheOrder()
    {
        QFETCH(QByteArray, interface);
        QFETCH(QString, order);
        {
            TestWindow firstWindow;  // installs the skeleton
        }
        Profile settings(dataFolder() + "\\Tune.ini");
        // The key is deleted first so the "absent" row really has none.
        settings.deleteKey("Interface", "SortByCaption");
        if (!interface.isEmpty())
            settings.writeBool("Interface", "SortByCaption", interface.contains("=1"));
        settings.flush();
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        QCOMPARE(form.book().table()->orderName(), order);
    }

    void emptyLibraryOpensThePlaceholderBook()
    {
        {
            TestWindow firstWindow;
        }
        // The settings are replaced by a file holding only the library number; the start is
        // expected to open the template placeholder book with the caption box and body disabled.
        writeSettings("[Libraries]\r\nCurLibNum=1\r\n");
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        QVERIFY(form.isUsable());
        QVERIFY(form.context().currentBook().folder.endsWith(QStringLiteral("\\Libraries\\Templates\\Book0\\")));
        QVERIFY(!form.editor().captionBox()->isEnabled());
        QVERIFY(!form.editor().bodyEditor()->isEnabled());
    }

    void unopenableBookEndsTheStart()
    {
        {
            TestWindow firstWindow;
        }
        // The skeleton's only book loses its database.
        QFile::remove(dataFolder() + "/Libraries/Library1/Collection1/Book1/bf.db");
        // Armed before the window is made, because the box opens during its start.
        answerNextBox();
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        QVERIFY(!form.isUsable());
        // The message starts with the book's name and the cause and ends by saying the program
        // will close.
        QVERIFY2(g_boxText.startsWith(QStringLiteral("The book \"My first book\" could not be opened: the file is missing."))
                     && g_boxText.endsWith(QStringLiteral("The program will close.")),
                 qPrintable(g_boxText));
    }
};

// Runs every private slot as a test, with init before each.
QTEST_MAIN(TestMainBook)
#include "tst_mainbook.moc"
