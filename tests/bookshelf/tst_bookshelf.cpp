/*
 * Drives the library browser window, its shelves and the dialog that creates books or collections
 * through a real main window over a scratch home folder, then checks widgets, balloons and the
 * catalogue file. Before each test, init makes a new ScratchHome and opens a TestWindow over it;
 * cleanup destroys the window first and then the folder. A test that needs a particular library
 * calls writeLibrary, which closes the window before writing the files, and must then call
 * startWindow before using form(). Results are read back through widget lookups, the balloon
 * service, Profile reads of the catalogue and CatalogueChecker.
 */
#include "../support/BoxAnswers.h"
#include "../support/SampleLibrary.h"
#include "../support/ScratchHome.h"
#include "../support/WindowProbe.h"
#include "app/book/BookController.h"
#include "app/editor/EditorPane.h"
#include "book/DBEdit.h"
#include "book/DBRichEdit.h"
#include "book/Table.h"
#include "bookshelf/LibraryCreation.h"
#include "bookshelf/LibraryWindows.h"
#include "bookshelf/ShelfView.h"
#include "bookshelf/SpineLabel.h"
#include "bookshelf/TCollectionForm.h"
#include "bookshelf/TCreateNewBooksOrCollectionForm.h"
#include "library/CatalogueChecker.h"
#include "platform/widgets/Balloon.h"
#include "platform/widgets/BalloonService.h"
#include "platform/widgets/RoundedGroupBox.h"
#include "settings/Profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace {

// One collection to write: its name and its book names in the order they are written, which is
// also their numbering from 1.
struct Collection
{
    QString name;
    QStringList books;
};

} // namespace

class TestBookshelf : public QObject
{
    Q_OBJECT

private:
    // Owns the scratch folder that every path helper below is built on, so it must outlive
    // m_window.
    std::unique_ptr<ScratchHome> m_home;
    // Null between writeLibrary and the next startWindow; form(), context() and windows()
    // dereference it.
    std::unique_ptr<TestWindow> m_window;

    // Every path the tests touch starts here, so all of them move with the scratch folder.
    QString data() const { return m_home->path() + "/data/Quillery"; }
    QString library() const { return data() + "/Libraries/Library1"; }
    QString catalogue() const { return library() + "/LibTune.ini"; }
    TMainForm &form() const { return m_window->form(); }
    AppContext &context() const { return m_window->context(); }
    LibraryWindows &windows() const { return form().libraryWindows(); }

    // A fresh main window over the data folder as it is now.
    void startWindow()
    {
        // Resetting first destroys the old window before the new one is built; plain assignment
        // would build the new one while the old one still exists.
        m_window.reset();
        m_window = std::make_unique<TestWindow>();
        // A failing QVERIFY returns only from this helper, so the calling test carries on, already
        // marked as failed.
        QVERIFY(form().isUsable());
        form().show();
    }

    void writeLibrary(const QList<Collection> &collections, BookRef current)
    {
        // The window is closed so that it is not open over the files being rewritten; callers must
        // call startWindow before they use form() again.
        m_window.reset();
        QList<SampleLibrary::Collection> written;
        for (const Collection &c : collections)
            written.append({c.name, c.books});
        // current is a {collection, book} pair counted from 1, in the order of the list; for
        // example {1, 2} is the second book of the first collection.
        QVERIFY(SampleLibrary::write(data(), written, current));
    }

    TCollectionForm *openBrowser()
    {
        // May return null if the command opened no browser; callers that dereference the result
        // rely on it being there.
        runCommand(form(), CommandId::OpenLibrary);
        return windows().browser();
    }

    Balloon *bookBalloon() const
    {
        return context().balloons()->balloon(BalloonService::GeneralSlot);
    }

    void checkCatalogue()
    {
        // Empty when the catalogue passes every check.
        const QList<CatalogueViolation> problems = CatalogueChecker::check(catalogue());
        // The ternary keeps first() off an empty list whenever the message argument is evaluated;
        // only the first problem is reported.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.isEmpty() ? QString() : problems.first().toString()));
    }

    int readCatalogue(const QString &section, const QString &key) const
    {
        // -1 marks a missing key, which lets a test tell an absent value apart from zero.
        return Profile(catalogue()).readInteger(section, key, -1);
    }

    // The create dialog, with both names typed.
    TCreateNewBooksOrCollectionForm *typeIntoDialog(const QString &book, bool newCollection, const QString &collection)
    {
        // Needs an open browser, so openBrowser must come first.
        windows().browser()->CreateNewBookButtonClick();
        TCreateNewBooksOrCollectionForm *dialog = windows().createDialog();
        if (!dialog)
            return nullptr;
        auto *tick = control<QCheckBox>(*dialog, "CreateOnNewCollectionRadioBox");
        // The tick is set only when it is shown; in an empty library it is hidden, so
        // newCollection has no effect there.
        if (!tick->isHidden())
            tick->setChecked(newCollection);
        control<QLineEdit>(*dialog, "BookNameEdit")->setText(book);
        control<QLineEdit>(*dialog, "CollectionNameEdit")->setText(collection);
        return dialog;
    }

private Q_SLOTS:
    void init()
    {
        // Tests that never call writeLibrary run against the library the scratch home starts with.
        m_home = std::make_unique<ScratchHome>();
        startWindow();
    }

    void cleanup()
    {
        // The window goes before the folder it reads from.
        m_window.reset();
        m_home.reset();
    }

    // Spine texts

    void spineNamesAreShortened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shortened");
        // Expected results at the fixed font below: short and empty names stay whole, while long
        // Latin and Cyrillic names are cut.
        QTest::newRow("fits") << "Notes" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("too wide") << "Recipes from grandmother's kitchen" << true;
        QTest::newRow("cyrillic") << "Дневник путешествий по Сибири" << true;
        // Surrogate pairs lie where a cut could fall, so the check below catches a cut that splits
        // a pair.
        QTest::newRow("emoji at the cut") << QStringLiteral("WWWWWWW😀😀😀😀") << true;
    }

    void spineNamesAreShortened()
    {
        QFETCH(QString, name);
        QFETCH(bool, shortened);
        // A fixed family and size keep the measured widths the same from run to run.
        const QFontMetrics metrics(QFont(QStringLiteral("Liberation Sans"), 9));
        const SpineLabel label = SpineLabel::fit(name, metrics);
        QCOMPARE(label.shortened, shortened);
        if (!shortened) {
            QCOMPARE(label.text, name);
            return;
        }
        // A shortened label is a prefix of the name plus "...". Only the prefix is measured
        // against MaxWidth, and it must be non-empty and must not end halfway through a surrogate
        // pair.
        QVERIFY(label.text.endsWith(QStringLiteral("...")));
        const QString kept = label.text.chopped(3);
        QVERIFY(name.startsWith(kept));
        QVERIFY(metrics.horizontalAdvance(kept) <= SpineLabel::MaxWidth);
        QVERIFY(!kept.isEmpty() && !kept.back().isHighSurrogate());
    }

    // The bookshelf

    void emptyLibraryShowsOnlyItsText()
    {
        // No collections, yet a current book of {1, 1} is still written.
        writeLibrary({}, {1, 1});
        startWindow();
        TCollectionForm *browser = openBrowser();
        QVERIFY(browser && browser->isVisible());
        // With no tabs only the empty-library text shows, while the create and edit buttons stay
        // visible so that the library can still be filled.
        QVERIFY(control<QTabWidget>(*browser, "PageControl")->isHidden());
        QLabel *empty = control<QLabel>(*browser, "LibraryIsEmptyLabel");
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->text(), context().text("Captions", "LibraryIsEmpty"));
        QVERIFY(control<QWidget>(*browser, "CreateNewBookButton")->isVisible());
        QVERIFY(control<QWidget>(*browser, "EditLibraryButton")->isVisible());
        QVERIFY(!context().balloons()->isOpen(BalloonService::GeneralSlot));
    }

    void shelfShowsTheLibraryAndPointsAtTheOpenBook()
    {
        // Work is collection 1, with Plans as book 1 and the long name as book 2; Home is
        // collection 2. Current {1, 2} is the long-named book.
        writeLibrary({{"Work", {"Plans", "A very long name for a book of meeting notes"}}, {"Home", {"Recipes"}}}, {1, 2});
        startWindow();
        TCollectionForm *browser = openBrowser();
        QCOMPARE(browser->windowTitle(), context().text("Captions", "CollectionFormCaption"));
        QCOMPARE(browser->size(), QSize(TCollectionForm::ClientWidth, TCollectionForm::ClientHeight));
        // Sorted by name: Home before Work.
        QCOMPARE(browser->tabs().size(), 2);
        // Tabs are sorted by name while each entry keeps its catalogue number, so Work sits at tab
        // index 1 and carries number 1.
        QCOMPARE(browser->tabs()[0].name, QStringLiteral("Home"));
        QCOMPARE(browser->tabs()[1].number, 2 - 1);
        ShelfView *work = browser->shelf(1);
        QCOMPARE(work->spines().size(), 2);
        // Books sorted by name too: the long name comes first.
        QCOMPARE(work->highlighted(), 0);
        // Sorting puts "A very long…" before "Plans", so spine 0 is book 2, which is the open book
        // and therefore highlighted.
        QCOMPARE(work->spines()[0].book, 2);
        // Only a shortened spine gets a hint holding the full name; "Plans" fits, so its hint is
        // empty.
        QCOMPARE(work->hint(0), QStringLiteral("A very long name for a book of meeting notes"));
        QVERIFY(work->spines()[0].label.text.endsWith(QStringLiteral("...")));
        QCOMPARE(work->hint(1), QString());
        QCOMPARE(work->spines()[1].label.text, QStringLiteral("Plans"));
        QCOMPARE(browser->activeTab(), 1);
        // The balloon names the open book.
        QVERIFY(browser->balloonShown());
        QCOMPARE(bookBalloon()->title(), QStringLiteral("A very long name for a book of meeting notes"));
        QCOMPARE(bookBalloon()->text(), context().text("Messages", "NowOpenBook"));
        // The timer counts in milliseconds, hence the factor of 1000.
        QCOMPARE(browser->balloonTimer().interval(), TCollectionForm::BalloonSeconds * 1000);
        // It goes by itself, or with a change of tab.
        browser->PageControlChange();
        QVERIFY(!browser->balloonShown());
        QVERIFY(!context().balloons()->isOpen(BalloonService::GeneralSlot));
        // A second press of the library button shows the same window.
        QCOMPARE(openBrowser(), browser);
    }

    // "Collection 10" named like collection 2 comes first under sorting,
    // and the tabs follow the catalogue's display order.
    void tabsFollowTheDisplayOrder()
    {
        QList<Collection> collections;
        for (int i = 1; i <= 10; ++i)
            collections.append({QStringLiteral("Collection %1").arg(i), {QStringLiteral("Book")}});
        // The tenth collection is renamed, so two tabs show "Collection 2".
        collections[9].name = QStringLiteral("Collection 2");
        writeLibrary(collections, {1, 1});
        startWindow();
        TCollectionForm *browser = openBrowser();
        QStringList names;
        QList<int> numbers;
        for (const CatalogueEntry &tab : browser->tabs()) {
            names << tab.name;
            numbers << tab.number;
        }
        QCOMPARE(names.mid(0, 4), QStringList({"Collection 1", "Collection 2", "Collection 2", "Collection 3"}));
        // The two equal names keep their catalogue numbers, and collection 10 comes before
        // collection 2.
        QCOMPARE(numbers.mid(0, 4), QList<int>({1, 10, 2, 3}));
        auto *pages = control<QTabWidget>(*browser, "PageControl");
        QCOMPARE(pages->tabText(1), QStringLiteral("Collection 2"));
    }

    // The 13th and later books lie beyond the visible shelf: it scrolls so
    // the highlighted spine is in view, and the balloon points at it.
    void farBookIsScrolledIntoView()
    {
        QStringList books;
        // Zero padding ("Book 01" … "Book 15") makes name order match number order, so book 14 is
        // spine 13.
        for (int i = 1; i <= 15; ++i)
            books << QStringLiteral("Book %1").arg(i, 2, 10, QLatin1Char('0'));
        writeLibrary({{"Shelf", books}}, {1, 14});
        startWindow();
        TCollectionForm *browser = openBrowser();
        // Scrolling and mapToGlobal need real geometry, which exists only once the window is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(browser));
        ShelfView *shelf = browser->shelf(0);
        QCOMPARE(shelf->highlighted(), 13);
        QScrollArea *area = browser->shelfArea(0);
        QVERIFY(area->horizontalScrollBar()->value() > 0);
        const QRect spine = ShelfView::spineRect(13);
        // spineRect gives the spine in shelf coordinates; mapping it into the viewport shows
        // whether it lies fully in view after the scroll.
        const QRect shown(shelf->mapTo(area->viewport(), spine.topLeft()), spine.size());
        QVERIFY(area->viewport()->rect().contains(shown));
        QVERIFY(browser->balloonShown());
        // The balloon's tip is horizontally centred on the highlighted spine, in global
        // coordinates.
        QCOMPARE(bookBalloon()->tip().x(), shelf->mapToGlobal(spine.center()).x());
    }

    // A click while the balloon shows: the balloon goes at once, the book
    // opens, the highlight moves and the catalogue records it.
    void clickOpensTheBook()
    {
        writeLibrary({{"Work", {"Alpha", "Beta", "Ideas"}}}, {1, 1});
        startWindow();
        TCollectionForm *browser = openBrowser();
        QVERIFY(browser->balloonShown());
        ShelfView *shelf = browser->shelf(0);
        // The sorted spines are Alpha, Beta, Ideas, so the centre of spine 2 is Ideas, which is
        // book 3.
        QTest::mouseClick(shelf, Qt::LeftButton, {}, ShelfView::spineRect(2).center());
        QVERIFY(!browser->balloonShown());
        QCOMPARE(shelf->highlighted(), 2);
        QCOMPARE(control<RoundedGroupBox>(form(), "EditorGroupBox")->title(), QStringLiteral("Ideas"));
        QCOMPARE(control<RoundedGroupBox>(form(), "MainGroupBox")->title(), QStringLiteral("Work"));
        // The new current book is written to the catalogue at once.
        QCOMPARE(readCatalogue("Collections", "CurBookNum"), 3);
        QCOMPARE(context().currentBook().ref, (BookRef{1, 3}));
        // Opening a book leaves the browser open.
        QVERIFY(browser->isVisible());
    }

    // The shelf works from the keyboard: arrows move along the spines, the
    // view follows, Return opens the book.
    void keyboardOpensABook()
    {
        QStringList books;
        for (int i = 1; i <= 15; ++i)
            books << QStringLiteral("Book %1").arg(i, 2, 10, QLatin1Char('0'));
        writeLibrary({{"Shelf", books}}, {1, 1});
        startWindow();
        TCollectionForm *browser = openBrowser();
        ShelfView *shelf = browser->shelf(0);
        // Key events go to the focused widget, so the shelf needs focus first.
        shelf->setFocus();
        QCOMPARE(shelf->keyboardSpine(), 0);
        QTest::keyClick(shelf, Qt::Key_End);
        // End moves to the last spine (14), and Left moves back one to 13, which lies beyond the
        // visible part of the shelf, so the view must scroll.
        QTest::keyClick(shelf, Qt::Key_Left);
        QCOMPARE(shelf->keyboardSpine(), 13);
        QVERIFY(browser->shelfArea(0)->horizontalScrollBar()->value() > 0);
        QTest::keyClick(shelf, Qt::Key_Return);
        // Return opens the spine under the keyboard mark: spine 13 is "Book 14", that is {1, 14}.
        QCOMPARE(context().currentBook().ref, (BookRef{1, 14}));
        QCOMPARE(shelf->highlighted(), 13);
    }

    // Text typed into the open book is saved before another book opens.
    void switchingBooksKeepsTypedText()
    {
        writeLibrary({{"Work", {"Alpha", "Beta"}}}, {1, 1});
        startWindow();
        form().show();
        form().editor().captionBox()->setFocus();
        // The caption is typed into Alpha, the open book, and has not been saved yet.
        QTest::keyClicks(form().editor().captionBox(), QStringLiteral("Kept"));
        TCollectionForm *browser = openBrowser();
        // SpineClick takes a tab index and a spine index; (0, 1) is Beta.
        browser->SpineClick(0, 1);
        QCOMPARE(context().currentBook().ref, (BookRef{1, 2}));
        browser->SpineClick(0, 0);
        Table *table = form().book().table();
        // Back in Alpha, its table holds a single record, and that record must carry the typed
        // caption.
        QCOMPARE(table->count(), 1);
        table->first();
        QCOMPARE(table->fieldValue("Caption").toString(), QStringLiteral("Kept"));
    }

    // A book that cannot be opened: the error offer, then the shelf, the
    // highlight and the open book stay as they were.
    void failedOpenChangesNothing_data()
    {
        QTest::addColumn<bool>("damagedEntry");
        QTest::newRow("damaged file") << false;
        QTest::newRow("folder outside the data folder") << true;
    }

    void failedOpenChangesNothing()
    {
        QFETCH(bool, damagedEntry);
        writeLibrary({{"Work", {"Alpha", "Broken"}}}, {1, 1});
        // Book 2's database file, used as the damaged file in one case and shown in the expected
        // message.
        const QString broken = library() + "/Collection1/Book2/bf.db";
        if (damagedEntry) {
            Profile file(catalogue());
            // Points book 2's folder out of the data folder through parent steps.
            file.writeString("Collection1", "BookDir2", "\\..\\..\\elsewhere\\");
            file.flush();
        } else {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Overwrites the database with 3000 bytes of 'x'; the size check at the end shows that
            // the failed open did not rewrite the file.
            file.write(QByteArray(3000, 'x'));
        }
        startWindow();
        TCollectionForm *browser = openBrowser();
        // Every message box is answered with the no button, and its text is recorded.
        BoxAnswers answers(QStringLiteral("MSG_BTN_NO"));
        browser->SpineClick(0, 1);
        QCOMPARE(answers.texts().size(), 1);
        // The user hears which book, why, and - for a file that is there
        // but damaged - which file, as at start-up.
        const QString messages = QStringLiteral("Messages");
        // Both cases name the book and the reason. The damaged-file case adds the file's absolute
        // path in native separators and, after a blank line, the general error text.
        const QString expected =
            damagedEntry
                ? context().text(messages, "BookNotOpened").arg("Broken", context().text(messages, "BookEntryDamaged"))
                : context().text(messages, "BookNotOpened").arg("Broken", context().text(messages, "BookFileDamaged"))
                      + "\n" + context().text(messages, "BookFile").arg(QDir::toNativeSeparators(QFileInfo(broken).absoluteFilePath()))
                      + "\n\n" + context().text(messages, "Error");
        QCOMPARE(answers.texts().first(), expected);
        // The failed open leaves everything as it was: the highlight, the current book, the
        // catalogue and Book1's open table.
        QCOMPARE(browser->shelf(0)->highlighted(), 0);
        QCOMPARE(context().currentBook().ref, (BookRef{1, 1}));
        QCOMPARE(readCatalogue("Collections", "CurBookNum"), 1);
        QVERIFY(form().book().table()->isActive());
        QCOMPARE(form().book().table()->filePath(), QFileInfo(library() + "/Collection1/Book1/bf.db").absoluteFilePath());
        if (!damagedEntry)
            QCOMPARE(QFileInfo(broken).size(), 3000);
    }

    // The create dialog

    void createDialogAsksForNames_data()
    {
        QTest::addColumn<bool>("emptyLibrary");
        QTest::addColumn<bool>("newCollection");
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("message");
        // Each row names the message key that is expected when a name is missing.
        QTest::newRow("both empty") << false << true << "" << "" << "NoCollectionOrBookName";
        QTest::newRow("no book name") << false << false << "" << "x" << "NoBookName";
        QTest::newRow("no collection name") << false << true << "Diary" << "" << "NoCollectionName";
        // In an empty library the tick is hidden, so the collection name is always required.
        QTest::newRow("empty library, book only") << true << true << "Diary" << "" << "NoCollectionName";
    }

    void createDialogAsksForNames()
    {
        QFETCH(bool, emptyLibrary);
        QFETCH(bool, newCollection);
        QFETCH(QString, book);
        QFETCH(QString, collection);
        QFETCH(QString, message);
        if (emptyLibrary) {
            writeLibrary({}, {1, 1});
            startWindow();
        }
        // A byte snapshot of the catalogue, compared at the end to show that a rejected create
        // wrote nothing.
        const QByteArray before = [this] { QFile f(catalogue()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        openBrowser();
        TCreateNewBooksOrCollectionForm *dialog = typeIntoDialog(book, newCollection, collection);
        QVERIFY(dialog);
        if (emptyLibrary) {
            QVERIFY(control<QCheckBox>(*dialog, "CreateOnNewCollectionRadioBox")->isHidden());
            QVERIFY(control<QComboBox>(*dialog, "CollectionNameComboBox")->isHidden());
        }
        // The message box is answered with the yes button, and its text is recorded.
        BoxAnswers answers(QStringLiteral("MSG_BTN_YES"));
        dialog->CreateButtonClick();
        QCOMPARE(answers.texts(), QStringList{context().text("Messages", message)});
        // The dialog stays open so that the names can be corrected.
        QVERIFY(dialog->isVisible());
        if (emptyLibrary)
            QVERIFY(control<QCheckBox>(*dialog, "CreateOnNewCollectionRadioBox")->isHidden());
        QFile after(catalogue());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
    }

    // A new book in an existing collection: stored exactly, opened, recorded
    // as current, highlighted and announced; an order key only when the
    // collection's books were reordered before.
    void newBookInACollection_data()
    {
        QTest::addColumn<bool>("reordered");
        QTest::newRow("never reordered") << false;
        QTest::newRow("reordered") << true;
    }

    void newBookInACollection()
    {
        QFETCH(bool, reordered);
        // Home is collection 1; Work is collection 2, with Plans as book 1 and Minutes as book 2.
        writeLibrary({{"Home", {"Recipes"}}, {"Work", {"Plans", "Minutes"}}}, {1, 1});
        if (reordered) {
            Profile file(catalogue());
            // Order keys that swap Work's two books.
            file.writeInteger("Collection2", "BooksOrder1", 2);
            file.writeInteger("Collection2", "BooksOrder2", 1);
            file.flush();
        }
        startWindow();
        TCollectionForm *browser = openBrowser();
        auto *pages = control<QTabWidget>(*browser, "PageControl");
        // Tabs are sorted, so index 1 is Work, and the dialog then preselects it.
        pages->setCurrentIndex(1);  // Work
        // Quotes, a newline and a trailing space. The stored name at 435 shows the newline turned
        // into a space, with the quotes and the trailing space kept.
        TCreateNewBooksOrCollectionForm *dialog = typeIntoDialog(QStringLiteral("\"Ideas\"\nfor 2027 "), false, QString());
        QCOMPARE(control<QComboBox>(*dialog, "CollectionNameComboBox")->currentText(), QStringLiteral("Work"));
        dialog->CreateButtonClick();

        const Profile file(catalogue());
        QCOMPARE(file.readString("Collection2", "BookName3"), QStringLiteral("\"Ideas\" for 2027 "));
        // The new book's folder is stored as a backslash path relative to the data folder.
        QCOMPARE(file.readString("Collection2", "BookDir3"), QStringLiteral("\\Libraries\\Library1\\Collection2\\Book3\\"));
        // An order key is added only when the collection already has them, and it places the new
        // book last (3).
        QCOMPARE(file.valueExists("Collection2", "BooksOrder3"), reordered);
        if (reordered)
            QCOMPARE(file.readInteger("Collection2", "BooksOrder3", 0), 3);
        QCOMPARE(file.readInteger("Collections", "CurCollectionNum", 0), 2);
        QCOMPARE(file.readInteger("Collections", "CurBookNum", 0), 3);
        QVERIFY(QFile::exists(library() + "/Collection2/Book3/bf.db"));
        QCOMPARE(control<RoundedGroupBox>(form(), "EditorGroupBox")->title(), QStringLiteral("\"Ideas\" for 2027 "));
        checkCatalogue();

        // The bookshelf was built anew with the new book lime and announced.
        TCollectionForm *rebuilt = windows().browser();
        QVERIFY(rebuilt && rebuilt != browser);
        QCOMPARE(rebuilt->activeTab(), 1);
        ShelfView *shelf = rebuilt->shelf(1);
        // The highlighted spine is book 3, whatever position sorting gives it.
        QCOMPARE(shelf->spines()[shelf->highlighted()].book, 3);
        QVERIFY(rebuilt->balloonShown());
        QCOMPARE(bookBalloon()->text(), context().text("Messages", "NewBookMessage"));
        // The create dialog is closed once the book exists.
        QCOMPARE(windows().createDialog(), nullptr);
        // When the balloon goes, the new-book mark goes with it.
        rebuilt->hideBookInfoBalloon();
        QVERIFY(!context().flags().newBookCreated);
    }

    // The first book of an empty library comes with a new collection and
    // turns on the main window's editing.
    void firstBookOfAnEmptyLibrary()
    {
        writeLibrary({}, {1, 1});
        startWindow();
        // With no book to edit, the body editor starts out disabled.
        QVERIFY(!form().editor().bodyEditor()->isEnabled());
        openBrowser();
        TCreateNewBooksOrCollectionForm *dialog = typeIntoDialog("Diary", true, "Private");
        dialog->CreateButtonClick();
        QCOMPARE(readCatalogue("Collections", "Count"), 1);
        QCOMPARE(Profile(catalogue()).readString("Collection1", "Name"), QStringLiteral("Private"));
        QCOMPARE(context().currentBook().ref, (BookRef{1, 1}));
        // The new book replaces the placeholder, and editing and saving become available.
        QVERIFY(!context().currentBook().placeholder);
        QVERIFY(form().editor().bodyEditor()->isEnabled());
        QVERIFY(form().editor().captionBox()->isEnabled());
        QVERIFY(context().commands().action(CommandId::SaveRecord)->isEnabled());
        // The folder of the new collection is recorded relative to the data folder.
        QCOMPARE(context().flags().lastCreatedCollectionDir, QStringLiteral("\\Libraries\\Library1\\Collection1\\"));
        checkCatalogue();
        QVERIFY(windows().browser()->shelf(0));
    }

    // Without a template the book cannot be made: the new collection stays,
    // empty, and the user is told instead of seeing nothing happen.
    void emptyTemplateKeepsTheNewCollectionAndSaysSo()
    {
        const QString templates = data() + "/Libraries/Templates/";
        // Deletes every file in the templates folder, so no book can be created from a template.
        for (const QString &name : QDir(templates).entryList(QDir::Files))
            QVERIFY(QFile::remove(templates + name));
        openBrowser();
        TCreateNewBooksOrCollectionForm *dialog = typeIntoDialog("Diary", true, "Private");
        BoxAnswers answers(QStringLiteral("MSG_BTN_NO"));
        dialog->CreateButtonClick();
        QCOMPARE(answers.texts(), QStringList{context().text("Messages", "Error")});
        // The scratch library already has one collection, so the new one makes two; it has no
        // BooksCount key, so the read falls back to -1.
        QCOMPARE(readCatalogue("Collections", "Count"), 2);
        QCOMPARE(readCatalogue("Collection2", "BooksCount"), -1);
        QVERIFY(QDir(library() + "/Collection2").exists());
        // The collection folder is made, but the book folder never is.
        QVERIFY(!QDir(library() + "/Collection2/Book1").exists());
        QCOMPARE(context().currentBook().ref, (BookRef{1, 1}));
        QVERIFY(!context().flags().newBookCreated);
        checkCatalogue();
    }
};

// QTEST_MAIN supplies main() to run every private slot as a test, and the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestBookshelf)
#include "tst_bookshelf.moc"
