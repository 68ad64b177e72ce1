#pragma once

#include "library/CatalogueTypes.h"
#include "library/FolderRunCounters.h"
#include "library/FolderWork.h"
#include "library/LibraryTrash.h"
#include "settings/AppFolders.h"

#include <QList>
#include <QString>

// A collection and a book as the organizer lists them.
struct CollectionItem
{
    int number = 0;
    int id = 0;
    QString name;
    QString dir;
};

struct BookItem
{
    int number = 0;
    int id = 0;
    bool isBackUp = false;
    QString name;
    QString bookDir;
};

// The organizer's edits of a library: each goes at once into the working
// copy "Tmp.ini" beside the catalogue, and the folder work it implies is
// collected for the commit once the working copy holds the edit. The catalogue itself is not touched here.
// The working copy's "CurCollectionNum" and "CurBookNum" follow the book
// that is open in the main window through every renumbering, until it is
// deleted.
class OrganizerEdits
{
public:
    // libraryFolder: the data folder + the library's path, ending with a
    // backslash.
    OrganizerEdits(const AppFolders &folders, const QString &libraryFolder, FolderRunCounters &counters);

    // Copies the catalogue over the working copy; false when that fails.
    bool start();
    QString workingCopyPath() const { return m_library + QStringLiteral("Tmp.ini"); }
    QString cataloguePath() const { return m_library + QStringLiteral("LibTune.ini"); }
    QString libraryFolder() const { return m_library; }

    QList<CollectionItem> collections() const;
    QList<BookItem> books(int collection) const;
    bool sortedCollections() const;
    bool sortedBooks() const;
    BookRef currentBook() const;

    void setSortedCollections(bool sorted);
    void setSortedBooks(bool sorted);
    // Exchanges the entry at the display position (from 0) with its
    // neighbour, in stored order; false at either end.
    bool moveCollection(int position, bool up);
    bool moveBook(int collection, int position, bool up);
    // Names are stored as given, on one line.
    void renameCollection(int number, const QString &name);
    void renameBook(int collection, int number, const QString &name);
    // By number as the entries have them now; the numbers of the rest change
    // only once all are gone.
    void deleteCollections(const QList<int> &numbers);
    void deleteBooks(int collection, const QList<int> &numbers);

    struct MoveOutcome
    {
        enum class Failure { None, Folder, Subfolders };
        int moved = 0;
        Failure failure = Failure::None;
    };
    // Moves the books (by number, in the given order) to the end of the
    // target collection, each with a new identifier and a new folder. When a
    // folder cannot be made, that book's entry in the target is undone and
    // the moves stop there; the books moved before it stay moved.
    MoveOutcome moveBooks(int from, int to, const QList<int> &numbers);

    // The library's deleted books that can come back, newest first, without
    // those already brought back in these edits.
    QList<TrashedBook> trashedBooks() const;
    // Brings a deleted book back to the end of the collection: a new entry
    // with a new identifier and a folder made for it, as for a moved book;
    // the commit moves the book's folder out of the trash into it.
    MoveOutcome::Failure restoreBook(const QString &entry, int to);

    // What the commit would delete, read from the books' files without
    // writing them; a book that cannot be read counts as unreadable.
    struct DeletionSummary
    {
        int books = 0;
        qint64 records = 0;
        int unreadable = 0;
    };
    DeletionSummary deletionSummary() const;

    // The edits would leave a library that has a book without any.
    bool leavesLibraryWithoutBooks() const;

    // Before a commit: when the open book was deleted or its entry is gone,
    // the working copy names the replacement book as current, so the new
    // catalogue never names a book that is not there.
    void settleCurrentBook();

    const FolderWork &work() const { return m_work; }
    bool isModified() const { return m_modified; }
    bool openBookDeleted() const { return m_openBookDeleted; }

    // The edits are thrown away: the working copy is the catalogue again and
    // the folders made for moves are removed (or queued). False when the
    // working copy could not be made again (it is then deleted, and the
    // organizer must close).
    bool discard();
    // The edits are in the catalogue now: nothing is owed any more.
    void committed();

private:
    void changed() { m_modified = true; }
    LibraryTrash trash() const;

    AppFolders m_folders;
    QString m_library;
    FolderRunCounters &m_counters;
    FolderWork m_work;
    bool m_modified = false;
    bool m_openBookDeleted = false;
};
