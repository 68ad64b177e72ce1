/*
 * Qt test suite that drives the main window's help mode (a guided tour in a scratch help library)
 * and checks that every way out leaves the user's library, settings, window placement and open
 * windows as they were. Before each test, init builds a fresh scratch home, opens the window,
 * saves a record with a bookmark file and a backup copy, and takes a snapshot of files, current
 * book folder and geometry. Tests start help with the Help command and step the tour with
 * runTo/pressStart. They then end it by Stop, by closing windows, or by a copied-home restart that
 * stands for a kill, and verifyEndedCleanly compares the result with the snapshot. A BoxAnswers
 * object is given the button name to press, and its texts() list is compared with the expected
 * messages.
 */
#include "../support/BoxAnswers.h"
#include "../support/ScratchHome.h"
#include "../support/WindowProbe.h"
#include "app/book/BookController.h"
#include "app/editor/EditorPane.h"
#include "book/DBEdit.h"
#include "book/DBRichEdit.h"
#include "book/Table.h"
#include "bookshelf/LibraryWindows.h"
#include "bookshelf/TCollectionForm.h"
#include "bookshelf/TCreateNewBooksOrCollectionForm.h"
#include "bookshelf/TSearchForm.h"
#include "platform/widgets/PictureButton.h"
#include "platform/NativePath.h"
#include "help/HelpFile.h"
#include "platform/widgets/Balloon.h"
#include "platform/widgets/BalloonService.h"
#include "platform/skin/SkinChooserDialog.h"
#include "settings/Profile.h"
#include "tour/GuidedTour.h"
#include "tour/HelpMode.h"
#include "tour/THelpTourButtonsForm.h"

#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>


namespace {

using Files = QMap<QString, QByteArray>;

// Every file under a folder by its relative path, with its bytes.
Files filesUnder(const QString &folder)
{
    // Keys are paths relative to the folder, so two snapshots of the same tree compare key by key;
    // a missing or empty folder gives an empty map.
    Files files;
    // Only files are listed, so empty subfolders never show up here; callers that must also see
    // folders check entryList separately.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened is left out of the map rather than failing the snapshot.
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

// Named, visible top-level windows other than the main form and balloons, sorted so two lists
// compare regardless of creation order.
QStringList visibleWindows()
{
    QStringList names;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->objectName().isEmpty() && w->objectName() != QLatin1String("MainForm")
            && !qobject_cast<Balloon *>(w))
            names << w->objectName();
    names.sort();
    return names;
}

} // namespace

// One test object whose private slots Qt runs in turn, with init before and cleanup after each
// one, so every test starts from its own scratch home.
class TestHelpMode : public QObject
{
    Q_OBJECT

private:
    // Owns the temporary home that holds data and settings; it is destroyed after the window in
    // cleanup.
    std::unique_ptr<ScratchHome> m_home;
    std::unique_ptr<TestWindow> m_window;
    // Snapshot from userFiles() that verifyEndedCleanly compares against byte for byte.
    Files m_userFiles;
    QString m_userFolder;
    QRect m_placement;
    // When false, files whose relative path starts with "Search.idx" are dropped from the
    // comparison; init sets it back to true for each test.
    bool m_compareIndex = true;

    // Root of the program's data inside the scratch home; Tune.ini sits directly under it.
    QString data() const { return m_home->path() + "/data/Quillery"; }
    // Folder of the help library, which must hold no files or subfolders once help mode has ended.
    QString sample() const { return data() + "/Libraries/Templates/Sample"; }
    TMainForm &form() const { return m_window->form(); }
    AppContext &context() const { return m_window->context(); }
    HelpMode &help() const { return form().helpMode(); }
    // Null whenever no tour is running, which the waiting helpers test for before using it.
    GuidedTour *tour() const { return help().tour(); }

    // Replaces any previous window, so calling it after m_window.reset() plays the part of the
    // next program start in the same home.
    void startWindow(const TourTiming &timing = TourTiming::fast())
    {
        m_window = std::make_unique<TestWindow>();
        QVERIFY(form().isUsable());
        form().show();
        // Timing goes to help mode before the tour starts; tests that need slower typing or demos
        // call setTiming again before startHelp.
        help().setTiming(timing);
    }

    // The user's own book holds a record with a bookmark, and has a backup.
    void fillUserBook()
    {
        // Saves one record captioned "Groceries" so the user's book has a count of 1, which later
        // restarts and the library search rely on.
        runCommand(form(), CommandId::NewRecord);
        form().editor().captionBox()->typeText(QStringLiteral("Groceries"));
        form().showTypedBody(QStringLiteral("Milk, bread, and the good cheese"));
        runCommand(form(), CommandId::SaveRecord);
        const QString book = nativePath(context().currentBook().folder);
        QFile bookmarks(book + "/Bookmarks.ini");
        QVERIFY(bookmarks.open(QIODevice::WriteOnly));
        // Written raw, with CRLF line ends, as a bookmark file holding one bookmark; its bytes are
        // part of the snapshot help mode must not change.
        bookmarks.write("[1]\r\nBookmarksCount=1\r\nXY0=0\r\n");
        bookmarks.close();
        // The backup copy gives the book's BackUp folder content of its own for the snapshot to
        // cover.
        QVERIFY(QFile::copy(book + "/bf.db", book + "/BackUp/bf.db"));
    }

    // What help mode must leave as it found: the user's library and settings.
    Files userFiles() const
    {
        Files files = filesUnder(data() + "/Libraries/Library1");
        // Only Tune.ini is taken from the data root; if it is missing the key is still inserted
        // with empty bytes.
        files.insert("Tune.ini", filesUnder(data()).value("Tune.ini"));
        return files;
    }

    void rememberUserState()
    {
        // Tests that change settings on purpose call this again so the snapshot includes their own
        // changes.
        m_userFiles = userFiles();
        m_userFolder = context().currentBook().folder;
        m_placement = form().geometry();
    }

    void startHelp()
    {
        // Help mode must be on and a tour created at once, before any step is pressed.
        runCommand(form(), CommandId::Help);
        QVERIFY(context().flags().helpMode);
        QVERIFY(tour());
    }

    // One press of Start, and the wait for what the step set going.
    void pressStart()
    {
        QVERIFY(tour());
        tour()->StartButtonClick();
        // Waits until either help mode has ended or the tour is idle: no typing, no size
        // demonstration, and Start enabled again, so each press completes its step's timed work
        // before the next.
        QTRY_VERIFY(!context().flags().helpMode
                    || (tour() && !tour()->typing() && !tour()->sizeDemonstrationRunning()
                        && tour()->controlWindow()->startButton()->isEnabled()));
    }

    void runTo(int step)
    {
        // Stops early if the tour is gone; after each press help mode must still be on, so an
        // unexpected end fails here rather than later.
        while (tour() && tour()->step() < step) {
            pressStart();
            QVERIFY(context().flags().helpMode);
        }
    }

    void verifyEndedCleanly()
    {
        // Both waits are retries because ending help mode and destroying the tour can finish after
        // the call that asked for them.
        QTRY_VERIFY(!context().flags().helpMode);
        QTRY_VERIFY(!tour());
        QCOMPARE(context().currentBook().folder, m_userFolder);
        QCOMPARE(form().book().table()->isActive(), true);
        // The count panel shows the user's place at once, not a record the
        // tour left pending in its scratch book.
        const Table *table = form().book().table();
        // Expected text is built from the restored table's own position and count, the same values
        // the status panel should use.
        QCOMPARE(panelText(form(), "RecCountStatusPanel"), form().texts().status.position(table->position(), table->count()));
        // On failure the message lists the leftover paths in the help library.
        QVERIFY2(filesUnder(sample()).isEmpty(), qPrintable(filesUnder(sample()).keys().join(u' ')));
        QCOMPARE(QDir(sample()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        Files now = userFiles();
        // Search.idx entries are skipped only when the test itself let the search index be
        // rebuilt.
        if (!m_compareIndex)
            now.removeIf([](const auto &file) { return file.key().startsWith(QStringLiteral("Search.idx")); });
        // Keys first, so an added or removed file is reported as such before any byte comparison.
        QCOMPARE(now.keys(), m_userFiles.keys());
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            QVERIFY2(it.value() == m_userFiles.value(it.key()),
                     qPrintable(it.key() + " changed:\n" + QString::fromUtf8(it.value()) + "\nwas:\n"
                                + QString::fromUtf8(m_userFiles.value(it.key()))));
        QCOMPARE(form().geometry(), m_placement);
        // Retried, since windows opened by the tour may close only after the event loop runs.
        QTRY_COMPARE(visibleWindows(), QStringList());
        // The end-of-help balloon must be the one left open, with slots 0 to 6 all closed.
        QVERIFY(context().balloons()->isOpen(BalloonService::EndOfHelpSlot));
        for (int slot = 0; slot <= 6; ++slot)
            QVERIFY(!context().balloons()->isOpen(slot));
        QVERIFY(form().button(CommandId::Help)->isEnabled());
    }

private Q_SLOTS:
    void init()
    {
        // Set before anything else because a test may have cleared it.
        m_compareIndex = true;
        m_home = std::make_unique<ScratchHome>();
        startWindow();
        fillUserBook();
        rememberUserState();
    }

    void cleanup()
    {
        // The window goes first, while the scratch home it works in still exists.
        m_window.reset();
        m_home.reset();
    }

    void startShowsTheScratchBook()
    {
        // Any message box would be answered with OK and recorded; the last check expects none.
        BoxAnswers boxes(QStringLiteral("MSG_BTN_OK"));
        startHelp();
        // The templates folder is compared in its backslash form with "Sample\\" appended, as the
        // program keeps folders.
        QCOMPARE(context().currentBook().folder, context().folders().templatesFolder() + "Sample\\");
        QCOMPARE(form().book().table()->count(), 0);
        // In help mode the window has the fixed size HelpMode declares, not the user's size.
        QCOMPARE(form().size(), QSize(HelpMode::WindowWidth, HelpMode::WindowHeight));
        QVERIFY(!form().button(CommandId::Help)->isEnabled());
        // The welcome balloon in the help file's words; the help library
        // has the help file's names.
        const HelpFile helpFile(context().folders());
        QVERIFY(!helpFile.text("WelcomeCaption").isEmpty());
        QCOMPARE(context().balloons()->balloon(BalloonService::GeneralSlot)->title(), helpFile.text("WelcomeCaption"));
        const Profile catalogue(sample() + "/LibTune.ini");
        // The catalogue of the help library must hold 9 collections, 4 books in collection 2, and
        // a book name taken from the help file, proving it was built from that file.
        QCOMPARE(catalogue.readInteger("Collections", "Count", 0), 9);
        QCOMPARE(catalogue.readInteger("Collection2", "BooksCount", 0), 4);
        QCOMPARE(catalogue.readString("Collection9", "BookName15"), helpFile.text("BookName15"));
        QVERIFY(tour()->controlWindow()->isVisible());
        QVERIFY(boxes.texts().isEmpty());
    }

    void startPressedPastTheLastStep()
    {
        BoxAnswers boxes(QStringLiteral("MSG_BTN_OK"));
        startHelp();
        // Skin read before the tour so steps 27 and the last can prove it came back unchanged.
        const QString skin = Profile(data() + "/Tune.ini").readString("Interface", "Skin");
        runTo(9);
        // Step 9 created a collection with a book in the help library, and
        // the window shows that book.
        QVERIFY(!context().flags().lastCreatedCollectionDir.isEmpty());
        QVERIFY(context().currentBook().folder.startsWith(context().folders().templatesFolder() + "Sample\\"));
        runTo(16);
        // At least 12 records by step 16, counted in the help library's book, not the user's.
        QVERIFY(form().book().table()->count() >= 12);
        // Step 18 put the welcome document into the record with a bookmark;
        // its tab is shown, and a click on it only gives the notice.
        runTo(19);
        QVERIFY(form().editor().bookmarkStripShown());
        QVERIFY(form().editor().bodyEditor()->toPlainText().contains("Quillery"));
        // A click on the first bookmark tab must give only the help-mode notice.
        form().editor().BookmarkMouseDown(0);
        QCOMPARE(boxes.texts(), QStringList{context().text("Messages", "HelpMode")});
        // The size demonstration of step 27 ends with the window, the skin
        // and the control window as they were.
        runTo(27);
        QCOMPARE(Profile(data() + "/Tune.ini").readString("Interface", "Skin"), skin);
        QCOMPARE(form().size(), QSize(HelpMode::WindowWidth, HelpMode::WindowHeight));
        QVERIFY(tour()->controlWindow()->isVisible());
        QVERIFY(!tour()->skinChanged());
        // One more press after the last step ends help mode.
        runTo(LastStepOfTour);
        QVERIFY(context().flags().helpMode);
        QCOMPARE(Profile(data() + "/Tune.ini").readString("Interface", "Skin"), skin);
        pressStart();
        verifyEndedCleanly();
        // The bookmark tab's notice is the only message of the whole tour.
        QCOMPARE(boxes.texts().size(), 1);
    }

    void stopAtAStep_data()
    {
        QTest::addColumn<int>("step");
        // Steps chosen so Stop is tried at the start, after the collection is made, mid-tour,
        // during the size demo, and late.
        for (int step : {1, 9, 13, 16, 27, 40})
            QTest::newRow(qPrintable(QStringLiteral("step %1").arg(step))) << step;
    }

    void stopAtAStep()
    {
        QFETCH(int, step);
        BoxAnswers boxes(QStringLiteral("MSG_BTN_OK"));
        // Timing must change before startHelp for the tour to take it; a 60000 ms first demo phase
        // keeps the demonstration running when Stop arrives.
        if (step == 27) {
            // The size demonstration is still running when Stop comes.
            TourTiming slowDemo = TourTiming::fast();
            slowDemo.sizeDemoFirstMs = 60000;
            help().setTiming(slowDemo);
        }
        startHelp();
        if (step == 27) {
            // A bare click instead of runTo(27), because pressStart would wait for the
            // demonstration to finish.
            runTo(26);
            tour()->StartButtonClick();
            QVERIFY(tour()->sizeDemonstrationRunning());
            // While the demo runs the settings hold a different skin, so the later comparison of
            // Tune.ini proves Stop put the user's skin back.
            QCOMPARE(Profile(data() + "/Tune.ini").readString("Interface", "Skin"), QStringLiteral("\\Skins\\UltraFX.skn"));
        } else {
            runTo(step);
        }
        tour()->StopButtonClick();
        verifyEndedCleanly();
        // Stopping at any of the listed steps must raise no message box at all.
        QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    }

    void closedWindowEndsHelpMode()
    {
        startHelp();
        runTo(1);
        // The bookshelf is gone without the question (the program closed
        // it): the next step needs it, so help mode ends.
        form().libraryWindows().closeBrowser();
        // The step after 1 needs the bookshelf; without it, Start ends help mode.
        tour()->StartButtonClick();
        verifyEndedCleanly();
    }

    void closeQuestion_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("staysOn");
        QTest::newRow("OK ends help mode") << "MSG_BTN_OK" << false;
        QTest::newRow("Cancel keeps it") << "MSG_BTN_CANCEL" << true;
    }

    void closeQuestion()
    {
        QFETCH(QString, answer);
        QFETCH(bool, staysOn);
        startHelp();
        runTo(1);
        {
            // Scoped so the answering ends once the close has been asked about, before the later
            // checks.
            BoxAnswers boxes(answer);
            form().libraryWindows().browser()->close();
            QCOMPARE(boxes.texts(), QStringList{context().text("Messages", "HelpModeCloseForm")});
        }
        if (staysOn) {
            // A short wait lets any deferred end of help mode run, so Cancel is shown to keep it
            // on.
            QTest::qWait(20);
            QVERIFY(context().flags().helpMode);
            QVERIFY(form().libraryWindows().browser()->isVisible());
            tour()->StopButtonClick();
        }
        verifyEndedCleanly();
    }

    void mainWindowCloseAsks()
    {
        startHelp();
        // By step 12 the window shows a book in the help library, so closing has to restore the
        // user's book first.
        runTo(12);
        {
            BoxAnswers cancel(QStringLiteral("MSG_BTN_CANCEL"));
            // Cancel must refuse the close and leave help mode on.
            QVERIFY(!form().close());
        }
        QVERIFY(context().flags().helpMode);
        BoxAnswers ok(QStringLiteral("MSG_BTN_OK"));
        QVERIFY(form().close());
        QVERIFY(!context().flags().helpMode);
        QCOMPARE(context().currentBook().folder, m_userFolder);
        QVERIFY(filesUnder(sample()).isEmpty());
        // Closing saves the record shown, so the book file itself may get a
        // new stamp; its bookmarks and the catalogue are as they were, and
        // the next start shows the user's record.
        const Files now = userFiles();
        // Only these two files are compared because the book file may be rewritten on close.
        for (const QString &file : {QStringLiteral("Collection1/Book1/Bookmarks.ini"), QStringLiteral("LibTune.ini")})
            QVERIFY2(now.value(file) == m_userFiles.value(file), qPrintable(file));
        // Destroying and recreating the window in the same home stands for the next start of the
        // program.
        m_window.reset();
        startWindow();
        QCOMPARE(context().currentBook().folder, m_userFolder);
        QCOMPARE(form().book().table()->count(), 1);
        QCOMPARE(form().editor().captionBox()->text(), QStringLiteral("Groceries"));
    }

    void buttonsWaitForTheTyping()
    {
        TourTiming slowTyping = TourTiming::fast();
        // Typing slowed to 15 ms per step so it is still running right after the click.
        slowTyping.typingMs = 15;
        help().setTiming(slowTyping);
        startHelp();
        runTo(4);
        // A bare click, not pressStart, so the state during typing can be seen.
        tour()->StartButtonClick();
        QCOMPARE(tour()->step(), 5);
        QVERIFY(tour()->typing());
        // Both Start and Stop stay disabled while the tour types, and come back once typing ends.
        QVERIFY(!tour()->controlWindow()->startButton()->isEnabled());
        QVERIFY(!tour()->controlWindow()->stopButton()->isEnabled());
        QTRY_VERIFY(!tour()->typing());
        QVERIFY(tour()->controlWindow()->startButton()->isEnabled());
        QVERIFY(tour()->controlWindow()->stopButton()->isEnabled());
        auto *name = form().libraryWindows().createDialog()->findChild<QLineEdit *>("BookNameEdit");
        // The typed text in the create dialog's name field is the help file's text.
        QCOMPARE(name->text(), HelpFile(context().folders()).text("BookNameEditHelpText"));
        tour()->StopButtonClick();
        verifyEndedCleanly();
    }

    void noticeInsteadOfTheCommand_data()
    {
        // Each of these commands must be replaced by the help-mode notice in help mode.
        QTest::addColumn<CommandId>("command");
        QTest::newRow("find") << CommandId::Find;
        QTest::newRow("replace") << CommandId::Replace;
        QTest::newRow("back up") << CommandId::BackUp;
        QTest::newRow("restore") << CommandId::Restore;
        QTest::newRow("options") << CommandId::Options;
        QTest::newRow("properties") << CommandId::DocumentProperties;
        QTest::newRow("show bookmarks") << CommandId::ToggleBookmarkStrip;
        QTest::newRow("new bookmark") << CommandId::NewBookmark;
        QTest::newRow("delete bookmark") << CommandId::DeleteBookmark;
        QTest::newRow("delete all bookmarks") << CommandId::DeleteAllBookmarks;
        QTest::newRow("calendar") << CommandId::Calendar;
        QTest::newRow("calculator") << CommandId::Calculator;
        QTest::newRow("word") << CommandId::ExportToWord;
    }

    void noticeInsteadOfTheCommand()
    {
        QFETCH(CommandId, command);
        startHelp();
        // Taken before the command so the check after it proves no window opened.
        const QStringList windows = visibleWindows();
        {
            // Yes is offered to any box, so a question other than the notice would still show up
            // in texts().
            BoxAnswers boxes(QStringLiteral("MSG_BTN_YES"));
            runCommand(form(), command);
            QCOMPARE(boxes.texts(), QStringList{context().text("Messages", "HelpMode")});
        }
        QCOMPARE(visibleWindows(), windows);
        // Neither the bookmark strip nor the properties panel may appear as a side effect.
        QVERIFY(!form().editor().bookmarkStripShown());
        QVERIFY(!form().editor().propertiesShown());
        tour()->StopButtonClick();
        verifyEndedCleanly();
    }

    // Searching the library changes nothing, so it works in help mode; a
    // result is not opened, which would leave the scratch book.
    void librarySearchWorksInHelpMode()
    {
        startHelp();
        {
            BoxAnswers boxes(QStringLiteral("MSG_BTN_YES"));
            runCommand(form(), CommandId::SearchLibrary);
            QVERIFY(boxes.texts().isEmpty());
        }
        TSearchForm *search = form().findChild<TSearchForm *>();
        QVERIFY(search);
        QTRY_VERIFY(!search->indexing());
        search->findChild<QLineEdit *>("SearchEdit")->setText("groceries");
        // One hit: the "Groceries" record that init saved in the user's library.
        QCOMPARE(search->results()->topLevelItemCount(), 1);
        {
            BoxAnswers boxes(QStringLiteral("MSG_BTN_YES"));
            // Opening a result returns false and gives the notice, and the window stays on the
            // help library's book.
            QVERIFY(!search->openResult(0));
            QCOMPARE(boxes.texts(), QStringList{context().text("Messages", "HelpMode")});
        }
        QCOMPARE(context().currentBook().folder, context().folders().templatesFolder() + "Sample\\");
        search->close();
        tour()->StopButtonClick();
        // The search index is the user's library's own: it may have been
        // brought up to date, nothing else.
        m_compareIndex = false;
        verifyEndedCleanly();
    }

    void skinButtonWorksInHelpMode()
    {
        startHelp();
        bool chooserOpened = false;
        // A timer polling every 5 ms answers the modal dialog: the chooser is rejected and marked
        // as seen, and any message box is rejected too.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *chooser = qobject_cast<SkinChooserDialog *>(QApplication::activeModalWidget())) {
                chooserOpened = true;
                chooser->reject();
            } else if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                box->reject();
            }
        });
        poll.start(5);
        runCommand(form(), CommandId::ChooseSkin);
        // The chooser must have appeared, proving the command was not replaced by the notice.
        QVERIFY(chooserOpened);
        tour()->StopButtonClick();
        verifyEndedCleanly();
    }

    void helpFileFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "English.lng";
        QTest::newRow("German") << "German.lng";
        QTest::newRow("Russian") << "Russian.lng";
    }

    void helpFileFollowsTheLanguage()
    {
        QFETCH(QString, language);
        Profile settings(data() + "/Tune.ini");
        // Language written and flushed before help starts, so help mode reads it.
        settings.writeString("Languages", "Language", language);
        settings.flush();
        // chopped(4) drops ".lng", e.g. "German.lng" gives stem "German", expected as "German.qhp"
        // and "German.rtf" in the languages folder.
        const QString stem = language.chopped(4);
        QCOMPARE(HelpFile::pathFor(context().folders()), context().folders().languagesFolder() + stem + ".qhp");
        QCOMPARE(HelpFile::welcomeDocumentPath(context().folders()),
                 context().folders().languagesFolder() + stem + ".rtf");
        // The shipped file next to the application supplies the expected caption and collection
        // name.
        const Profile shipped(QCoreApplication::applicationDirPath() + "/Languages/" + stem + ".qhp");
        startHelp();
        QCOMPARE(context().balloons()->balloon(BalloonService::GeneralSlot)->title(),
                 shipped.readString("Help", "WelcomeCaption"));
        QCOMPARE(Profile(sample() + "/LibTune.ini").readString("Collection3", "Name"),
                 shipped.readString("Help", "CollectionName3"));
        tour()->StopButtonClick();
        // Nothing of help mode stays in the settings, whatever the language.
        rememberUserState();
    }

    void tourCollectionThatCannotGoIsQueued()
    {
        startHelp();
        runTo(10);
        const QString collection = context().flags().lastCreatedCollectionDir;
        // The collection path is kept relative to the data folder and ends in a backslash, so a
        // book name and "\\" can be appended to it.
        QVERIFY(collection.startsWith("\\Libraries\\Templates\\Sample\\"));
        const QString nativeCollection = nativePath(context().folders().data + collection);
        const QStringList books = QDir(nativeCollection).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Exactly one book folder is expected in the collection the tour created.
        QCOMPARE(books.size(), 1);
        // A book folder that cannot be removed now: another program keeps
        // a folder of its own in it.
        const QString book = nativeCollection + "/" + books.first();
        // A subfolder with a file in it is put inside the book folder so that Stop cannot remove
        // that folder.
        QVERIFY(QDir().mkpath(book + "/Held"));
        QFile held(book + "/Held/lock");
        QVERIFY(held.open(QIODevice::WriteOnly));
        held.close();
        tour()->StopButtonClick();
        QTRY_VERIFY(!context().flags().helpMode);
        QVERIFY(QFileInfo::exists(book));
        // The book folder stays but its bf.db is gone.
        QVERIFY(!QFileInfo::exists(book + "/bf.db"));
        const QStringList queued = Profile(data() + "/Tune.ini").readList("DelDirOnStart", "Dir");
        // Both the book folder and its collection must be queued in the DelDirOnStart list of
        // Tune.ini.
        QVERIFY2(queued.contains(collection + books.first() + "\\"), qPrintable(queued.join(u' ')));
        QVERIFY(queued.contains(collection));
        // Once the other program let go, the next start clears it.
        QVERIFY(QDir(book + "/Held").removeRecursively());
        m_window.reset();
        startWindow();
        QVERIFY(!QFileInfo::exists(nativeCollection));
        QCOMPARE(Profile(data() + "/Tune.ini").readInteger("DelDirOnStart", "Count", 0), 0);
    }

    // A user whose library is number 2: the help library's 0 must not
    // bring back library 1 after a crash.
    void moveUserLibraryToNumber2()
    {
        // The window is closed first, so the restart reads the renamed folder and the rewritten
        // settings.
        m_window.reset();
        const QString libraries = data() + "/Libraries";
        QVERIFY(QDir().rename(libraries + "/Library1", libraries + "/Library2"));
        QFile catalogue(libraries + "/Library2/LibTune.ini");
        QVERIFY(catalogue.open(QIODevice::ReadOnly));
        // Every "\\Library1\\" in the catalogue becomes "\\Library2\\" so its paths match the
        // renamed folder.
        const QByteArray text = catalogue.readAll().replace("\\Library1\\", "\\Library2\\");
        catalogue.close();
        QVERIFY(catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate));
        catalogue.write(text);
        catalogue.close();
        Profile settings(data() + "/Tune.ini");
        settings.writeString("Libraries", "LibraryPath2", "\\Libraries\\Library2\\");
        // Settings point at library 2 as the current one.
        settings.writeInteger("Libraries", "CurLibNum", 2);
        settings.flush();
        startWindow();
        QCOMPARE(form().book().table()->count(), 1);
        // The user's folder is taken again after the restart, since it now lies in Library2.
        m_userFolder = context().currentBook().folder;
        QVERIFY(m_userFolder.contains("Library2"));
    }

    void killedInHelpModeStartsWithTheUsersBook()
    {
        moveUserLibraryToNumber2();
        startHelp();
        // After step 9 the bookshelf shows the help library and the window a
        // book the tour created in it.
        runTo(9);
        // By step 9 the settings name library 0 as current, the state a kill would leave behind.
        QCOMPARE(Profile(data() + "/Tune.ini").readInteger("Libraries", "CurLibNum", -1), 0);
        // The disk as a kill at this moment leaves it, in a home of its own.
        auto killed = std::make_unique<ScratchHome>();
        // Copies the data and config trees file by file into a second home, creating folders as
        // needed.
        for (const QString &top : {QStringLiteral("data"), QStringLiteral("config")}) {
            const QString from = m_home->path() + "/" + top;
            QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString to = killed->path() + "/" + top + "/" + QDir(from).relativeFilePath(path);
                QDir().mkpath(QFileInfo(to).path());
                QVERIFY(QFile::copy(path, to));
            }
        }
        // A link in the help folder to the user's books is never followed
        // by the clean-up of the next start.
        const QString killedData = killed->path() + "/data/Quillery";
        // A link inside the help library to the user's collection; the user's bf.db must survive
        // the next start's clean-up.
        QVERIFY(QFile::link(killedData + "/Libraries/Library2/Collection1",
                            killedData + "/Libraries/Templates/Sample/Linked"));
        // Kept relative to the data folder because the new home has a different path.
        const QString userFolder = m_userFolder.mid(context().folders().data.size());
        m_window.reset();
        // The old home is released here and the copy becomes the home the restart uses and cleanup
        // later removes.
        m_home = std::move(killed);
        startWindow();
        // After the restart the current library is 2 again, not 0 and not 1.
        QCOMPARE(Profile(data() + "/Tune.ini").readInteger("Libraries", "CurLibNum", -1), 2);
        QVERIFY(!context().flags().helpMode);
        QCOMPARE(context().currentBook().folder.mid(context().folders().data.size()), userFolder);
        QCOMPARE(form().book().table()->count(), 1);
        QVERIFY(QFileInfo::exists(data() + "/Libraries/Library2/Collection1/Book1/bf.db"));
        // The link is removed by the test, after which the help library must hold nothing.
        QFile::remove(sample() + "/Linked");
        QVERIFY(filesUnder(sample()).isEmpty());
        QCOMPARE(QDir(sample()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }

    // The program closed while the tour's own click is pending (after its
    // step 9): help mode still ends first, and the settings are the user's.
    void closedRightAfterATourClick()
    {
        Profile settings(data() + "/Tune.ini");
        // With positions saved, the check below shows the user's size is written, not the help
        // window's.
        settings.writeBool("Positions", "SavePositions", true);
        settings.flush();
        // Snapshot retaken so m_placement and the files include the setting just written.
        rememberUserState();
        startHelp();
        runTo(9);
        BoxAnswers ok(QStringLiteral("MSG_BTN_OK"));
        QVERIFY(form().close());
        QVERIFY(!context().flags().helpMode);
        const Profile after(data() + "/Tune.ini");
        // Library 1 is current again and no CurLibNumBeforeHelp key is left in the settings.
        QCOMPARE(after.readInteger("Libraries", "CurLibNum", -1), 1);
        QVERIFY(!after.valueExists("Libraries", "CurLibNumBeforeHelp"));
        QCOMPARE(after.readInteger("Positions", "Width", -1), m_placement.width());
        QCOMPARE(after.readInteger("Positions", "Height", -1), m_placement.height());
        QVERIFY(filesUnder(sample()).isEmpty());
    }

    // The bookshelf's two buttons give the notice unless the tour presses
    // them; a press of Start while a step still runs is dropped.
    void bookshelfButtonsAndEarlyPresses()
    {
        startHelp();
        runTo(1);
        TCollectionForm *browser = form().libraryWindows().browser();
        QVERIFY(browser);
        {
            BoxAnswers boxes(QStringLiteral("MSG_BTN_YES"));
            browser->CreateNewBookButtonClick();
            browser->EditLibraryButtonClick();
            // Each button press gives one notice, two in all, and no create dialog opens.
            QCOMPARE(boxes.texts(), QStringList(2, context().text("Messages", "HelpMode")));
        }
        QVERIFY(!form().libraryWindows().createDialog());
        // The second press arrives while the step's balloons open.
        QTimer::singleShot(0, tour(), [this] { tour()->StartButtonClick(); });
        tour()->StartButtonClick();
        QTest::qWait(20);
        QCOMPARE(tour()->step(), 2);
        QVERIFY(context().flags().helpMode);
        tour()->StopButtonClick();
        verifyEndedCleanly();
    }

private:
    // Last step number of the tour, used by runTo to walk the whole tour.
    static constexpr int LastStepOfTour = GuidedTour::LastStep;
};

// Builds the application object and runs every private slot as a test.
QTEST_MAIN(TestHelpMode)
#include "tst_help_mode.moc"
