/*
 * Runs the library organizer dialog, which has two collection lists, each beside the book list of
 * its chosen collection. Moves, renames, deletions, sort settings and drags change a working copy
 * held in m_edits, not the library itself. start opens that copy and fills the lists. Every edit
 * calls markChange, changes m_edits, then refills the affected lists from it, which keeps
 * m_collections and m_books in step with the rows shown. Apply and OK run commit: it saves the
 * host's pending record, closes the open book, runs OrganizerCommit over the working copy, reopens
 * the current book and rebuilds the browser. A failure throws the whole working copy away, and
 * closing after uncommitted edits discards them as well.
 */
#include "organizer/TEditCollectionForm.h"

#include "bookshelf/LibraryWindows.h"
#include "context/AppContext.h"
#include "context/BookHost.h"
#include "help/ErrorOffer.h"
#include "library/LibraryCatalogue.h"
#include "library/LibraryLocation.h"
#include "library/OrganizerCommit.h"
#include "organizer/DeletionQuestion.h"
#include "organizer/OrganizerListBox.h"
#include "organizer/TDeletedBooksForm.h"
#include "organizer/TRenameForm.h"
#include "platform/AppError.h"
#include "platform/NativePath.h"
#include "platform/effects/PictureHoverTracker.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/skin/SkinMessageBox.h"
#include "platform/widgets/PictureButton.h"
#include "settings/AppearancePass.h"
#include "settings/Messages.h"
#include "settings/WindowOpacity.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Holds the object name, the Hints key for the tooltip and the icon file of one picture button.
struct ButtonSpec
{
    const char *name;
    const char *hint;
    const char *icon;
};

// By tag.
const ButtonSpec kButtons[20] = {
    {"CollectionLeftUpSpeedButton", "CollectionUp", "Up.png"},
    {"CollectionLeftDownSpeedButton", "CollectionDown", "Down.png"},
    {"DeleteCollectionLeftSpeedButton", "CollectionDelete", "Delete.png"},
    {"RenameCollectionLeftSpeedButton", "CollectionRename", "Rename.png"},
    {"BookLeftUpSpeedButton", "BookUp", "Up.png"},
    {"BookLeftDownSpeedButton", "BookDown", "Down.png"},
    {"DeleteBookLeftSpeedButton", "BookDelete", "Delete.png"},
    {"RenameBookLeftSpeedButton", "BookRename", "Rename.png"},
    {"BookRightUpSpeedButton", "BookUp", "Up.png"},
    {"BookRightDownSpeedButton", "BookDown", "Down.png"},
    {"DeleteBookRightSpeedButton", "BookDelete", "Delete.png"},
    {"RenameBookRightSpeedButton", "BookRename", "Rename.png"},
    {"CollectionRightUpSpeedButton", "CollectionUp", "Up.png"},
    {"CollectionRightDownSpeedButton", "CollectionDown", "Down.png"},
    {"DeleteCollectionRightSpeedButton", "CollectionDelete", "Delete.png"},
    {"RenameCollectionRightSpeedButton", "CollectionRename", "Rename.png"},
    {"BookLeftToRightSpeedButton", "BookLeftToRight", "MoveRight.png"},
    {"BookRightToLeftSpeedButton", "BookRightToLeft", "MoveLeft.png"},
    {"BookLeftToRightAllSpeedButton", "BookLeftToRightAll", "MoveAllRight.png"},
    {"BookRightToLeftAllSpeedButton", "BookRightToLeftAll", "MoveAllLeft.png"},
};

// Returns the opposite side; actions that pair the two lists use it.
TEditCollectionForm::Side other(TEditCollectionForm::Side side)
{
    return side == TEditCollectionForm::Left ? TEditCollectionForm::Right : TEditCollectionForm::Left;
}

// Makes the given row the only selected and current row and scrolls to it. An out-of-range row,
// such as -1 or any row of an empty list, leaves no row selected.
void selectRow(OrganizerListBox *list, int row)
{
    list->clearSelection();
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(row));
    }
}

} // namespace

// The working copy is set up over the library folder. askName is held as a callable, and by
// default it asks through TRenameForm with this dialog as parent.
TEditCollectionForm::TEditCollectionForm(AppContext &context, LibraryWindows &windows, int browserTabCollection,
                                         QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_context(context), m_windows(windows),
      m_edits(context.folders(), LibraryLocation::libraryFolder(context.folders()), context.folderCounters()),
      m_browserTabCollection(browserTabCollection)
{
    setObjectName(QStringLiteral("EditCollectionForm"));
    askName = [this](const QString &current) { return TRenameForm::ask(m_context, current, this); };
    createControls();
    localise();
}

void TEditCollectionForm::createControls()
{
    const QString icons = m_context.folders().iconsFolder();
    const QPixmap books(nativePath(icons + QStringLiteral("24x24\\Books.png")));
    const QPixmap book(nativePath(icons + QStringLiteral("24x24\\Book.png")));
    // Collection lists take no drops, while book lists do, and their drops arrive as booksDropped.
    CollectionListBoxLeft = new OrganizerListBox(books, false, this);
    CollectionListBoxLeft->setObjectName(QStringLiteral("CollectionListBoxLeft"));
    CollectionListBoxRight = new OrganizerListBox(books, false, this);
    CollectionListBoxRight->setObjectName(QStringLiteral("CollectionListBoxRight"));
    BookListBoxLeft = new OrganizerListBox(book, true, this);
    BookListBoxLeft->setObjectName(QStringLiteral("BookListBoxLeft"));
    BookListBoxRight = new OrganizerListBox(book, true, this);
    BookListBoxRight->setObjectName(QStringLiteral("BookListBoxRight"));

    m_hover = new PictureHoverTracker(this);
    m_hover->addBackground(this);
    // The tag is the index into both kButtons and m_buttons, and the on() connections below use
    // the same numbering.
    for (int tag = 0; tag < 20; ++tag) {
        auto *b = new PictureButton(tag, this);
        b->setObjectName(QString::fromLatin1(kButtons[tag].name));
        b->setFixedSize(32, 32);
        b->setIconSize(QSize(24, 24));
        const QString file = QString::fromLatin1(kButtons[tag].icon);
        // Each button registers with the tracker the 24- and 32-pixel versions of the same icon
        // file.
        m_hover->addButton(b, icons + QStringLiteral("24x24\\") + file, 24, icons + QStringLiteral("32x32\\") + file, 32);
        m_buttons[tag] = b;
    }
    m_hover->loadNormalPictures();

    // Puts four consecutive buttons, starting at firstTag, above a list. Tags 0, 4, 8 and 12 start
    // the four columns.
    const auto column = [this](OrganizerListBox *list, int firstTag) {
        auto *box = new QVBoxLayout;
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        for (int tag = firstTag; tag < firstTag + 4; ++tag)
            row->addWidget(m_buttons[tag]);
        row->addStretch(1);
        box->addLayout(row);
        box->addWidget(list, 1);
        return box;
    };
    auto *lists = new QHBoxLayout;
    lists->setSpacing(8);
    lists->addLayout(column(CollectionListBoxLeft, 0), 1);
    lists->addLayout(column(BookListBoxLeft, 4), 1);
    auto *moves = new QVBoxLayout;
    moves->addStretch(1);
    // The move buttons sit between the book lists in this order: left to right, all left to right,
    // right to left, all right to left.
    for (int tag : {16, 18, 17, 19})
        moves->addWidget(m_buttons[tag]);
    moves->addStretch(1);
    lists->addLayout(moves);
    lists->addLayout(column(BookListBoxRight, 8), 1);
    lists->addLayout(column(CollectionListBoxRight, 12), 1);

    SortCollectionsCheckBox = new QCheckBox(this);
    SortCollectionsCheckBox->setObjectName(QStringLiteral("SortCollectionsCheckBox"));
    SortBooksCheckBox = new QCheckBox(this);
    SortBooksCheckBox->setObjectName(QStringLiteral("SortBooksCheckBox"));
    ApplyButton = new QPushButton(this);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    DeletedBooksButton = new QPushButton(this);
    DeletedBooksButton->setObjectName(QStringLiteral("DeletedBooksButton"));
    // The sort boxes one above the other: longer captions (German) fit.
    auto *bottom = new QHBoxLayout;
    auto *sortBoxes = new QVBoxLayout;
    sortBoxes->setSpacing(2);
    sortBoxes->addWidget(SortCollectionsCheckBox);
    sortBoxes->addWidget(SortBooksCheckBox);
    bottom->addLayout(sortBoxes);
    bottom->addStretch(1);
    bottom->addWidget(DeletedBooksButton);
    bottom->addWidget(ApplyButton);
    bottom->addWidget(CancelButton);
    bottom->addWidget(OKButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
    setFixedSize(ClientWidth, ClientHeight);

    // Buttons and lists act through their handlers, each at its own edge.
    const auto on = [this](int tag, const char *what, std::function<void()> handler) {
        // Each handler runs through guarded, which hands it to ErrorDisplay::guard together with
        // its label.
        connect(m_buttons[tag], &QToolButton::clicked, this, [this, what, handler] { guarded(what, handler); });
    };
    on(0, "collection up", [this] { CollectionUpDownClick(Left, true); });
    on(1, "collection down", [this] { CollectionUpDownClick(Left, false); });
    on(2, "delete collections", [this] { DeleteCollectionClick(Left); });
    on(3, "rename collection", [this] { RenameCollectionClick(Left); });
    on(4, "book up", [this] { BookUpDownClick(Left, true); });
    on(5, "book down", [this] { BookUpDownClick(Left, false); });
    on(6, "delete books", [this] { DeleteBookClick(Left); });
    on(7, "rename book", [this] { RenameBookClick(Left); });
    on(8, "book up", [this] { BookUpDownClick(Right, true); });
    on(9, "book down", [this] { BookUpDownClick(Right, false); });
    on(10, "delete books", [this] { DeleteBookClick(Right); });
    on(11, "rename book", [this] { RenameBookClick(Right); });
    on(12, "collection up", [this] { CollectionUpDownClick(Right, true); });
    on(13, "collection down", [this] { CollectionUpDownClick(Right, false); });
    on(14, "delete collections", [this] { DeleteCollectionClick(Right); });
    on(15, "rename collection", [this] { RenameCollectionClick(Right); });
    // Tag 16 moves the chosen books out of the left list and tag 17 out of the right; tags 18 and
    // 19 move all of the books.
    on(16, "move books", [this] { MoveBooksClick(Left, false); });
    on(17, "move books", [this] { MoveBooksClick(Right, false); });
    on(18, "move all books", [this] { MoveBooksClick(Left, true); });
    on(19, "move all books", [this] { MoveBooksClick(Right, true); });
    // The book list follows the collection list however its choice moves
    // (mouse or keys).
    connect(CollectionListBoxLeft, &QListWidget::currentRowChanged, this,
            [this] { guarded("collection list", [this] { CollectionListClick(Left); }); });
    connect(CollectionListBoxRight, &QListWidget::currentRowChanged, this,
            [this] { guarded("collection list", [this] { CollectionListClick(Right); }); });
    // A drop reports only the list it landed on, and the books move from the other side.
    connect(BookListBoxLeft, &OrganizerListBox::booksDropped, this,
            [this] { guarded("drop books", [this] { BooksDropped(Left); }); });
    connect(BookListBoxRight, &OrganizerListBox::booksDropped, this,
            [this] { guarded("drop books", [this] { BooksDropped(Right); }); });
    connect(SortCollectionsCheckBox, &QCheckBox::clicked, this,
            [this] { guarded("sort collections", [this] { SortCollectionsCheckBoxClick(); }); });
    connect(DeletedBooksButton, &QPushButton::clicked, this,
            [this] { guarded("deleted books", [this] { DeletedBooksButtonClick(); }); });
    connect(SortBooksCheckBox, &QCheckBox::clicked, this,
            [this] { guarded("sort books", [this] { SortBooksCheckBoxClick(); }); });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { guarded("apply", [this] { ApplyButtonClick(); }); });
    connect(OKButton, &QPushButton::clicked, this, [this] { guarded("ok", [this] { OKButtonClick(); }); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { guarded("cancel", [this] { CancelButtonClick(); }); });
}

void TEditCollectionForm::localise()
{
    const LanguageFile language = m_context.language();
    const auto caption = [&language](const char *key) {
        return language.text(QStringLiteral("Captions"), QString::fromLatin1(key));
    };
    setWindowTitle(caption("EditCollectionForm"));
    SortCollectionsCheckBox->setText(caption("EditSortCollections"));
    SortBooksCheckBox->setText(caption("EditSortBooks"));
    ApplyButton->setText(caption("EditApplyButton"));
    CancelButton->setText(caption("EditCancelButton"));
    OKButton->setText(caption("EditOKButton"));
    DeletedBooksButton->setText(caption("EditDeletedBooksButton"));
    // Tooltips come from the Hints section, keyed by each button's hint.
    for (int tag = 0; tag < 20; ++tag)
        m_buttons[tag]->setToolTip(language.text(QStringLiteral("Hints"), QString::fromLatin1(kButtons[tag].hint)));
    AppearancePass::applyOpacity(WindowOpacity::fromSettings(m_context.folders().settingsFile()), {this});
}

void TEditCollectionForm::guarded(const char *what, const std::function<void()> &handler)
{
    ErrorDisplay::guard(what, handler);
}

// Opens the working copy. If that fails, an error report is offered and false is returned before
// any list is filled.
bool TEditCollectionForm::start()
{
    if (!m_edits.start()) {
        offerErrorReport(this, m_context.folders(), WorkingCopyReport);
        return false;
    }
    fillCollectionLists();
    // The boxes show the working copy's sort settings. setChecked does not emit clicked, so no
    // edit is marked.
    SortCollectionsCheckBox->setChecked(m_edits.sortedCollections());
    SortBooksCheckBox->setChecked(m_edits.sortedBooks());
    // Apply stays off until markChange turns it on.
    ApplyButton->setEnabled(false);
    if (m_context.flags().helpMode) {
        // The guided tour drives the organizer; the user's buttons wait.
        CancelButton->setEnabled(false);
        OKButton->setEnabled(false);
    }
    // Set here already, so a close right after start still goes through the discard check in
    // closeEvent.
    m_discardOnClose = true;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    return true;
}

void TEditCollectionForm::fillCollectionLists()
{
    m_collections = m_edits.collections();
    QStringList names;
    for (const CollectionItem &c : m_collections)
        names << c.name;
    {
        // Each book list is filled once below, not at every step of this.
        const QSignalBlocker left(CollectionListBoxLeft);
        const QSignalBlocker right(CollectionListBoxRight);
        for (Side side : {Left, Right}) {
            collectionList(side)->setNames(names);
            // Both lists start on the first collection. With no collections nothing is selected
            // and the book lists come out empty.
            selectRow(collectionList(side), 0);
        }
    }
    fillBookList(Left);
    fillBookList(Right);
}

void TEditCollectionForm::fillBookList(Side side)
{
    const int collection = selectedCollection(side);
    // Records which collection this book list shows, so later edits use that number even if the
    // collection list's choice moves. 0 means none and gives an empty list.
    m_bookCollection[side] = collection;
    m_books[side] = collection > 0 ? m_edits.books(collection) : QList<BookItem>();
    QStringList names;
    for (const BookItem &b : m_books[side])
        names << b.name;
    bookList(side)->setNames(names);
}

int TEditCollectionForm::selectedCollection(Side side) const
{
    // The entry the user last clicked or moved to. A mouse click makes it
    // current before it changes the selection, so the selection would still
    // name the collection chosen before.
    const OrganizerListBox *list = collectionList(side);
    const QList<int> rows = list->selectedRows();
    const int row = list->currentRow() >= 0 ? list->currentRow() : (rows.isEmpty() ? -1 : rows.first());
    // 0 stands for no collection.
    return row >= 0 && row < m_collections.size() ? m_collections[row].number : 0;
}

void TEditCollectionForm::markChange()
{
    // Closing without a commit throws this edit away with its folders.
    m_discardOnClose = true;
    // In help mode the buttons stay as start set them.
    if (m_context.flags().helpMode)
        return;
    ApplyButton->setEnabled(true);
    CancelButton->setEnabled(true);
}

void TEditCollectionForm::message(const char *key, int type, int buttons)
{
    // type is converted to SkinMessageBox::Type, and key is looked up in the message texts.
    SkinMessageBox::show(this, SkinMessageBox::Type(type), Messages::text(m_context.folders(), QString::fromLatin1(key)),
                         buttons);
}

void TEditCollectionForm::CollectionListClick(Side side)
{
    fillBookList(side);
}

void TEditCollectionForm::SortCollectionsCheckBoxClick()
{
    markChange();
    m_edits.setSortedCollections(SortCollectionsCheckBox->isChecked());
    // Sorting can reorder the collections, so both lists are refilled and go back to their first
    // row.
    fillCollectionLists();
}

void TEditCollectionForm::SortBooksCheckBoxClick()
{
    markChange();
    m_edits.setSortedBooks(SortBooksCheckBox->isChecked());
    // Both sides are refilled, since either may show a collection whose order changed.
    fillBookList(Left);
    fillBookList(Right);
}

// A move needs at least two entries and exactly one chosen. Several chosen show the error under
// severalKey; none chosen does nothing. Otherwise the chosen row is returned.
std::optional<int> TEditCollectionForm::movableEntry(OrganizerListBox *list, const char *severalKey)
{
    if (list->count() <= 1)
        return std::nullopt;
    const QList<int> rows = list->selectedRows();
    if (rows.size() > 1) {
        message(severalKey, SkinMessageBox::Error, SkinMessageBox::Yes);
        return std::nullopt;
    }
    return rows.isEmpty() ? std::nullopt : std::optional<int>(rows.first());
}

// A move by hand needs the sort box off. If it is on, the user is asked; on yes the box is
// unchecked and its click handler runs, which stores the unsorted setting and refills the lists,
// so rows seen before may have moved. A no returns false and nothing changes.
bool TEditCollectionForm::stopSorting(QCheckBox *box, const char *questionKey, void (TEditCollectionForm::*boxClick)())
{
    if (!box->isChecked())
        return true;
    if (!Messages::askWarning(this, m_context.folders(), QString::fromLatin1(questionKey)))
        return false;
    box->setChecked(false);
    (this->*boxClick)();
    return true;
}

void TEditCollectionForm::CollectionUpDownClick(Side side, bool up)
{
    const std::optional<int> row = movableEntry(collectionList(side), "ErrorChangeCollectionPos");
    if (!row)
        return;
    // Both collection numbers are taken before stopSorting, whose refill may reorder the rows and
    // reset the choice.
    const int number = m_collections[*row].number;
    const int otherNumber = selectedCollection(other(side));
    if (!stopSorting(SortCollectionsCheckBox, "SortCollectionsQuestion", &TEditCollectionForm::SortCollectionsCheckBoxClick))
        return;
    // The row is found again by number in the possibly refilled m_collections. For example,
    // collection 7 at row 2 while sorted may be at row 4 once unsorted.
    int position = -1;
    for (int i = 0; i < m_collections.size(); ++i)
        if (m_collections[i].number == number)
            position = i;
    markChange();
    m_edits.moveCollection(position, up);
    m_collections = m_edits.collections();
    QStringList names;
    for (const CollectionItem &c : m_collections)
        names << c.name;
    const QSignalBlocker left(CollectionListBoxLeft);
    const QSignalBlocker right(CollectionListBoxRight);
    // Each side gets back the collection it showed: the moved one on the clicked side, and its own
    // earlier choice on the other side.
    for (Side s : {Left, Right}) {
        const int keep = s == side ? number : otherNumber;
        collectionList(s)->setNames(names);
        for (int i = 0; i < m_collections.size(); ++i)
            if (m_collections[i].number == keep)
                selectRow(collectionList(s), i);
    }
    fillBookList(Left);
    fillBookList(Right);
}

void TEditCollectionForm::BookUpDownClick(Side side, bool up)
{
    OrganizerListBox *list = bookList(side);
    const std::optional<int> row = movableEntry(list, "ErrorChangeBookPos");
    if (!row)
        return;
    // The collection and the book number are read before stopSorting refills the book lists.
    const int collection = m_bookCollection[side];
    const int number = m_books[side][*row].number;
    if (!stopSorting(SortBooksCheckBox, "SortBooksQuestion", &TEditCollectionForm::SortBooksCheckBoxClick))
        return;
    int position = -1;
    for (int i = 0; i < m_books[side].size(); ++i)
        if (m_books[side][i].number == number)
            position = i;
    markChange();
    m_edits.moveBook(collection, position, up);
    // Only lists showing the same collection change: the clicked side always, and the other side
    // only if it shows that collection too.
    for (Side s : {Left, Right}) {
        if (s != side && m_bookCollection[s] != collection)
            continue;
        fillBookList(s);
    }
    // The moved book is chosen again at its new row.
    for (int i = 0; i < m_books[side].size(); ++i)
        if (m_books[side][i].number == number)
            selectRow(list, i);
}

void TEditCollectionForm::DeleteCollectionClick(Side side)
{
    OrganizerListBox *list = collectionList(side);
    if (list->count() == 0)
        return;
    QList<int> numbers;
    // Every chosen collection is deleted in one step. Confirmation waits for commit, through
    // confirmDeletion.
    for (int row : list->selectedRows())
        numbers << m_collections[row].number;
    if (numbers.isEmpty())
        return;
    markChange();
    m_edits.deleteCollections(numbers);
    fillCollectionLists();
}

void TEditCollectionForm::DeleteBookClick(Side side)
{
    OrganizerListBox *list = bookList(side);
    if (list->count() == 0)
        return;
    // Books are deleted only while each collection list has at most one collection chosen.
    if (CollectionListBoxLeft->selectedRows().size() > 1 || CollectionListBoxRight->selectedRows().size() > 1) {
        message("ErrorMultiplyCollectionsChoice", SkinMessageBox::Error, SkinMessageBox::Yes);
        return;
    }
    const QList<int> rows = list->selectedRows();
    if (rows.isEmpty())
        return;
    QList<int> numbers;
    for (int row : rows)
        numbers << m_books[side][row].number;
    const int collection = m_bookCollection[side];
    markChange();
    m_edits.deleteBooks(collection, numbers);
    fillBookList(side);
    // After one book is deleted the choice stays at the same row, or moves to the last row if the
    // last book went. For example, deleting row 4 of 5 selects row 3 of the remaining 4.
    if (rows.size() == 1)
        selectRow(list, std::min(rows.first(), list->count() - 1));
    // The other side shows the same collection's books, so it is refilled as well.
    if (m_bookCollection[other(side)] == collection)
        fillBookList(other(side));
}

// Returns the single chosen row. Several chosen show the error under severalChosen, and none
// chosen gives nothing.
std::optional<int> TEditCollectionForm::rowToRename(OrganizerListBox *list, const char *severalChosen)
{
    const QList<int> rows = list->selectedRows();
    if (rows.size() > 1) {
        message(severalChosen, SkinMessageBox::Error, SkinMessageBox::Yes);
        return std::nullopt;
    }
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

void TEditCollectionForm::RenameCollectionClick(Side side)
{
    const std::optional<int> row = rowToRename(collectionList(side), "ErrorRenameCollection");
    if (!row)
        return;
    // No name back from askName means the rename was cancelled, and nothing changes.
    const std::optional<QString> name = askName(m_collections[*row].name);
    if (!name)
        return;
    markChange();
    m_edits.renameCollection(m_collections[*row].number, *name);
    // setNames clears the current rows, so both are saved here and restored below.
    const int leftRow = CollectionListBoxLeft->currentRow();
    const int rightRow = CollectionListBoxRight->currentRow();
    m_collections = m_edits.collections();
    QStringList names;
    for (const CollectionItem &c : m_collections)
        names << c.name;
    // The same collections stay chosen: the book lists need no refill.
    const QSignalBlocker left(CollectionListBoxLeft);
    const QSignalBlocker right(CollectionListBoxRight);
    CollectionListBoxLeft->setNames(names);
    CollectionListBoxRight->setNames(names);
    selectRow(CollectionListBoxLeft, leftRow);
    selectRow(CollectionListBoxRight, rightRow);
}

void TEditCollectionForm::RenameBookClick(Side side)
{
    const std::optional<int> row = rowToRename(bookList(side), "ErrorRenameBook");
    if (!row)
        return;
    // The book is copied before the dialog opens, so its number stays at hand after the lists are
    // refilled.
    const BookItem book = m_books[side][*row];
    const std::optional<QString> name = askName(book.name);
    if (!name)
        return;
    markChange();
    m_edits.renameBook(m_bookCollection[side], book.number, *name);
    // Both book lists are refilled, since either of them may show this collection.
    fillBookList(Left);
    fillBookList(Right);
}

void TEditCollectionForm::MoveBooksClick(Side from, bool all)
{
    OrganizerListBox *source = bookList(from);
    if (source->count() == 0)
        return;
    // The current rows stand for the same collection in both lists, because both lists hold the
    // same names in the same order.
    if (CollectionListBoxLeft->currentRow() == CollectionListBoxRight->currentRow()) {
        message("ErrorEqualCollections", SkinMessageBox::Warning, SkinMessageBox::OK);
        return;
    }
    QList<int> numbers;
    // Books are gathered by number in list order; with all set, the selection is ignored.
    for (int row = 0; row < m_books[from].size(); ++row)
        if (all || source->item(row)->isSelected())
            numbers << m_books[from][row].number;
    if (numbers.isEmpty())
        return;
    markChange();
    const OrganizerEdits::MoveOutcome outcome =
        m_edits.moveBooks(m_bookCollection[from], m_bookCollection[other(from)], numbers);
    fillBookList(Left);
    fillBookList(Right);
    if (outcome.failure != OrganizerEdits::MoveOutcome::Failure::None) {
        // A book whose new folder cannot be made stays where it was; with OK
        // the report goes and the organizer closes, throwing its edits away.
        const int report = outcome.failure == OrganizerEdits::MoveOutcome::Failure::Folder ? MoveFolderReport
                                                                                           : MoveSubfoldersReport;
        if (offerErrorReport(this, m_context.folders(), report)) {
            // With this set, closeEvent throws the working copy away.
            m_discardOnClose = true;
            close();
        }
    }
}

void TEditCollectionForm::BooksDropped(Side onto)
{
    // A drop moves the books chosen in the other list, which is the drag's source, just as the
    // single move button would.
    MoveBooksClick(other(onto), false);
}

void TEditCollectionForm::ApplyButtonClick()
{
    // The outcome is not needed here, since commit sets the buttons itself.
    commit(false);
}

void TEditCollectionForm::OKButtonClick()
{
    // Edits that could not be committed yet stay open for the user to
    // mend, rather than being thrown away by the closing.
    if (ApplyButton->isEnabled() && commit(true) == CommitOutcome::Kept)
        return;
    // OK closes when there is no uncommitted edit, and also after a commit that went through or
    // failed.
    close();
}

void TEditCollectionForm::CancelButtonClick()
{
    // Closing after Cancel discards every uncommitted edit.
    m_discardOnClose = true;
    close();
}

bool TEditCollectionForm::confirmDeletion()
{
    const QString text = DeletionQuestion::text(m_context.language(), m_edits.deletionSummary());
    // No is the default button, so pressing Enter keeps the books.
    return SkinMessageBox::show(this, SkinMessageBox::Warning, text, SkinMessageBox::Yes | SkinMessageBox::No,
                                SkinMessageBox::No)
           == SkinMessageBox::ResultYes;
}

void TEditCollectionForm::DeletedBooksButtonClick()
{
    if (m_context.flags().helpMode) {
        Messages::helpModeNotice(this, m_context.folders());
        return;
    }
    // The trash dialog is modal and works on this form's working copy.
    TDeletedBooksForm form(m_context, *this);
    form.exec();
}

bool TEditCollectionForm::RestoreBook(const QString &entry, int collection)
{
    // Returns true when the book left the trash. In help mode nothing changes and false is
    // returned.
    if (m_context.flags().helpMode)
        return false;
    markChange();
    const OrganizerEdits::MoveOutcome::Failure failure = m_edits.restoreBook(entry, collection);
    fillBookList(Left);
    fillBookList(Right);
    if (failure == OrganizerEdits::MoveOutcome::Failure::None)
        return true;
    // The book stays in the trash; the user may send a report.
    offerErrorReport(this, m_context.folders(),
                     failure == OrganizerEdits::MoveOutcome::Failure::Subfolders ? MoveSubfoldersReport : MoveFolderReport);
    return false;
}

void TEditCollectionForm::discardAfterFailure()
{
    // discard reports whether a working copy can still be used after it.
    const bool usable = m_edits.discard();
    message("EditingNotApplied", SkinMessageBox::Warning, SkinMessageBox::OK);
    if (!usable) {
        // Without a working copy there is nothing left to edit.
        m_discardOnClose = false;
        close();
        return;
    }
    // The lists show the working copy as it is after the discard.
    fillCollectionLists();
}

// Shows the applying title while commitSteps runs. An AppError thrown anywhere in it is shown, the
// book is reopened if this run had closed it, all edits are discarded and the form is left with OK
// and Cancel on.
TEditCollectionForm::CommitOutcome TEditCollectionForm::commit(bool withOk)
{
    const LanguageFile language = m_context.language();
    const QString restingTitle = language.text(QStringLiteral("Captions"), QStringLiteral("EditCollectionForm"));
    setWindowTitle(language.text(QStringLiteral("Captions"), QStringLiteral("EditCollectionFormApply")));
    // m_bookClosed is true only between the closing and the reopening of the book in commitSteps,
    // so the catch reopens the book only when it is closed.
    m_bookClosed = false;
    try {
        return commitSteps(withOk, restingTitle);
    } catch (const AppError &error) {
        // Whatever failed, the book comes back and the edits go as a whole.
        ErrorDisplay::show(error);
        if (BookHost *host = m_context.bookHost(); host && m_bookClosed && !host->OpenBook())
            offerErrorReport(this, m_context.folders(), withOk ? 25 : 29);
        discardAfterFailure();
        setWindowTitle(restingTitle);
        ApplyButton->setEnabled(false);
        OKButton->setEnabled(true);
        CancelButton->setEnabled(true);
        return CommitOutcome::Failed;
    }
}

TEditCollectionForm::CommitOutcome TEditCollectionForm::commitSteps(bool withOk, const QString &restingTitle)
{
    // Returns to the editing state after a failure. With OK, the OK and Cancel buttons are left as
    // they were.
    const auto backToEditing = [this, withOk, restingTitle] {
        setWindowTitle(restingTitle);
        ApplyButton->setEnabled(false);
        if (!withOk) {
            OKButton->setEnabled(true);
            CancelButton->setEnabled(true);
        }
    };
    // Deleting every collection is refused like deleting every book: a
    // library that has books is never left without one.
    if (m_edits.leavesLibraryWithoutBooks()) {
        message("AllCollectionsIsEmpty", SkinMessageBox::Error, SkinMessageBox::Yes);
        setWindowTitle(restingTitle);
        return CommitOutcome::Kept;
    }
    // Deleted books are confirmed first; a No keeps every edit for the user to change.
    if (!m_edits.work().deletedBooks.isEmpty() && !confirmDeletion()) {
        setWindowTitle(restingTitle);
        return CommitOutcome::Kept;
    }
    // During an Apply the buttons stay off until it ends; with OK the form closes afterwards.
    if (!withOk) {
        OKButton->setEnabled(false);
        ApplyButton->setEnabled(false);
        CancelButton->setEnabled(false);
    }
    BookHost &host = *m_context.bookHost();
    // Read before the commit, for the browser rebuild below.
    const bool openBookDeleted = m_edits.openBookDeleted();
    // The new catalogue names a book that exists as the current one.
    m_edits.settleCurrentBook();
    // A pending record that cannot be saved stops the commit before anything is closed, and the
    // edits stay.
    if (!host.savePendingRecord()) {
        setWindowTitle(restingTitle);
        ApplyButton->setEnabled(true);
        OKButton->setEnabled(true);
        CancelButton->setEnabled(true);
        return CommitOutcome::Kept;
    }
    if (!host.CloseBook()) {
        offerErrorReport(this, m_context.folders(), withOk ? 23 : 27);
        discardAfterFailure();
        backToEditing();
        return CommitOutcome::Failed;
    }
    m_bookClosed = true;
    OrganizerCommit run(m_context.folders(), m_edits.libraryFolder());
    // A nonzero m_stopCommitAfter is passed on as the step after which the commit run stops.
    if (m_stopCommitAfter)
        run.stopAfter(OrganizerCommit::Step(m_stopCommitAfter));
    const OrganizerCommit::Result result = run.run(m_edits.work());
    if (result != OrganizerCommit::Result::Done) {
        offerErrorReport(this, m_context.folders(), withOk ? 24 : 28);
        if (!host.OpenBook())
            offerErrorReport(this, m_context.folders(), withOk ? 25 : 29);
        discardAfterFailure();
        backToEditing();
        return CommitOutcome::Failed;
    }
    // The library now holds the edits, so closing has nothing left to discard.
    m_edits.committed();
    m_discardOnClose = false;

    // The book that is current now: the catalogue's, or the placeholder.
    const LibraryCatalogue catalogue(m_edits.cataloguePath(), m_context.folders().data);
    CurrentBook book;
    // With no collections left, the placeholder book becomes current and book editing is turned
    // off below.
    if (catalogue.collectionCount() > 0) {
        book.ref = catalogue.recordedCurrentBook();
        const CatalogueBook entry = catalogue.book(book.ref);
        book.names = entry.names;
        book.folder = entry.folder;
    } else {
        book.folder = m_context.folders().placeholderBookFolder();
        book.placeholder = true;
    }
    m_context.setCurrentBook(book);
    // Cleared before reopening, so an AppError from here on does not try to reopen the book again.
    m_bookClosed = false;
    if (!host.OpenBook()) {
        offerErrorReport(this, m_context.folders(), withOk ? 26 : 30);
        // If the book cannot be reopened after a commit, the application exits with code 1.
        QCoreApplication::exit(1);
        return CommitOutcome::Failed;
    }
    host.showBookNames(book.names);
    host.setBookEditingEnabled(!book.placeholder);
    BrowserOpening opening;
    // Tells the browser rebuild that it follows a commit, whether OK made it, whether the open
    // book was deleted, and which collection the browser tab showed.
    opening.afterOrganizerCommit = true;
    opening.committedWithOk = withOk;
    opening.openBookDeleted = openBookDeleted;
    opening.organizerTabCollection = m_browserTabCollection;
    m_windows.rebuildBrowser(opening);
    setWindowTitle(restingTitle);
    // After Apply the form stays open on the committed state, refilled and brought to the front.
    if (!withOk) {
        OKButton->setEnabled(true);
        ApplyButton->setEnabled(false);
        CancelButton->setEnabled(false);
        fillCollectionLists();
        raise();
        activateWindow();
    }
    return CommitOutcome::Committed;
}

void TEditCollectionForm::reject()
{
    // Escape goes through close as well, so closeEvent handles the help-mode question and the
    // discard.
    close();
}

void TEditCollectionForm::closeEvent(QCloseEvent *event)
{
    // In help mode, a close the tour did not make asks first and, if confirmed, ends help mode.
    if (m_context.flags().helpMode && !m_context.flags().tourAction) {
        if (!Messages::ask(this, m_context.folders(), QStringLiteral("HelpModeCloseForm"))) {
            event->ignore();
            return;
        }
        Q_EMIT m_windows.endHelpModeRequested();
    }
    // Only edits need throwing away: with none, closing touches no file.
    if (m_discardOnClose && (m_edits.isModified() || !m_edits.work().isEmpty()))
        ErrorDisplay::guard("organizer: discard", [this] { m_edits.discard(); });
    // Every close that goes through leaves the result Rejected, including one after a commit.
    setResult(QDialog::Rejected);
    event->accept();
}
