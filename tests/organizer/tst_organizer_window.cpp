/*
 * Qt Test suite that drives the collection organizer window against a sample library written into
 * a scratch home folder. Each test calls open, which writes the library, builds a fresh test
 * window, opens the library and starts the organizer. Tests then act through the organizer's click
 * handlers or simulated mouse and keys, answer message boxes through BoxAnswers, and check the
 * lists, the working file Tmp.ini, the catalogue LibTune.ini and the files on disk. The tree
 * helper snapshots every file under the data folder with a digest and a time stamp, so a test can
 * prove that nothing on disk was touched.
 */
#include "../support/BoxAnswers.h"
#include "../support/SampleLibrary.h"
#include "../support/ScratchHome.h"
#include "../support/WindowProbe.h"
#include "app/book/BookController.h"
#include "app/editor/EditorPane.h"
#include "book/DBRichEdit.h"
#include "book/Table.h"
#include "bookshelf/LibraryWindows.h"
#include "bookshelf/TCollectionForm.h"
#include "library/CatalogueChecker.h"
#include "library/LibraryTrash.h"
#include "library/RecordCount.h"
#include "library/OrganizerCommit.h"
#include "organizer/OrganizerListBox.h"
#include "organizer/TDeletedBooksForm.h"
#include "organizer/TEditCollectionForm.h"
#include "platform/widgets/Balloon.h"
#include "platform/widgets/BalloonService.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/RoundedGroupBox.h"
#include "settings/Profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QTreeWidget>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using Side = TEditCollectionForm::Side;

// Each private slot is one test case, with init and cleanup run around every one of them. The
// three owned objects are rebuilt per test, so no state carries from one case to the next.
class TestOrganizerWindow : public QObject
{
    Q_OBJECT

private:
    // The scratch home holds every file the window and organizer use, so cleanup resets it last,
    // after both of them.
    std::unique_ptr<ScratchHome> m_home;
    // Rebuilt by open for each library layout. The organizer refers to this window's form and
    // context, so the organizer must go first.
    std::unique_ptr<TestWindow> m_window;
    // Created with the form as parent and started in open. Tests reach it only through
    // organizer(), which assumes open has run.
    std::unique_ptr<TEditCollectionForm> m_organizer;

    // All paths derive from the scratch home, for example
    // <home>/data/Quillery/Libraries/Library1/LibTune.ini for the catalogue.
    QString data() const { return m_home->path() + "/data/Quillery"; }
    QString library() const { return data() + "/Libraries/Library1"; }
    QString catalogue() const { return library() + "/LibTune.ini"; }
    TMainForm &form() const { return m_window->form(); }
    AppContext &context() const { return m_window->context(); }
    TEditCollectionForm &organizer() const { return *m_organizer; }

    // Order matters: the organizer is dropped before any window it refers to. A window is made
    // once if none exists, so the data folder is installed, and then it is destroyed. The sample
    // library is written with no window open, and a second window then reads the freshly written
    // files. A failed QVERIFY returns only from this helper.
    void open(const QList<SampleLibrary::Collection> &collections, BookRef current, bool sorted = false)
    {
        m_organizer.reset();
        if (!m_window)
            m_window = std::make_unique<TestWindow>();  // installs the data folder
        m_window.reset();
        // Writes the collections, the current book reference and the sort flag into the data
        // folder before any window reads them.
        QVERIFY(SampleLibrary::write(data(), collections, current, sorted));
        m_window = std::make_unique<TestWindow>();
        QVERIFY(form().isUsable());
        form().show();
        runCommand(form(), CommandId::OpenLibrary);
        // The organizer must start successfully before it is shown. Every test relies on it being
        // visible and populated.
        m_organizer = std::make_unique<TEditCollectionForm>(context(), form().libraryWindows(), 1, &form());
        QVERIFY(organizer().start());
        organizer().show();
    }

    // Selects rows of a list as the user would with Ctrl.
    void select(OrganizerListBox *list, const QList<int> &rows)
    {
        list->clearSelection();
        for (int row : rows)
            list->item(row)->setSelected(true);
        if (!rows.isEmpty())
            list->setCurrentRow(rows.first(), QItemSelectionModel::Select);
    }

    void chooseCollection(Side side, int row)
    {
        // ClearAndSelect makes the row the only selected one. The click handler then runs
        // directly, so the book list on that side follows as it would after a user click.
        OrganizerListBox *list = organizer().collectionList(side);
        list->clearSelection();
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        organizer().CollectionListClick(side);
    }

    // Gives item texts in display order, so a comparison also checks the sorting shown to the
    // user.
    QStringList names(OrganizerListBox *list) const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    QString read(const QString &file, const QString &section, const QString &key) const
    {
        // The "<absent>" default lets a test tell a missing key from an empty value.
        return Profile(file).readString(section, key, QStringLiteral("<absent>"));
    }

    // Every file under the data folder with its digest.
    QMap<QString, QByteArray> tree() const
    {
        // Keys are full paths, and each value is the content digest plus the modification time in
        // milliseconds. A file rewritten with the same bytes still changes its entry through the
        // time stamp.
        QMap<QString, QByteArray> files;
        QDirIterator it(data(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // A directory cannot be opened as a file, so it gets the text "dir" instead of a
            // digest and is compared only by its time stamp.
            const QByteArray content = file.open(QIODevice::ReadOnly)
                                           ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                           : QByteArray("dir");
            const QByteArray stamp = QByteArray::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
            files.insert(path, content + stamp);
        }
        return files;
    }

    // Adds records to the open book, as the user would have written them.
    void writeRecords(int count)
    {
        // A pending insert is cancelled first, so every loop pass starts a new record. Posting
        // count records gives the captions "record 0" up to "record count-1".
        Table *table = form().book().table();
        if (table->state() == Table::State::Insert)
            table->cancel();
        for (int i = 0; i < count; ++i) {
            table->insert();
            table->setFieldValue("Caption", QStringLiteral("record %1").arg(i));
            table->post();
        }
    }

    // The trash is addressed by the library's relative folder, written with backslash separators.
    LibraryTrash trash() const { return LibraryTrash(context().folders(), QStringLiteral("\\Libraries\\Library1\\")); }

    QString catalogueText() const
    {
        QFile f(catalogue());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    void checkCatalogue()
    {
        // Only the first violation is reported in the failure message, and an empty list passes.
        const QList<CatalogueViolation> problems = CatalogueChecker::check(catalogue());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.isEmpty() ? QString() : problems.first().toString()));
    }

private Q_SLOTS:
    void init()
    {
        // Each test gets a fresh scratch home. The window and organizer are built later by open.
        m_home = std::make_unique<ScratchHome>();
    }

    void cleanup()
    {
        m_organizer.reset();
        m_window.reset();
        m_home.reset();
    }

    void opensWithTheLibrary()
    {
        // Opens with book {1,1} current. The long second name is used to check that only a
        // truncated entry gets a tooltip.
        open({{"Work", {"Plans", "A name much too long for the narrow list"}}, {"Home", {"Recipes"}}}, {1, 1});
        QCOMPARE(organizer().size(), QSize(TEditCollectionForm::ClientWidth, TEditCollectionForm::ClientHeight));
        QCOMPARE(organizer().windowTitle(), context().text("Captions", "EditCollectionForm"));
        // The left collection list shows both collections, while the right book list shows Work's
        // books. Apply starts disabled because no edit exists yet, and the sort box is unchecked
        // because open was not asked to sort.
        QCOMPARE(names(organizer().collectionList(Side::Left)), QStringList({"Work", "Home"}));
        QCOMPARE(names(organizer().bookList(Side::Right)), QStringList({"Plans", "A name much too long for the narrow list"}));
        QCOMPARE(organizer().bookList(Side::Left)->item(0)->toolTip(), QString());
        QCOMPARE(organizer().bookList(Side::Left)->item(1)->toolTip(), QStringLiteral("A name much too long for the narrow list"));
        QCOMPARE(organizer().button(18)->objectName(), QStringLiteral("BookLeftToRightAllSpeedButton"));
        QCOMPARE(organizer().button(18)->toolTip(), context().text("Hints", "BookLeftToRightAll"));
        QVERIFY(!control<QPushButton>(organizer(), "ApplyButton")->isEnabled());
        QVERIFY(!control<QCheckBox>(organizer(), "SortBooksCheckBox")->isChecked());
    }

    // The messages that stop an operation, each leaving the working copy as
    // it was.
    void refusedOperations_data()
    {
        // The operation number selects a branch of the switch in refusedOperations. The message is
        // the Messages key expected as the only box text.
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("message");
        QTest::newRow("move between the same collection") << 0 << "ErrorEqualCollections";
        QTest::newRow("rename two books") << 1 << "ErrorRenameBook";
        QTest::newRow("move two books up") << 2 << "ErrorChangeBookPos";
        QTest::newRow("delete books with two collections chosen") << 3 << "ErrorMultiplyCollectionsChoice";
    }

    void refusedOperations()
    {
        QFETCH(int, operation);
        QFETCH(QString, message);
        // Two books of Work are selected on the left. Each operation below is refused for that
        // selection or for the collections chosen.
        open({{"Work", {"A", "B", "C"}}, {"Home", {"D"}}}, {1, 1});
        // Raw bytes of the working file, so any rewrite at all, even an identical one, would fail
        // the final comparison.
        const QByteArray before = [this] { QFile f(library() + "/Tmp.ini"); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        select(organizer().bookList(Side::Left), {0, 1});
        bool asked = false;
        // Flags any prompt for a name. A refused rename must stop before asking.
        organizer().askName = [&asked](const QString &) { asked = true; return std::optional<QString>("x"); };
        BoxAnswers answers(QStringLiteral("MSG_BTN_YES"));
        switch (operation) {
        case 0: organizer().MoveBooksClick(Side::Left, false); break;
        case 1: organizer().RenameBookClick(Side::Left); break;
        case 2: organizer().BookUpDownClick(Side::Left, true); break;
        case 3:
            // Two collections are chosen on the right before the delete, which is what the refusal
            // message names.
            select(organizer().collectionList(Side::Right), {0, 1});
            organizer().DeleteBookClick(Side::Left);
            break;
        }
        // Exactly one box with the expected message may appear. The unchanged Tmp.ini and the
        // disabled Apply button show that no edit was recorded.
        QCOMPARE(answers.texts(), QStringList{context().text("Messages", message)});
        QVERIFY(!asked);
        QFile after(library() + "/Tmp.ini");
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
        QVERIFY(!control<QPushButton>(organizer(), "ApplyButton")->isEnabled());
    }

    void renameWithNothingSelectedDoesNothing()
    {
        open({{"Work", {"A", "B"}}}, {1, 1});
        bool asked = false;
        organizer().askName = [&asked](const QString &) { asked = true; return std::optional<QString>("x"); };
        // Nothing is selected, so the rename returns without prompting.
        organizer().RenameBookClick(Side::Left);
        QVERIFY(!asked);
        select(organizer().bookList(Side::Left), {1});
        // The new name contains a line break. The expected list shows it stored as a space, so "B"
        // followed by "\nnew" becomes "B new".
        organizer().askName = [](const QString &current) { return std::optional<QString>(current + "\nnew"); };
        organizer().RenameBookClick(Side::Left);
        QCOMPARE(names(organizer().bookList(Side::Left)), QStringList({"A", "B new"}));
        // A successful rename is a pending edit, which enables Apply.
        QVERIFY(control<QPushButton>(organizer(), "ApplyButton")->isEnabled());
    }

    // Up while the books are sorted: after the question, sorting is off and
    // the chosen book is one place higher in the stored order.
    void upWithSortingOnAsksFirst()
    {
        // Stored order is Pear, Apple, Fig, and the sorted display is Apple, Fig, Pear.
        open({{"Work", {"Pear", "Apple", "Fig"}}}, {1, 1}, true);
        QCOMPARE(names(organizer().bookList(Side::Left)), QStringList({"Apple", "Fig", "Pear"}));
        select(organizer().bookList(Side::Left), {1});  // Fig, stored third
        BoxAnswers answers(QStringLiteral("MSG_BTN_OK"));
        // Answering the sort question with OK turns sorting off. Fig, stored third, then swaps
        // with Apple, stored second, giving Pear, Fig, Apple, and the selection follows Fig to row
        // 1.
        organizer().BookUpDownClick(Side::Left, true);
        QCOMPARE(answers.texts(), QStringList{context().text("Messages", "SortBooksQuestion")});
        QVERIFY(!control<QCheckBox>(organizer(), "SortBooksCheckBox")->isChecked());
        QCOMPARE(names(organizer().bookList(Side::Left)), QStringList({"Pear", "Fig", "Apple"}));
        QCOMPARE(organizer().bookList(Side::Left)->selectedRows(), QList<int>{1});
    }

    void okWithNothingChangedTouchesNoFile()
    {
        open({{"Work", {"A", "B"}}, {"Home", {"C"}}}, {1, 1});
        const QMap<QString, QByteArray> before = tree();
        // With no edits, OK closes the window. The tree comparison, time stamps included, proves
        // no file was rewritten.
        organizer().OKButtonClick();
        QVERIFY(!organizer().isVisible());
        QCOMPARE(tree(), before);
    }

    // Every collection chosen with Shift+End and deleted: OK is refused
    // like deleting every book, and nothing on disk changes.
    void deletingEveryCollectionIsRefused()
    {
        open({{"Work", {"A"}}, {"Home", {"B"}}}, {1, 1});
        OrganizerListBox *list = organizer().collectionList(Side::Left);
        list->setFocus();
        // Home then Shift+End selects from the first row to the last, which is rows 0 and 1 here.
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(list->selectedRows(), QList<int>({0, 1}));
        // Clicking organizer button 2 with both rows selected empties the collection list in the
        // working copy only.
        QTest::mouseClick(organizer().button(2), Qt::LeftButton);
        QCOMPARE(list->count(), 0);
        const QString before = catalogueText();
        const QMap<QString, QByteArray> files = tree();
        BoxAnswers answers(QStringLiteral("MSG_BTN_YES"));
        // OK is refused with the same message as for all-empty collections, and the window stays
        // open. The catalogue text and both book files stay unchanged, and the current book is not
        // the placeholder.
        organizer().OKButtonClick();
        QCOMPARE(answers.texts(), QStringList{context().text("Messages", "AllCollectionsIsEmpty")});
        QVERIFY(organizer().isVisible());
        QCOMPARE(catalogueText(), before);
        QVERIFY(QFile::exists(library() + "/Collection1/Book1/bf.db"));
        QVERIFY(QFile::exists(library() + "/Collection2/Book1/bf.db"));
        QVERIFY(!context().currentBook().placeholder);
        // Cancel then leaves the library as it was.
        organizer().CancelButtonClick();
        QCOMPARE(catalogueText(), before);
        QVERIFY(QFile::exists(library() + "/Collection1/Book1/bf.db"));
    }

    // Deleting books asks once, naming what goes; Enter takes the default,
    // No, and nothing is deleted.
    void deletionAsksWithNoAsDefault()
    {
        // Book {1,2}, which is B, is opened so the written records belong to one of the books
        // being deleted.
        open({{"Work", {"A", "B"}}, {"Home", {"C"}}}, {1, 2});
        writeRecords(3);
        select(organizer().bookList(Side::Left), {0, 1});
        organizer().DeleteBookClick(Side::Left);
        // Taken after the delete, which only changes the working copy, so it is the catalogue as
        // it stood before OK.
        const QString before = catalogueText();
        QStringList texts;
        QString defaultButton;
        QTimer enter;
        // The box is modal, so the timer fires inside its event loop. Each tick records the box
        // text and default button name, then presses Return.
        QObject::connect(&enter, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                defaultButton = box->defaultButton() ? box->defaultButton()->objectName() : QString();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        enter.start(5);
        organizer().OKButtonClick();
        enter.stop();
        // One question names both books and the open book's three records.
        QCOMPARE(texts, QStringList{context().text("Messages", "DeleteBooksQuestion").arg("2 books", "3 records")});
        // Return triggered the default button, No. The dialog stays open, the catalogue and
        // Book2's file survive, the table stays open, and Apply stays enabled because the deletion
        // is still pending.
        QCOMPARE(defaultButton, QStringLiteral("MSG_BTN_NO"));
        QVERIFY(organizer().isVisible());
        QCOMPARE(catalogueText(), before);
        QVERIFY(QFile::exists(library() + "/Collection1/Book2/bf.db"));
        QVERIFY(form().book().table()->isActive());
        QVERIFY(control<QPushButton>(organizer(), "ApplyButton")->isEnabled());
    }

    // A deleted collection's books go to the trash, and the "Deleted books"
    // list brings one back into a collection the user chooses, with its
    // records.
    void deletedBookComesBackFromTheList()
    {
        // B is the open book and gets four records, so the restore can be checked to carry them.
        open({{"Work", {"A", "B"}}, {"Home", {"C"}}, {"Old", {"D"}}}, {1, 2});
        writeRecords(4);
        select(organizer().bookList(Side::Left), {1});
        organizer().DeleteBookClick(Side::Left);
        // Old, row 2, is shown and then selected alone, so the collection delete takes Old with
        // its book D.
        chooseCollection(Side::Left, 2);
        select(organizer().collectionList(Side::Left), {2});
        organizer().DeleteCollectionClick(Side::Left);
        {
            BoxAnswers answers(QStringLiteral("MSG_BTN_YES"));
            // One answered question commits both deletions. B's folder and Old's Collection3
            // folder are gone, and both books sit in the trash.
            organizer().ApplyButtonClick();
            QCOMPARE(answers.texts().size(), 1);
        }
        QVERIFY(!QDir(library() + "/Collection1/Book2").exists());
        QVERIFY(!QDir(library() + "/Collection3").exists());
        QCOMPARE(trash().books().size(), 2);

        TDeletedBooksForm list(context(), organizer());
        QTreeWidget *books = list.bookList();
        QCOMPARE(books->topLevelItemCount(), 2);
        // Column 0 holds the book name and column 1 its former collection.
        QTreeWidgetItem *b = books->findItems("B", Qt::MatchExactly, 0).value(0);
        QVERIFY(b);
        QCOMPARE(b->text(1), QStringLiteral("Work"));
        books->setCurrentItem(b);
        // Choosing B presets the target box to its former collection, Work. The test overrides
        // that with Home.
        QCOMPARE(list.collectionBox()->currentText(), QStringLiteral("Work"));
        list.collectionBox()->setCurrentIndex(list.collectionBox()->findText("Home"));
        QTest::mouseClick(control<QPushButton>(list, "DeletedBooksRestoreButton"), Qt::LeftButton);
        // The restore removes B from the deleted list at once. On the right, Home then lists C and
        // the restored B, and Apply becomes enabled.
        QCOMPARE(books->topLevelItemCount(), 1);
        chooseCollection(Side::Right, 1);
        QCOMPARE(names(organizer().bookList(Side::Right)), QStringList({"C", "B"}));
        QVERIFY(control<QPushButton>(organizer(), "ApplyButton")->isEnabled());

        organizer().ApplyButtonClick();
        checkCatalogue();
        QCOMPARE(read(catalogue(), "Collection2", "BookName2"), QStringLiteral("B"));
        // The catalogue stores the book folder relative to the data folder with backslashes. They
        // are turned into slashes before counting the records, which must still be the four
        // written earlier.
        const QString dir = read(catalogue(), "Collection2", "BookDir2");
        QCOMPARE(RecordCount::ofBook(data() + QString(dir).replace('\\', '/')), std::optional<qint64>(4));
        // Only the restored book leaves the trash, so D remains.
        QCOMPARE(trash().books().size(), 1);
        QCOMPARE(trash().books().value(0).name, QStringLiteral("D"));
    }

    // The list is a new command: help mode shows its notice instead.
    void deletedBooksInHelpModeGivesTheNotice()
    {
        open({{"Work", {"A"}}}, {1, 1});
        context().flags().helpMode = true;
        // The guard clears help mode even when a failed check returns early, so no later code sees
        // the flag.
        const auto off = qScopeGuard([this] { context().flags().helpMode = false; });
        BoxAnswers answers(QStringLiteral("MSG_BTN_YES"));
        organizer().DeletedBooksButtonClick();
        QCOMPARE(answers.texts(), QStringList{context().text("Messages", "HelpMode")});
    }

    // A mouse click on a collection shows that collection's books at once,
    // so the book buttons act on what is highlighted.
    void clickedCollectionShowsItsBooks()
    {
        open({{"Work", {"A", "B"}}, {"Home", {"C"}}, {"Old", {"D", "E"}}}, {1, 1});
        OrganizerListBox *list = organizer().collectionList(Side::Left);
        // Rows are clicked in the order 1, 2, 0, so each click changes the shown collection. Each
        // click selects only that row and shows its books from the expected table indexed by row.
        for (int row : {1, 2, 0}) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
            QCOMPARE(list->selectedRows(), QList<int>{row});
            const QStringList expected[] = {{"A", "B"}, {"C"}, {"D", "E"}};
            QCOMPARE(names(organizer().bookList(Side::Left)), expected[row]);
        }
        // A delete then takes the highlighted collection's book.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        select(organizer().bookList(Side::Left), {0});
        organizer().DeleteBookClick(Side::Left);
        QCOMPARE(read(library() + "/Tmp.ini", "Collection2", "BooksCount"), QStringLiteral("0"));
        QCOMPARE(read(library() + "/Tmp.ini", "Collection1", "BooksCount"), QStringLiteral("2"));
    }

    void applyWithOnlyEmptyCollectionsIsRefused()
    {
        open({{"Work", {"A"}}, {"Home", {"B"}}}, {1, 1});
        // Every book of both collections is deleted, so both collections exist but are empty.
        organizer().bookList(Side::Left)->selectAll();
        organizer().DeleteBookClick(Side::Left);
        chooseCollection(Side::Left, 1);
        organizer().bookList(Side::Left)->selectAll();
        organizer().DeleteBookClick(Side::Left);
        const QMap<QString, QByteArray> before = tree();
        BoxAnswers answers(QStringLiteral("MSG_BTN_YES"));
        // The apply is refused with the all-empty message, and no file changes. Apply stays
        // enabled because the deletions remain pending.
        organizer().ApplyButtonClick();
        QCOMPARE(answers.texts(), QStringList{context().text("Messages", "AllCollectionsIsEmpty")});
        QCOMPARE(tree(), before);
        QVERIFY(control<QPushButton>(organizer(), "ApplyButton")->isEnabled());
    }

    // The open book deleted: the replacement opens, is recorded, and after OK
    // the bookshelf says so for ten seconds.
    void deletingTheOpenBookOpensTheReplacement()
    {
        // B, book {1,2}, is open and deleted. A Yes answer lets OK commit it.
        open({{"Work", {"A", "B"}}, {"Home", {"C"}}}, {1, 2});
        select(organizer().bookList(Side::Left), {1});
        organizer().DeleteBookClick(Side::Left);
        {
            BoxAnswers answers(QStringLiteral("MSG_BTN_YES"));
            organizer().OKButtonClick();
        }
        // A, {1,1}, becomes current and is written to the catalogue as CurBookNum 1, and the
        // editor box shows its name.
        QCOMPARE(context().currentBook().ref, (BookRef{1, 1}));
        QCOMPARE(read(catalogue(), "Collections", "CurBookNum"), QStringLiteral("1"));
        QCOMPARE(control<RoundedGroupBox>(form(), "EditorGroupBox")->title(), QStringLiteral("A"));
        QVERIFY(!QDir(library() + "/Collection1/Book2").exists());
        TCollectionForm *browser = form().libraryWindows().browser();
        QVERIFY(browser && browser->balloonShown());
        QCOMPARE(context().balloons()->balloon(BalloonService::GeneralSlot)->title(),
                 context().text("Messages", "EditingSuccess"));
        // The bookshelf browser shows the success balloon, and its timer runs for
        // EditingBalloonSeconds converted to milliseconds.
        QCOMPARE(browser->balloonTimer().interval(), TCollectionForm::EditingBalloonSeconds * 1000);
        checkCatalogue();
    }

    // The open book moved to the other collection opens again from its new
    // folder with every record.
    void movingTheOpenBookKeepsItsRecords()
    {
        open({{"Work", {"A", "B"}}, {"Home", {"C"}}}, {1, 2});
        Table *table = form().book().table();
        // A pending insert is cancelled so the count after the move is exactly the three posted
        // records.
        if (table->state() == Table::State::Insert)
            table->cancel();
        for (const char *caption : {"one", "two", "three"}) {
            table->insert();
            table->setFieldValue("Caption", QString::fromLatin1(caption));
            table->post();
        }
        // Home is shown on the right as the move target.
        chooseCollection(Side::Right, 1);
        select(organizer().bookList(Side::Left), {1});
        // Only the selected book, B, moves, because the second argument is false. Home then lists
        // C and B.
        organizer().MoveBooksClick(Side::Left, false);
        QCOMPARE(names(organizer().bookList(Side::Right)), QStringList({"C", "B"}));
        organizer().ApplyButtonClick();
        // Apply reopens B under its new reference: the second book of the second collection, in
        // folder Collection2\Book2\, with all three records.
        QCOMPARE(context().currentBook().ref, (BookRef{2, 2}));
        QVERIFY(context().currentBook().folder.endsWith("\\Collection2\\Book2\\"));
        QCOMPARE(form().book().table()->count(), 3);
        QVERIFY(!QDir(library() + "/Collection1/Book2").exists());
        checkCatalogue();
        // Cancel after the Apply keeps what was committed.
        organizer().CancelButtonClick();
        QCOMPARE(read(catalogue(), "Collection2", "BookName2"), QStringLiteral("B"));
        QVERIFY(QFile::exists(library() + "/Collection2/Book2/bf.db"));
    }

    void cancelRemovesTheFoldersOfMoves()
    {
        open({{"Work", {"A", "B"}}, {"Home", {"C"}}}, {1, 1});
        const QString before = read(catalogue(), "Collection1", "BookName2");
        chooseCollection(Side::Right, 1);
        // With true, every book on the left moves: A and B get folders Book2 and Book3 after
        // Home's Book1. The folders exist as soon as the move is made, before any apply.
        organizer().MoveBooksClick(Side::Left, true);
        QVERIFY(QDir(library() + "/Collection2/Book2").exists());
        QVERIFY(QDir(library() + "/Collection2/Book3").exists());
        // Cancel removes both new folders and leaves the catalogue and the source book file as
        // they were.
        organizer().CancelButtonClick();
        QVERIFY(!QDir(library() + "/Collection2/Book2").exists());
        QVERIFY(!QDir(library() + "/Collection2/Book3").exists());
        QCOMPARE(read(catalogue(), "Collection1", "BookName2"), before);
        QVERIFY(QFile::exists(library() + "/Collection1/Book2/bf.db"));
    }

    // "No" to the offer for a book whose folder cannot be made: that move
    // stops, the other edits stay.
    void aFailedMoveFolderStopsOnlyThatMove()
    {
        open({{"Work", {"A", "B"}}, {"Home", {}}}, {1, 1});
        // The target collection's folder is a file: no book folder fits in it.
        QDir(library() + "/Collection2").removeRecursively();
        QFile blocker(library() + "/Collection2");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        organizer().askName = [](const QString &) { return std::optional<QString>("Renamed"); };
        select(organizer().bookList(Side::Left), {0});
        // A rename made first proves that the failed move keeps earlier edits.
        organizer().RenameBookClick(Side::Left);
        chooseCollection(Side::Right, 1);
        select(organizer().bookList(Side::Left), {1});
        // No declines the offer in the error box, so only that move is abandoned.
        BoxAnswers answers(QStringLiteral("MSG_BTN_NO"));
        organizer().MoveBooksClick(Side::Left, false);
        QCOMPARE(answers.texts(), QStringList{context().text("Messages", "Error")});
        QVERIFY(organizer().isVisible());
        QCOMPARE(names(organizer().bookList(Side::Left)), QStringList({"Renamed", "B"}));
        // Neither the book count nor a book name for Collection2 appears in Tmp.ini, and no moved
        // book is recorded.
        QCOMPARE(read(library() + "/Tmp.ini", "Collection2", "BooksCount"), QStringLiteral("<absent>"));
        QCOMPARE(read(library() + "/Tmp.ini", "Collection2", "BookName1"), QStringLiteral("<absent>"));
        QVERIFY(organizer().edits().work().movedBooks.isEmpty());
    }

    // A commit that fails (a moved book's files cannot be copied) throws the
    // edits away as a whole and says so; the library is as it was.
    void failedCommitDiscardsTheEdits()
    {
        open({{"Work", {"A", "B"}}, {"Home", {"C"}}}, {1, 1});
        // Catalogue text is read before the move so the final comparison covers the whole commit.
        const QString before = [this] { QFile f(catalogue()); f.open(QIODevice::ReadOnly); return QString::fromUtf8(f.readAll()); }();
        chooseCollection(Side::Right, 1);
        select(organizer().bookList(Side::Left), {1});
        organizer().MoveBooksClick(Side::Left, false);
        // An immutable file where the moved records would go.
        const QString blocked = library() + "/Collection2/Book2/bf.db";
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // chattr +i needs a file system and rights that support the immutable flag, so the test is
        // skipped when the command fails.
        if (QProcess::execute("chattr", {"+i", blocked}) != 0)
            QSKIP("this file system cannot make a file immutable");
        // Clears the flag on every exit, so cleanup can delete the scratch home.
        const auto release = qScopeGuard([blocked] { QProcess::execute("chattr", {"-i", blocked}); });
        BoxAnswers answers(QStringLiteral("MSG_BTN_NO"));
        organizer().ApplyButtonClick();
        // Both boxes are answered No: first the copy error, then the notice that the edits were
        // not applied.
        QCOMPARE(answers.texts(), QStringList({context().text("Messages", "Error"),
                                               context().text("Messages", "EditingNotApplied")}));
        // The working copy is reset to the library on disk, and the open table is still active.
        // The catalogue is unchanged, B's file is in place, no Commit.jnl journal is left behind,
        // and OK stays usable.
        QCOMPARE(names(organizer().bookList(Side::Left)), QStringList({"A", "B"}));
        QVERIFY(organizer().edits().work().isEmpty());
        QVERIFY(form().book().table()->isActive());
        const QString after = [this] { QFile f(catalogue()); f.open(QIODevice::ReadOnly); return QString::fromUtf8(f.readAll()); }();
        QCOMPARE(after, before);
        QVERIFY(QFile::exists(library() + "/Collection1/Book2/bf.db"));
        QVERIFY(!QFile::exists(library() + "/Commit.jnl"));
        QVERIFY(control<QPushButton>(organizer(), "OKButton")->isEnabled());
    }

    // After the sort question the book list still shows the collection the
    // user chose, and a rename goes to that collection's book.
    void renameAfterTheSortQuestionHitsTheChosenBook()
    {
        // Zeta is stored first, but with sorting on it is shown second, after Alpha.
        open({{"Zeta", {"Z1", "Z2"}}, {"Alpha", {"A1", "A2"}}}, {1, 1}, true);
        QCOMPARE(names(organizer().collectionList(Side::Left)), QStringList({"Alpha", "Zeta"}));
        chooseCollection(Side::Left, 1);  // Zeta, stored first
        select(organizer().collectionList(Side::Left), {1});
        {
            BoxAnswers answers(QStringLiteral("MSG_BTN_OK"));
            organizer().CollectionUpDownClick(Side::Left, false);  // Zeta is first in stored order
        }
        // After the question the list still shows Alpha, Zeta. The current row must point at Zeta,
        // and the book list must show Zeta's books.
        QCOMPARE(names(organizer().collectionList(Side::Left)), QStringList({"Alpha", "Zeta"}));
        const int zeta = organizer().collectionList(Side::Left)->currentRow();
        QCOMPARE(organizer().collectionList(Side::Left)->item(zeta)->text(), QStringLiteral("Zeta"));
        QCOMPARE(names(organizer().bookList(Side::Left)), QStringList({"Z1", "Z2"}));
        select(organizer().bookList(Side::Left), {1});
        organizer().askName = [](const QString &) { return std::optional<QString>("Renamed"); };
        organizer().RenameBookClick(Side::Left);
        // The rename of Z2 lands on Collection1's second book in Tmp.ini, and Alpha's A2 under
        // Collection2 is left alone.
        QCOMPARE(read(library() + "/Tmp.ini", "Collection1", "BookName2"), QStringLiteral("Renamed"));
        QCOMPARE(read(library() + "/Tmp.ini", "Collection2", "BookName2"), QStringLiteral("A2"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot as a test, with init and
// cleanup around each one.
QTEST_MAIN(TestOrganizerWindow)
#include "tst_organizer_window.moc"
