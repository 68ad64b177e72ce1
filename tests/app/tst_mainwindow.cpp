/*
 * Tests the main window through its buttons, keys and settings: which collection and book a start
 * opens, record navigation and the new, save, cancel and delete commands, command keys that must
 * act without typing, the caption length limit, the focus chain, find, the search box and sorting,
 * what is saved at close, window placement, and languages. Each test gets a fresh scratch home
 * from init; installSkeleton runs one window and closes its book so later starts find a library on
 * disk. Tests drive the form with clicks, QTest keys and runCommand, then check the book's Table,
 * the named child controls and the settings file.
 */
#include "../support/ScratchHome.h"
#include "../support/WindowProbe.h"
#include "app/book/BookController.h"
#include "app/editor/EditorPane.h"
#include "app/window/TMainForm.h"
#include "book/DBGrid.h"
#include "context/CommandTable.h"
#include "editor/FindReplaceDialog.h"
#include "platform/skin/ErrorDisplay.h"
#include "book/DBEdit.h"
#include "book/DBGrid.h"
#include "book/DBRichEdit.h"
#include "book/Table.h"
#include "platform/skin/StringTable.h"
#include "platform/widgets/Balloon.h"
#include "platform/widgets/BalloonService.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/RoundedGroupBox.h"
#include "settings/Language.h"
#include "settings/Profile.h"
#include "platform/AppError.h"
#include "platform/NativePath.h"

#include <sqlite3.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Presses the named button of the next modal box.
void answerNextBox(const QString &buttonName)
{
    // The button is found by object name; a box without it is rejected so the test never waits on
    // an open box.
    QTimer::singleShot(0, [buttonName] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (auto *button = box->findChild<QPushButton *>(buttonName))
                button->click();
            else
                box->reject();
        }
    });
}

// Any pending record is cancelled first, so each caption becomes exactly one stored record.
void addRecords(Table *table, const QStringList &captions)
{
    if (table->state() == Table::State::Insert)
        table->cancel();
    for (const QString &caption : captions) {
        table->insert();
        table->setFieldValue(QStringLiteral("Caption"), caption);
        table->post();
    }
}

// Shortcuts and focus changes need an active window. A failed wait returns only from this helper.
void showActive(TMainForm &form)
{
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// QFile::copy does not overwrite an existing file, so the target is removed first.
void copyFile(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    QVERIFY(QFile::copy(from, to));
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScratchHome> m_home;

    QString data() const { return m_home->path() + "/data/Quillery"; }
    QString library() const { return data() + "/Libraries/Library1"; }

    // The pending new record is cancelled and the book closed before the window goes, leaving the
    // installed skeleton for later starts.
    void installSkeleton()
    {
        TestWindow firstWindow;
        TMainForm &first = firstWindow.form();
        first.book().table()->cancel();
        first.book().CloseBook();
    }

    // A new Profile on the settings file at each call.
    Profile settings() const { return Profile(data() + "\\Tune.ini"); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<ScratchHome>();
    }

    // Start-up

    void firstStartNamesTheFirstCollectionAndBook()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        // The first start names the collection and book itself and records the book's name in the
        // catalogue.
        QCOMPARE(control<RoundedGroupBox>(form, "MainGroupBox")->title(), QStringLiteral("My collection"));
        QCOMPARE(control<RoundedGroupBox>(form, "EditorGroupBox")->title(), QStringLiteral("My first book"));
        const Profile catalogue(library() + "\\LibTune.ini");
        QCOMPARE(catalogue.readString("Collection1", "BookName1"), QStringLiteral("My first book"));
    }

    void fallbackFollowsTheStoredCollectionOrder()
    {
        installSkeleton();
        const QString book = library() + "/Collection1/Book1/bf.db";
        copyFile(book, library() + "/Collection3/Book1/bf.db");
        QFile catalogue(library() + "/LibTune.ini");
        QVERIFY(catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The current collection, 2, has no books, so the start must fall back. CollectionsOrder
        // lists 3, 1, 2, and the expected book is collection 3's "Third", the first with a book in
        // that order, rather than collection 1, the lowest number.
        catalogue.write("[Collections]\r\nCount=3\r\nCurCollectionNum=2\r\nCurBookNum=1\r\n"
                        "CollectionsOrder1=3\r\nCollectionsOrder2=1\r\nCollectionsOrder3=2\r\n"
                        "[Collection1]\r\nName=One\r\nBooksCount=1\r\nBookName1=First\r\n"
                        "BookDir1=\\Libraries\\Library1\\Collection1\\Book1\\\r\n"
                        "[Collection2]\r\nName=Two\r\nBooksCount=0\r\n"
                        "[Collection3]\r\nName=Three\r\nBooksCount=1\r\nBookName1=Third\r\n"
                        "BookDir1=\\Libraries\\Library1\\Collection3\\Book1\\\r\n");
        catalogue.close();

        TestWindow formWindow;

        TMainForm &form = formWindow.form();
        QCOMPARE(control<RoundedGroupBox>(form, "MainGroupBox")->title(), QStringLiteral("Three"));
        QCOMPARE(control<RoundedGroupBox>(form, "EditorGroupBox")->title(), QStringLiteral("Third"));
        QVERIFY(form.context().currentBook().folder.endsWith(QStringLiteral("\\Libraries\\Library1\\Collection3\\Book1\\")));
        const Profile after(library() + "\\LibTune.ini");
        // The fallback is written back as the current collection and book.
        QCOMPARE(after.readInteger("Collections", "CurCollectionNum", 0), 3);
        QCOMPARE(after.readInteger("Collections", "CurBookNum", 0), 1);
    }

    void libraryNumberZeroIsReset()
    {
        installSkeleton();
        {
            Profile s = settings();
            // Library number 0 is stored; the start is expected to reset it to 1 and open a usable
            // book.
            s.writeInteger("Libraries", "CurLibNum", 0);
            s.flush();
        }
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        QCOMPARE(settings().readInteger("Libraries", "CurLibNum", -1), 1);
        QVERIFY(form.editor().captionBox()->isEnabled());
    }

    // Records

    void priorOnFirstAndNextOnLastDoNothing()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        // Caption order keeps the three as a, b, c at positions 1 to 3.
        addRecords(form.book().table(), {"a", "b", "c"});
        form.DBNavFirstButtonClick();
        // Prior on the first record and Next on the last leave the position where it was; the
        // Prior after them then reaches "b".
        form.DBNavPriorButtonClick();
        QCOMPARE(form.book().table()->position(), 1);
        form.DBNavLastButtonClick();
        form.DBNavNextButtonClick();
        QCOMPARE(form.book().table()->position(), 3);
        form.DBNavPriorButtonClick();
        QCOMPARE(form.book().table()->fieldValue("Caption").toString(), QStringLiteral("b"));
    }

    void newInAnEmptyBookLeavesOnePendingRecord()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        form.show();
        QApplication::setActiveWindow(&form);
        // New is clicked twice in an empty book: the second click must not add a second pending
        // record, so the count stays 0 with one row shown.
        form.button(CommandId::NewRecord)->click();
        form.button(CommandId::NewRecord)->click();
        QCOMPARE(form.book().table()->count(), 0);
        QCOMPARE(form.book().table()->state(), Table::State::Insert);
        QCOMPARE(form.book().table()->rowCount(), 1);
        // Focus arrives through the event loop, so the check retries.
        QTRY_VERIFY(form.editor().captionBox()->hasFocus());
        QCOMPARE(control<QLabel>(form, "RecCountStatusPanel")->text(), QStringLiteral("Record 1"));
    }

    void saveInAnEmptyBookCreatesOneRecord()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        // Save on the pending record stores it with today's date, and the table stays in editing
        // on the stored record.
        form.button(CommandId::SaveRecord)->click();
        QCOMPARE(form.book().table()->count(), 1);
        QCOMPARE(form.book().table()->fieldValue("Date").toString(), QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(form.book().table()->isEditing());
        QCOMPARE(control<QLabel>(form, "RecCountStatusPanel")->text(), QStringLiteral("Record 1 of 1"));
    }

    void cancelOfAPendingRecordRestoresTheCount()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        // Cancel in an empty book leaves no record, and the panel reads "No records".
        form.button(CommandId::CancelRecord)->click();
        QCOMPARE(control<QLabel>(form, "RecCountStatusPanel")->text(), QStringLiteral("No records"));
        addRecords(form.book().table(), {"x", "y"});
        form.button(CommandId::NewRecord)->click();
        // The new pending record is numbered count plus one, 2 + 1 = 3.
        QCOMPARE(control<QLabel>(form, "RecCountStatusPanel")->text(), QStringLiteral("Record 3"));
        form.button(CommandId::CancelRecord)->click();
        QCOMPARE(form.book().table()->count(), 2);
        // After the cancel the count is 2 again and the panel shows a stored position.
        QCOMPARE(control<QLabel>(form, "RecCountStatusPanel")->text(), QStringLiteral("Record %1 of 2").arg(form.book().table()->position()));
    }

    void deleteAsksFirst()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        addRecords(form.book().table(), {"keep", "go"});
        // NO keeps both records; a second press answered with OK deletes one.
        answerNextBox("MSG_BTN_NO");
        form.button(CommandId::DeleteRecord)->click();
        QCOMPARE(form.book().table()->count(), 2);
        answerNextBox("MSG_BTN_OK");
        form.button(CommandId::DeleteRecord)->click();
        QCOMPARE(form.book().table()->count(), 1);
    }

    void altLetterKeys_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("records");
        const Qt::KeyboardModifiers alt = Qt::AltModifier;
        // Each row is repeated in the caption box, the list and the body.
        for (const char *control : {"NameDBEdit", "MainDBGrid", "MainDBRichEdit"}) {
            const QByteArray in = QByteArray(" in ") + control;
            QTest::newRow("Alt+S saves" + in) << control << alt << int(Qt::Key_S) << 1;
            // Shift or Control together with Alt still give the save command.
            QTest::newRow("Shift does not matter" + in) << control << (alt | Qt::ShiftModifier) << int(Qt::Key_S) << 1;
            QTest::newRow("Control does not matter" + in) << control << (alt | Qt::ControlModifier) << int(Qt::Key_S) << 1;
            // Q has no command, so nothing is stored.
            QTest::newRow("a letter not listed" + in) << control << alt << int(Qt::Key_Q) << 0;
        }
        // Without Alt the letter is typed into the pending record, which is not saved, so the
        // count stays 0.
        QTest::newRow("S without Alt types") << "NameDBEdit" << Qt::KeyboardModifiers() << int(Qt::Key_S) << 0;
    }

    void altLetterKeys()
    {
        QFETCH(QString, control);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, key);
        QFETCH(int, records);
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        showActive(form);
        QWidget *target = form.findChild<QWidget *>(control);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QCOMPARE(form.book().table()->count(), records);
        // A command key acts; it never types its letter.
        if (modifiers & Qt::AltModifier) {
            QCOMPARE(form.editor().captionBox()->text(), QString());
            QCOMPARE(form.editor().bodyEditor()->toPlainText(), QString());
        }
    }

    // Alt with a digit (or the character Shift makes of it) is no command
    // and types nothing, so the next Alt+N does not save it into the record.
    // AltGr arrives as Ctrl+Alt on some systems and still types.
    void altWithADigitTypesNothing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("typed");
        for (const char *control : {"NameDBEdit", "MainDBRichEdit"}) {
            const QByteArray in = QByteArray(" in ") + control;
            QTest::newRow("Alt+1" + in) << control << int(Qt::Key_1) << Qt::KeyboardModifiers(Qt::AltModifier) << "";
            // Shift turns the digit key into "!", so the row sends that key with Alt and Shift.
            QTest::newRow("Alt+Shift+1" + in) << control << int(Qt::Key_Exclam)
                                              << (Qt::AltModifier | Qt::ShiftModifier) << "";
            // Ctrl+Alt is how AltGr can arrive, and the digit must still be typed.
            QTest::newRow("Ctrl+Alt+7" + in) << control << int(Qt::Key_7) << (Qt::AltModifier | Qt::ControlModifier)
                                             << "7";
        }
    }

    void altWithADigitTypesNothing()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, typed);
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        showActive(form);
        QWidget *target = form.findChild<QWidget *>(control);
        target->setFocus();
        // An x typed first gives the control text of its own, so what the second key adds can be
        // seen on its own.
        QTest::keyClick(target, Qt::Key_X);
        QTest::keyClick(target, Qt::Key(key), modifiers);
        const auto shown = [&] {
            return control == "NameDBEdit" ? form.editor().captionBox()->text()
                                           : form.editor().bodyEditor()->toPlainText();
        };
        QCOMPARE(shown(), "x" + typed);
        // Alt+N starts a new record; the first record is then read back to see what was stored
        // from the earlier typing.
        QTest::keyClick(target, Qt::Key_N, Qt::AltModifier);
        Table *table = form.book().table();
        table->first();
        const QString stored = control == "NameDBEdit"
            ? table->fieldValue(QStringLiteral("Caption")).toString()
            : table->fieldValue(QStringLiteral("PlainText")).toString().trimmed();
        QCOMPARE(stored, "x" + typed);
    }

    // A caption that does not fit is cut to what the book stores, and the
    // user is told so, in their language; a typed key refused at the limit
    // is not news.
    void aShortenedPasteIsReported_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("pasted");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("told");
        const QKeySequence ctrlV(Qt::CTRL | Qt::Key_V);
        const QString english = "The pasted text was too long for the caption and has been shortened to 255 characters.";
        QTest::newRow("2000 characters") << "English" << 0 << 2000 << ctrlV << 255 << english;
        // -1: into a stored record the list has just moved to.
        QTest::newRow("into a stored record") << "English" << -1 << 2000 << ctrlV << 255 << english;
        // 100 typed plus 200 pasted is 300, cut to 255.
        QTest::newRow("added to a caption") << "English" << 100 << 200 << ctrlV << 255 << english;
        QTest::newRow("Shift+Insert") << "English" << 0 << 300 << QKeySequence(Qt::SHIFT | Qt::Key_Insert) << 255
                                      << english;
        QTest::newRow("German") << "German" << 0 << 2000 << ctrlV << 255
                                << "Der eingefügte Text war zu lang für den Titel und wurde auf 255 Zeichen gekürzt.";
        // 100 plus 155 is exactly 255: nothing is cut and no balloon opens.
        QTest::newRow("a paste that fits") << "English" << 100 << 155 << ctrlV << 255 << "";
        // A key typed at 255 characters is refused without a balloon.
        QTest::newRow("typing at the limit") << "English" << 255 << 0 << QKeySequence(Qt::Key_Y) << 255 << "";
    }

    void aShortenedPasteIsReported()
    {
        QFETCH(QString, language);
        QFETCH(int, before);
        QFETCH(int, pasted);
        QFETCH(QKeySequence, key);
        QFETCH(int, after);
        QFETCH(QString, told);
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        // The language is switched before showing, so the balloon text is in that language.
        form.switchLanguage(language);
        showActive(form);
        DBEdit *caption = form.editor().captionBox();
        // The "into a stored record" row: two records are stored, the list moves to the first, and
        // its caption is selected so the paste replaces it rather than adding to it.
        if (before < 0) {
            addRecords(form.book().table(), {"stored", "other"});
            runCommand(form, CommandId::FirstRecord);
            before = 0;
            caption->selectAll();
        }
        caption->setFocus();
        QTest::keyClicks(caption, QString(before, u'a'));
        QApplication::clipboard()->setText(QString(pasted, u'p'));
        QTest::keySequence(caption, key);
        QCOMPARE(caption->text().size(), after);
        // The expected caption is the typed a's then the pasted p's, cut to the limit: 100 a's and
        // 200 p's keep 100 a's and 155 p's.
        QCOMPARE(caption->text(), (QString(before, u'a') + QString(pasted, u'p')).left(after));
        BalloonService *balloons = form.context().balloons();
        // The caption balloon is open only in the rows that expect a message.
        QCOMPARE(balloons->isOpen(BalloonService::CaptionSlot), !told.isEmpty());
        if (!told.isEmpty())
            QCOMPARE(balloons->balloon(BalloonService::CaptionSlot)->text(), told);
        // The caption is saved as shown.
        runCommand(form, CommandId::SaveRecord);
        QCOMPARE(form.book().table()->fieldValue(QStringLiteral("Caption")).toString(), caption->text());
    }

    // A save the table refuses is shown once, at the command's edge; the
    // record stays pending and nothing escapes into Qt.
    void refusedSaveIsShownAtTheCommand()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        QStringList shown;
        // The sink collects every message shown, so the test can count them.
        ErrorDisplay::setSink([&shown](const QString &message) { shown << message; });
        Table *table = form.book().table();
        table->edit();
        // 300 characters go straight into the table, past the caption box's own cut, so the table
        // refuses the save.
        table->setFieldValue(QStringLiteral("Caption"), QString(300, u'x'));
        runCommand(form, CommandId::SaveRecord);
        // The sink is cleared before the checks, so it is gone before the test returns.
        ErrorDisplay::setSink({});
        QCOMPARE(shown.size(), 1);
        QVERIFY(!shown[0].isEmpty());
        // Nothing was stored and the record is still pending.
        QCOMPARE(table->count(), 0);
        QCOMPARE(table->state(), Table::State::Insert);
    }

    // A new user's first record, typed and saved from the keyboard alone.
    void firstRecordFromTheKeyboard()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        showActive(form);
        form.editor().bodyEditor()->setFocus();
        // Alt+N from the body starts a record and moves the focus to the caption box.
        QTest::keyClick(form.editor().bodyEditor(), Qt::Key_N, Qt::AltModifier);
        QVERIFY(form.editor().captionBox()->hasFocus());
        QTest::keyClicks(form.editor().captionBox(), QStringLiteral("Shopping"));
        // Return in the caption box moves on to the body.
        QTest::keyClick(form.editor().captionBox(), Qt::Key_Return);
        QVERIFY(form.editor().bodyEditor()->hasFocus());
        QTest::keyClicks(form.editor().bodyEditor(), QStringLiteral("Body text here"));
        // Alt+S from the body stores the record.
        QTest::keyClick(form.editor().bodyEditor(), Qt::Key_S, Qt::AltModifier);

        Table *table = form.book().table();
        QCOMPARE(table->count(), 1);
        table->first();
        QCOMPARE(table->fieldValue(QStringLiteral("Caption")).toString(), QStringLiteral("Shopping"));
        QCOMPARE(table->fieldValue(QStringLiteral("PlainText")).toString().trimmed(), QStringLiteral("Body text here"));
    }

    // Every key of every command (the edit keys aside, which edit by design)
    // pressed in the caption box, the list and the body: none of them types
    // into a caption or a body. Boxes the commands open are dismissed.
    void commandKeysNeverType()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        Table *table = form.book().table();
        // Every caption and body is made of b's only, so any other character found later was typed
        // by a command key.
        addRecords(table, {QStringLiteral("bb"), QStringLiteral("bbb"), QStringLiteral("b")});
        table->first();
        table->edit();
        form.editor().bodyEditor()->setPlainText(QStringLiteral("bbbb"));
        table->post();
        // The first record is left in editing, so keys meet a record that is being edited.
        table->edit();
        showActive(form);

        // Every 5 ms any modal box a command opened is closed, so the loop never waits on one.
        QTimer dismiss;
        connect(&dismiss, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        dismiss.start(5);

        // True for an empty text or one of b's and whitespace only.
        const auto onlyB = [](const QString &text) {
            for (QChar c : text)
                if (c != u'b' && !c.isSpace())
                    return false;
            return true;
        };
        CommandTable &commands = form.context().commands();
        int pressed = 0;
        for (CommandId id : commands.ids()) {
            // Commands with ids from EditCopy to EditUnderline are skipped; they edit the text by
            // design.
            if (id >= CommandId::EditCopy && id <= CommandId::EditUnderline)
                continue;
            for (const QKeySequence &sequence : commands.action(id)->shortcuts()) {
                for (QWidget *target : {static_cast<QWidget *>(form.editor().captionBox()),
                                        static_cast<QWidget *>(control<DBGrid>(form, "MainDBGrid")),
                                        static_cast<QWidget *>(form.editor().bodyEditor())}) {
                    // A closed box may leave no window active, and shortcuts need one.
                    if (!QApplication::activeWindow())
                        form.activateWindow();
                    target->setFocus();
                    QTest::keySequence(target, sequence);
                    // Lets the actions queued by the key run before the texts are checked.
                    QCoreApplication::processEvents();
                    ++pressed;
                    const QString where = commands.info(id).name + u' ' + sequence.toString() + u' ' + target->objectName();
                    QVERIFY2(onlyB(form.editor().captionBox()->text()), qPrintable(where));
                    QVERIFY2(onlyB(form.editor().bodyEditor()->toPlainText()), qPrintable(where));
                }
            }
        }
        // More than 40 presses prove the loops ran over the commands' keys.
        QVERIFY(pressed > 40);
        // The pending edit is dropped; every stored caption and body is then checked too.
        table->cancel();
        for (table->first(); !table->eof(); table->next()) {
            QVERIFY(onlyB(table->fieldValue(QStringLiteral("Caption")).toString()));
            QVERIFY(onlyB(table->fieldValue(QStringLiteral("PlainText")).toString()));
            // The walk ends at the last position itself instead of waiting for eof.
            if (table->position() == table->count())
                break;
        }
    }

    void enterInTheListMovesTheFocusOnly()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        form.show();
        QApplication::setActiveWindow(&form);
        addRecords(form.book().table(), {"a", "b", "c"});
        form.book().table()->first();
        // The current record is moved to "b", the middle one.
        form.book().table()->next();
        control<DBGrid>(form, "MainDBGrid")->setFocus();
        // Return in the list moves the focus to the body and leaves the record at "b".
        QTest::keyClick(control<DBGrid>(form, "MainDBGrid"), Qt::Key_Return);
        QCOMPARE(form.book().table()->fieldValue("Caption").toString(), QStringLiteral("b"));
        QTRY_VERIFY(form.editor().bodyEditor()->hasFocus());
    }

    // Tab in the list moves neither the highlight nor the record: the row
    // shown highlighted is always the record in the caption box and editor.
    void tabInTheListKeepsTheRecord()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        showActive(form);
        Table *table = form.book().table();
        addRecords(table, {"a", "b", "c"});
        table->first();
        table->next();
        auto *grid = control<DBGrid>(form, "MainDBGrid");
        // Tab and Shift+Tab in turn, twice each; after every key the grid's highlighted row, the
        // table's record and the caption box must still agree on "b".
        for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier, Qt::NoModifier, Qt::ShiftModifier}) {
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Tab, modifiers);
            QCOMPARE(grid->currentIndex().row(), table->currentRow());
            QCOMPARE(table->fieldValue("Caption").toString(), QStringLiteral("b"));
            QCOMPARE(form.editor().captionBox()->text(), QStringLiteral("b"));
        }
    }

    // The keyboard's way round the window: Tab from the search box through
    // the list and the caption to the body; the body keeps Tab as text and
    // is left with Ctrl+Tab.
    void focusChainReachesEveryPart()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        showActive(form);
        addRecords(form.book().table(), {"a"});
        auto *search = control<QLineEdit>(form, "SearchBox");
        auto *grid = control<DBGrid>(form, "MainDBGrid");
        QWidget *caption = form.editor().captionBox();
        QWidget *body = form.editor().bodyEditor();
        search->setFocus();
        QTRY_VERIFY(search->hasFocus());
        // Keys go to whatever widget holds the focus, since each Tab moves it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), caption);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), body);
        // In the body, Tab is text: the focus stays and a tab character is inserted.
        QTest::keyClick(body, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), body);
        QCOMPARE(form.editor().bodyEditor()->toPlainText(), QStringLiteral("\t"));
        // Ctrl+Shift+Tab leaves the body backwards to the caption box.
        QTest::keyClick(body, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), caption);
        body->setFocus();
        // Ctrl+Tab leaves the body forwards without adding another tab.
        QTest::keyClick(body, Qt::Key_Tab, Qt::ControlModifier);
        QTRY_VERIFY(QApplication::focusWidget() != body);
        QCOMPARE(form.editor().bodyEditor()->toPlainText(), QStringLiteral("\t"));
    }

    // Every hint of a command with a key names the key, in the language's
    // words for the modifiers.
    void hintsNameTheKeys_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("hint");
        QTest::newRow("new") << "English" << int(CommandId::NewRecord) << "Start a new record (Alt+N)";
        QTest::newRow("replace") << "English" << int(CommandId::Replace) << "Find and replace text (Ctrl+H)";
        QTest::newRow("find") << "English" << int(CommandId::Find) << "Find text in the records (F3)";
        // In German the Ctrl modifier is named "Strg".
        QTest::newRow("German replace") << "German" << int(CommandId::Replace) << "Text suchen und ersetzen (Strg+H)";
        QTest::newRow("German new") << "German" << int(CommandId::NewRecord) << "Neuen Eintrag beginnen (Alt+N)";
    }

    void hintsNameTheKeys()
    {
        QFETCH(QString, language);
        QFETCH(int, command);
        QFETCH(QString, hint);
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        if (language != QStringLiteral("English"))
            form.switchLanguage(language);
        QCOMPARE(form.button(CommandId(command))->toolTip(), hint);
    }

    // F3 opens Find; with a text in it, F3 finds the next match.
    void f3FindsFromAnywhere()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        showActive(form);
        Table *table = form.book().table();
        addRecords(table, {"a", "b"});
        table->first();
        table->edit();
        // Only the second record's body holds "key".
        form.editor().bodyEditor()->setPlainText(QStringLiteral("no"));
        table->next();
        table->edit();
        form.editor().bodyEditor()->setPlainText(QStringLiteral("the key word"));
        table->first();
        control<DBGrid>(form, "MainDBGrid")->setFocus();
        // F3 pressed in the list opens the Find dialog.
        QTest::keyClick(control<DBGrid>(form, "MainDBGrid"), Qt::Key_F3);
        QTRY_VERIFY(form.editor().findDialog()->isVisible());
        form.editor().findDialog()->setFindText(QStringLiteral("key"));
        // The dialog took the activation; the form is made active again so the next F3 reaches it.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.editor().bodyEditor()->setFocus();
        // With a text in the dialog, F3 finds the next match: the book moves to "b" and the word
        // is selected in the body.
        QTest::keyClick(form.editor().bodyEditor(), Qt::Key_F3);
        QCOMPARE(table->fieldValue("Caption").toString(), QStringLiteral("b"));
        QCOMPARE(form.editor().bodyEditor()->textCursor().selectedText(), QStringLiteral("key"));
    }

    // Search box and sorting

    void typingSearchesFromTheStart()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        addRecords(form.book().table(), {"banana", "apricot", "Apple"});
        showActive(form);
        auto *box = control<QLineEdit>(form, "SearchBox");
        QTest::mouseClick(box, Qt::LeftButton);
        // "ap" matches "Apple" and "apricot" without regard to case; the first in caption order,
        // "Apple", is shown.
        QTest::keyClicks(box, "ap");
        QCOMPARE(form.book().table()->fieldValue("Caption").toString(), QStringLiteral("Apple"));
        // "apr" leaves only "apricot".
        QTest::keyClick(box, Qt::Key_R);
        QCOMPARE(form.book().table()->fieldValue("Caption").toString(), QStringLiteral("apricot"));
        // Deleting a character searches from the start again.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(form.book().table()->fieldValue("Caption").toString(), QStringLiteral("Apple"));
        // "apzzz" matches nothing, and the book stays on "Apple".
        QTest::keyClicks(box, "zzz");
        QCOMPARE(form.book().table()->fieldValue("Caption").toString(), QStringLiteral("Apple"));
    }

    // The box's own text changes (emptied by a click, the placeholder put
    // back on leaving or by a change of language) leave the book where it is;
    // a caption beginning with the placeholder would otherwise be jumped to.
    void onlyTypingMovesTheBook()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        // The third caption begins with the box's placeholder text.
        addRecords(form.book().table(), {"b", "a", "Search captions of last week"});
        showActive(form);
        Table *table = form.book().table();
        // In caption order the records are "a", "b", then the long caption, so "b" is at 2.
        table->locate("b");
        QCOMPARE(table->position(), 2);
        auto *box = control<QLineEdit>(form, "SearchBox");
        QCOMPARE(box->text(), QStringLiteral("Search captions"));
        // The click empties the box; the book must not move.
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), QString());
        QCOMPARE(table->position(), 2);
        // Leaving the box puts the placeholder back, again without moving the book.
        form.editor().bodyEditor()->setFocus();
        QTRY_COMPARE(box->text(), QStringLiteral("Search captions"));
        QCOMPARE(table->position(), 2);
        // A change of language rewrites the placeholder and must leave the book where it is.
        form.switchLanguage(QStringLiteral("English"));
        QCOMPARE(table->position(), 2);
        QTest::mouseClick(box, Qt::LeftButton);
        // Only a typed letter searches: "a" moves to position 1.
        QTest::keyClick(box, Qt::Key_A);
        QCOMPARE(table->position(), 1);
    }

    void dateSortInAnEmptyBookOnlyWritesTheSetting()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        // In an empty book the date sort changes only the setting; the table keeps caption order.
        form.button(CommandId::SortByDate)->click();
        QCOMPARE(form.book().table()->orderName(), Table::CaptionOrder);
        QCOMPARE(settings().readBool("Interface", "SortByCaption", true), false);
        form.button(CommandId::SortByCaption)->click();
        QCOMPARE(settings().readBool("Interface", "SortByCaption", false), true);
    }

    void sortingKeepsTheCurrentRecord()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        addRecords(form.book().table(), {"zeta", "alpha", "mid"});
        // "zeta" is made current before sorting.
        form.book().table()->locate("zeta");
        form.button(CommandId::SortByDate)->click();
        QCOMPARE(form.book().table()->orderName(), Table::DateOrder);
        QCOMPARE(form.book().table()->fieldValue("Caption").toString(), QStringLiteral("zeta"));
        // All three records carry today's date, and the one added first, "zeta", is expected at
        // position 1 in date order.
        QCOMPARE(form.book().table()->position(), 1);
        form.button(CommandId::SortByCaption)->click();
        // In caption order "zeta" is after "alpha" and "mid", at 3.
        QCOMPARE(form.book().table()->position(), 3);
    }

    // Lifecycle

    void closingAtOnceSavesOneEmptyRecord()
    {
        {
            TestWindow formWindow;
            TMainForm &form = formWindow.form();
            form.show();
            // Closing at once stores the pending empty record, so the next start finds one record.
            QVERIFY(form.close());
        }
        TestWindow againWindow;
        TMainForm &again = againWindow.form();
        QCOMPARE(again.book().table()->count(), 1);
    }

    void aPendingNewRecordIsSavedAtClose()
    {
        {
            TestWindow formWindow;
            TMainForm &form = formWindow.form();
            addRecords(form.book().table(), {"one"});
            form.button(CommandId::NewRecord)->click();
            // The new record, captioned "two", is still pending when the window closes and must be
            // stored then.
            QTest::keyClicks(form.editor().captionBox(), QStringLiteral("two"));
            form.show();
            QVERIFY(form.close());
        }
        TestWindow againWindow;
        TMainForm &again = againWindow.form();
        QCOMPARE(again.book().table()->count(), 2);
        QVERIFY(again.book().table()->locate("two"));
    }

    void closingWithNothingPendingIsNeverRefused()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        addRecords(form.book().table(), {"gone"});
        form.book().table()->edit();
        // Another program removes the record: saving it can only fail, but
        // nothing of the user's is waiting, so the window still closes.
        sqlite3 *other = nullptr;
        // A second connection opens the same database file for reading and writing, outside the
        // window.
        sqlite3_open_v2(nativePath(form.context().currentBook().folder + "bf.db").toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
        QCOMPARE(sqlite3_exec(other, "DELETE FROM Records", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        form.show();
        QVERIFY(form.close());
    }

    void undoAfterARefusedSaveIsWhatGetsSaved()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        form.show();
        addRecords(form.book().table(), {"note"});
        form.book().table()->edit();
        QTest::keyClicks(form.editor().bodyEditor(), QStringLiteral("XYZ"));
        // The table's handler is kept so it can be put back after the one refusal.
        const auto handler = form.book().table()->onBeforePost;
        // The next post throws, as a refused save would.
        form.book().table()->onBeforePost = [] { throw AppError(QStringLiteral("refused once")); };
        QVERIFY_THROWS_EXCEPTION(AppError, form.book().table()->post());
        form.book().table()->onBeforePost = handler;
        // Undo runs until the body is unmodified or no undo step is left.
        while (form.editor().bodyEditor()->isModified() && form.editor().bodyEditor()->document()->isUndoAvailable())
            form.editor().bodyEditor()->undo();
        QVERIFY(!form.editor().bodyEditor()->toPlainText().contains("XYZ"));
        // The restored text is what gets saved, without the letters typed before the refusal.
        form.book().table()->post();
        QVERIFY(!form.book().table()->fieldValue("PlainText").toString().contains("XYZ"));
    }

    void savedPlacementIsRestoredExactly()
    {
        installSkeleton();
        {
            Profile s = settings();
            // Saving positions is turned on before the window whose placement is stored.
            s.writeBool("Positions", "SavePositions", true);
            s.flush();
        }
        {
            TestWindow formWindow;
            TMainForm &form = formWindow.form();
            form.show();
            // Sized and placed after showing, so the stored values are these.
            form.resize(812, 603);
            form.move(37, 41);
            QVERIFY(form.close());
        }
        // The width is in the settings once the window has closed.
        QCOMPARE(settings().readInteger("Positions", "Width", 0), 812);
        TestWindow againWindow;
        TMainForm &again = againWindow.form();
        QCOMPARE(again.size(), QSize(812, 603));
        QCOMPARE(again.pos(), QPoint(37, 41));
    }

    // Languages

    void missingLanguageFileGivesEmptyTexts()
    {
        installSkeleton();
        {
            Profile s = settings();
            s.writeString("Languages", "Language", "Nowhere.lng");
            s.flush();
        }
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        QVERIFY(form.isUsable());
        QCOMPARE(form.button(CommandId::SaveRecord)->toolTip(), QString());
        QCOMPARE(control<QLineEdit>(form, "SearchBox")->text(), QString());
        // The skin file filter still has a value with no language file.
        QCOMPARE(form.texts().skinFilter, QStringLiteral("Skins (*.skn)|*.skn"));
        QCOMPARE(StringTable::text("MSG_BTN_OK"), QString());
    }

    void switchingLanguageRelocalisesTheWindow()
    {
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        QCOMPARE(form.button(CommandId::SaveRecord)->toolTip(), QStringLiteral("Save the record (Alt+S)"));
        // The English string table has 48 entries.
        QCOMPARE(form.texts().stringTable.size(), 48);
        form.switchLanguage(QStringLiteral("German"));
        QCOMPARE(settings().readString("Languages", "Language"), QStringLiteral("German.lng"));
        QCOMPARE(form.button(CommandId::SaveRecord)->toolTip(), QStringLiteral("Eintrag speichern (Alt+S)"));
        // The count panel is relocalised too, showing the pending record in German.
        QCOMPARE(control<QLabel>(form, "RecCountStatusPanel")->text(), QStringLiteral("Eintrag 1"));
        QVERIFY(!StringTable::text("MSG_BTN_CANCEL").isEmpty());
    }

    // The count panel holds the count of a book of a million records whole
    // in each language, sized again as the language changes, and the status
    // bar still fits the window's default width.
    void countPanelHoldsTheLongestCount_data()
    {
        QTest::addColumn<QString>("language");
        for (const char *language : {"English", "German", "Russian"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void countPanelHoldsTheLongestCount()
    {
        QFETCH(QString, language);
        TestWindow formWindow;
        TMainForm &form = formWindow.form();
        form.show();
        form.switchLanguage(language);
        const StatusTexts &texts = form.texts().status;
        auto *panel = control<QLabel>(form, "RecCountStatusPanel");
        // The widest texts the panel can hold: position one million of one million, pending record
        // one million, and no records.
        for (const QString &text : {texts.position(1000000, 1000000), texts.pending(1000000), texts.noRecord})
            QVERIFY2(panel->fontMetrics().horizontalAdvance(text) <= panel->contentsRect().width(),
                     qPrintable(QStringLiteral("%1 in %2 pixels").arg(text).arg(panel->contentsRect().width())));
        // The status bar's minimum width must not exceed the default window width less 2.
        QVERIFY(control<QWidget>(form, "MainStatusBar")->minimumSizeHint().width() <= TMainForm::DefaultWidth - 2);
    }

    void languageListDropsTheExtension()
    {
        QTemporaryDir folder;
        // ".LNG" in capitals counts as a language file too; the text file is left out.
        for (const char *name : {"English.lng", "Klingon.LNG", "notes.txt"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList names = LanguageFile::languagesIn(folder.path());
        // Sorted because the order the folder is listed in is not fixed.
        names.sort();
        QCOMPARE(names, QStringList({QStringLiteral("English"), QStringLiteral("Klingon")}));
    }
};

// Runs every private slot as a test, with init before each.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
