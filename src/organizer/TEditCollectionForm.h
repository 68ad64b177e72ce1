#pragma once

#include "organizer/OrganizerEdits.h"

#include <QDialog>
#include <QList>
#include <array>
#include <functional>
#include <optional>

class AppContext;
class LibraryWindows;
class OrganizerListBox;
class PictureButton;
class PictureHoverTracker;
class QCheckBox;
class QPushButton;

// The organizer: the library's collections and books side by side in two
// halves, to reorder, rename, delete and move between collections. Every
// edit goes into the working copy at once; Apply and OK put the edits into
// effect, Cancel throws them away.
class TEditCollectionForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 726;
    static constexpr int ClientHeight = 383;
    // Report numbers of the error offers.
    static constexpr int WorkingCopyReport = 22;
    static constexpr int MoveFolderReport = 31;
    static constexpr int MoveSubfoldersReport = 32;

    enum Side { Left, Right };

    // browserTabCollection: the collection of the bookshelf's active tab,
    // which the rebuilt bookshelf shows again after a commit.
    TEditCollectionForm(AppContext &context, LibraryWindows &windows, int browserTabCollection, QWidget *parent);

    // Makes the working copy and fills the lists; false (after the error
    // offer) when the working copy cannot be made.
    bool start();

    OrganizerEdits &edits() { return m_edits; }
    OrganizerListBox *collectionList(Side side) const { return side == Left ? CollectionListBoxLeft : CollectionListBoxRight; }
    OrganizerListBox *bookList(Side side) const { return side == Left ? BookListBoxLeft : BookListBoxRight; }
    PictureButton *button(int tag) const { return m_buttons[tag]; }

    // Handlers, by side where the window has one per side.
    void CollectionUpDownClick(Side side, bool up);
    void BookUpDownClick(Side side, bool up);
    void DeleteCollectionClick(Side side);
    void DeleteBookClick(Side side);
    void RenameCollectionClick(Side side);
    void RenameBookClick(Side side);
    void MoveBooksClick(Side from, bool all);
    void BooksDropped(Side onto);
    void CollectionListClick(Side side);
    void SortCollectionsCheckBoxClick();
    void SortBooksCheckBoxClick();
    void ApplyButtonClick();
    void OKButtonClick();
    void CancelButtonClick();
    // The list of deleted books (modal); a book brought back there is an
    // edit like the others.
    void DeletedBooksButtonClick();
    bool RestoreBook(const QString &entry, int collection);

    // For tests: the commit stops after this step, as if the program had
    // died there.
    void stopCommitAfter(int step) { m_stopCommitAfter = step; }

    // Which renaming dialog answer the next rename takes (tests set it; the
    // window asks the user).
    std::function<std::optional<QString>(const QString &current)> askName;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void localise();
    void fillCollectionLists();
    void fillBookList(Side side);
    void markChange();
    int selectedCollection(Side side) const;  // number, or 0
    // Committed; Kept: nothing was done and the edits wait (the library
    // would be left without books, or the typed record could not be saved);
    // Failed: the commit went wrong and the edits were thrown away.
    enum class CommitOutcome { Committed, Kept, Failed };
    CommitOutcome commit(bool withOk);
    CommitOutcome commitSteps(bool withOk, const QString &restingTitle);
    // Books the commit would delete: one question naming them, No by
    // default. True when the commit may go on.
    bool confirmDeletion();
    // The commit failed half-way: the edits are thrown away as a whole and
    // the user is told.
    void discardAfterFailure();
    void message(const char *key, int type, int buttons);
    // The one chosen row of a list to rename; none when no row is chosen, or
    // several (the user is told so, in the message severalChosen).
    std::optional<int> rowToRename(OrganizerListBox *list, const char *severalChosen);
    // The one entry an up or down move acts on: none when the list has too
    // few entries or nothing chosen; with several chosen the user hears why.
    std::optional<int> movableEntry(OrganizerListBox *list, const char *severalKey);
    // A list is moved by hand only unsorted: asks, then unticks the box (its
    // handler refills the lists). False when the user keeps the sorting.
    bool stopSorting(QCheckBox *box, const char *questionKey, void (TEditCollectionForm::*boxClick)());
    void guarded(const char *what, const std::function<void()> &handler);

    AppContext &m_context;
    LibraryWindows &m_windows;
    OrganizerEdits m_edits;
    int m_browserTabCollection;
    bool m_discardOnClose = true;
    int m_stopCommitAfter = 0;
    bool m_bookClosed = false;  // the commit closed the book and has not reopened it
    QList<CollectionItem> m_collections;
    QList<BookItem> m_books[2];
    int m_bookCollection[2] = {0, 0};  // the collection each book list shows

    OrganizerListBox *CollectionListBoxLeft = nullptr;
    OrganizerListBox *CollectionListBoxRight = nullptr;
    OrganizerListBox *BookListBoxLeft = nullptr;
    OrganizerListBox *BookListBoxRight = nullptr;
    QCheckBox *SortCollectionsCheckBox = nullptr;
    QCheckBox *SortBooksCheckBox = nullptr;
    QPushButton *ApplyButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *DeletedBooksButton = nullptr;
    std::array<PictureButton *, 20> m_buttons{};
    PictureHoverTracker *m_hover = nullptr;
};
