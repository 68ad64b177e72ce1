/*
 * Tests the skinned message box and the Messages helpers by arming a zero-delay timer that answers
 * the next modal box, either by pressing a button found by its string-table name or by sending
 * Escape, and records the box's title, text, icon and button names. initTestCase points the data
 * home at an empty temporary folder and loads button and caption texts into the string table.
 * boxResults runs SkinMessageBox::show over a table of button sets and answers and compares the
 * code it returns. The other two tests check what Messages::ask and Messages::helpModeNotice put
 * on screen.
 */
#include "platform/skin/SkinMessageBox.h"
#include "platform/skin/StringTable.h"
#include "settings/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QDir>
#include <QTest>
#include <QTimer>

namespace {

// A snapshot of the box that answerNextBox answered, filled in just before its button is pressed.
struct SeenBox
{
    QString title;
    QString text;
    QStringList buttons;  // object names, in the box's order
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Presses the named button of the next modal box (or closes it with Escape
// when the name is empty) and records what the box showed.
SeenBox *answerNextBox(const QString &buttonName)
{
    // One shared record, emptied on each call: the returned pointer stays valid, but the next call
    // overwrites what it points to.
    static SeenBox seen;
    seen = SeenBox{};
    // The timer fires only once the event loop runs, which happens inside the modal loop of the
    // box the test opens next, so this must be called before that blocking call.
    QTimer::singleShot(0, [buttonName] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // No message box is modal: nothing is recorded and nothing is pressed.
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->objectName();
        // Sorting makes the comparison independent of button layout, e.g. {"MSG_BTN_CANCEL",
        // "MSG_BTN_OK"}.
        seen.buttons.sort();
        // Escape leaves the choice to the box's own escape handling, which the Escape rows of
        // boxResults check.
        if (buttonName.isEmpty())
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->findChild<QPushButton *>(buttonName)->click();
    });
    return &seen;
}

} // namespace

class TestMessages : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

private:
    // The program's language files; no settings file, so English.
    static AppFolders folders() { return {QCoreApplication::applicationDirPath(), QDir::tempPath() + "/quillery-none"}; }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());  // no settings: English
        // Entries are NAME=value lines; "broken entry" has no '=', and stringTableNamesTheButtons
        // expects it to give an empty text.
        StringTable::setEntries({QStringLiteral("MSG_BTN_OK=OK"), QStringLiteral("MSG_BTN_CANCEL=Cancel"),
                                 QStringLiteral("MSG_BTN_YES=Yes"), QStringLiteral("MSG_BTN_NO=No"),
                                 QStringLiteral("MSG_CAP_CONFIRM=Please confirm"), QStringLiteral("broken entry")});
    }

    void boxResults_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        using B = SkinMessageBox::Button;
        // The expected codes pair with the buttons as OK 1, Cancel 2, Yes 6, No 7.
        QTest::newRow("OK") << int(B::OK | B::No) << "MSG_BTN_OK" << 1;
        QTest::newRow("No") << int(B::OK | B::No) << "MSG_BTN_NO" << 7;
        QTest::newRow("Yes") << int(B::Yes | B::No) << "MSG_BTN_YES" << 6;
        QTest::newRow("Cancel") << int(B::OK | B::Cancel) << "MSG_BTN_CANCEL" << 2;
        // Escape gives Cancel's code when Cancel is offered, No's code when only OK and No are,
        // and with Yes alone it gives 6.
        QTest::newRow("Escape is Cancel") << int(B::Yes | B::No | B::Cancel) << "" << 2;
        QTest::newRow("Escape is No without Cancel") << int(B::OK | B::No) << "" << 7;
        QTest::newRow("Escape with one button") << int(B::Yes) << "" << 6;
    }

    void boxResults()
    {
        QFETCH(int, buttons);
        QFETCH(QString, press);
        QFETCH(int, result);
        answerNextBox(press);
        QCOMPARE(SkinMessageBox::show(nullptr, SkinMessageBox::Warning, QStringLiteral("t"), buttons), result);
    }

    void stringTableNamesTheButtons()
    {
        QCOMPARE(StringTable::text(QStringLiteral("MSG_BTN_OK")), QStringLiteral("OK"));
        QCOMPARE(StringTable::text(QStringLiteral("broken entry")), QString());
        // Pressing OK makes ask return true; the title comes from MSG_CAP_CONFIRM.
        SeenBox *seen = answerNextBox(QStringLiteral("MSG_BTN_OK"));
        QVERIFY(Messages::ask(nullptr, folders(), QStringLiteral("SortBooksQuestion")));
        QCOMPARE(seen->title, QStringLiteral("Please confirm"));
        QCOMPARE(seen->icon, QMessageBox::Question);
        QCOMPARE(seen->buttons, QStringList({QStringLiteral("MSG_BTN_CANCEL"), QStringLiteral("MSG_BTN_OK")}));
        QVERIFY(!seen->text.isEmpty());
        // The same question answered with Cancel returns false.
        answerNextBox(QStringLiteral("MSG_BTN_CANCEL"));
        QVERIFY(!Messages::ask(nullptr, folders(), QStringLiteral("SortBooksQuestion")));
    }

    void helpModeNoticeHasOneYesButton()
    {
        SeenBox *seen = answerNextBox(QStringLiteral("MSG_BTN_YES"));
        Messages::helpModeNotice(nullptr, folders());
        QCOMPARE(seen->buttons, QStringList({QStringLiteral("MSG_BTN_YES")}));
        QCOMPARE(seen->icon, QMessageBox::Information);
        // The notice shows exactly the HelpMode message for the same folders.
        QCOMPARE(seen->text, Messages::text(folders(), QStringLiteral("HelpMode")));
        QVERIFY(!seen->text.isEmpty());
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
