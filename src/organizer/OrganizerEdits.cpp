/*
 * Keeps the organizer's edits in a working copy of the catalogue. start copies the catalogue over
 * it, and each edit opens the working copy as a Profile, changes it and flushes it. The folder
 * work an edit implies is gathered locally and joins m_work only after the flush returns.
 * Deletions renumber entries by display position, and the current-book keys are rewritten to
 * follow the open book until m_openBookDeleted marks it gone. discard and committed end a session,
 * while settleCurrentBook and deletionSummary serve the commit.
 */
#include "organizer/OrganizerEdits.h"

#include "bookshelf/LibraryCreation.h"
#include "library/BookFolders.h"
#include "library/CatalogueKeys.h"
#include "library/CatalogueRules.h"
#include "library/DataPath.h"
#include "library/LibraryTrash.h"
#include "library/RecordCount.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "settings/Profile.h"

#include <QFile>

#include <algorithm>

namespace K = CatalogueKeys;

namespace {

// Clamped at 0, so a negative or missing count reads as an empty catalogue and the loops that use
// it run no times.
int storedCount(const Profile &file)
{
    return std::max(0, file.readInteger(K::collections(), K::count(), 0));
}

int storedBooksCount(const Profile &file, int collection)
{
    return std::max(0, file.readInteger(K::collectionSection(collection), K::booksCount(), 0));
}

// The list comes in display order, so a list index is a display position while number is the key
// suffix stored in the file; a missing id reads as 0.
QList<CollectionItem> readCollections(Profile &file)
{
    QList<CollectionItem> items;
    for (const CatalogueEntry &entry : CatalogueRules::collectionsInDisplayOrder(file))
        items.append({entry.number, file.readInteger(K::collections(), K::collectionId(entry.number), 0), entry.name,
                      file.readString(K::collectionSection(entry.number), K::dir(), QString())});
    return items;
}

// As for collections, the index is the display position and number is the stored book number.
QList<BookItem> readBooks(Profile &file, int collection)
{
    const QString section = K::collectionSection(collection);
    QList<BookItem> items;
    for (const CatalogueEntry &entry : CatalogueRules::booksInDisplayOrder(file, collection))
        items.append({entry.number, file.readInteger(section, K::bookId(entry.number), 0),
                      file.readBool(section, K::isBackUp(entry.number), false), entry.name,
                      file.readString(section, K::bookDir(entry.number), QString())});
    return items;
}

// Copies one collection's section under another name, key by key: only keys
// that are there, so an empty collection gains no phantom book.
void copyCollectionSection(Profile &file, const QString &from, const QString &to)
{
    // Values are copied as strings whatever their type, and only when present, so a key that was
    // absent stays absent under the new name.
    for (const QString &key : {K::dir(), K::name(), K::booksCount()})
        if (file.valueExists(from, key))
            file.writeString(to, key, file.readString(from, key));
    const int books = std::max(0, file.readInteger(from, K::booksCount(), 0));
    for (int m = 1; m <= books; ++m)
        for (const QString &key : {K::bookDir(m), K::bookName(m), K::bookId(m), K::isBackUp(m), K::booksOrder(m)})
            if (file.valueExists(from, key))
                file.writeString(to, key, file.readString(from, key));
    // Erasing the source leaves no stale section behind. Example: with collections 1 and 3 left,
    // they go to TmpCollection1 and TmpCollection2 and come back as Collection1 and Collection2,
    // so no Collection3 remains.
    file.eraseSection(from);
}

} // namespace

// The counters are held by reference, so the object passed in must outlive this one.
OrganizerEdits::OrganizerEdits(const AppFolders &folders, const QString &libraryFolder, FolderRunCounters &counters)
    : m_folders(folders), m_library(libraryFolder), m_counters(counters)
{
}

// The owed work and flags are reset before the copy. An empty library folder fails without
// touching any file.
bool OrganizerEdits::start()
{
    m_work.clear();
    m_modified = m_openBookDeleted = false;
    return !m_library.isEmpty() && FileOps::copyFile(nativePath(cataloguePath()), nativePath(workingCopyPath()));
}

// Each reader opens the working copy afresh, so it sees the last flushed edit.
QList<CollectionItem> OrganizerEdits::collections() const
{
    Profile file(workingCopyPath());
    return readCollections(file);
}

QList<BookItem> OrganizerEdits::books(int collection) const
{
    Profile file(workingCopyPath());
    return readBooks(file, collection);
}

// A missing key reads as sorted.
bool OrganizerEdits::sortedCollections() const
{
    return Profile(workingCopyPath()).readBool(K::collections(), K::sortedCollections(), true);
}

bool OrganizerEdits::sortedBooks() const
{
    return Profile(workingCopyPath()).readBool(K::collections(), K::sortedBooks(), true);
}

BookRef OrganizerEdits::currentBook() const
{
    return CatalogueRules::recordedCurrentBook(Profile(workingCopyPath()));
}

// The session is marked modified before the write, so it counts as modified even if the write then
// fails.
void OrganizerEdits::setSortedCollections(bool sorted)
{
    changed();
    Profile file(workingCopyPath());
    file.writeBool(K::collections(), K::sortedCollections(), sorted);
    file.flush();
}

void OrganizerEdits::setSortedBooks(bool sorted)
{
    changed();
    Profile file(workingCopyPath());
    file.writeBool(K::collections(), K::sortedBooks(), sorted);
    file.flush();
}

// Example: position 2 with up gives other 1; after the swap every CollectionsOrder key from 1 to
// size is rewritten. Position 0 with up gives -1 and returns false without marking anything
// modified.
bool OrganizerEdits::moveCollection(int position, bool up)
{
    Profile file(workingCopyPath());
    QList<CollectionItem> items = readCollections(file);
    const int other = up ? position - 1 : position + 1;
    if (position < 0 || position >= items.size() || other < 0 || other >= items.size())
        return false;
    changed();
    items.swapItemsAt(position, other);
    for (int p = 1; p <= items.size(); ++p)
        file.writeInteger(K::collections(), K::collectionsOrder(p), items[p - 1].number);
    file.flush();
    return true;
}

// The same exchange within one collection's section, rewriting all of its BooksOrder keys.
bool OrganizerEdits::moveBook(int collection, int position, bool up)
{
    Profile file(workingCopyPath());
    QList<BookItem> items = readBooks(file, collection);
    const int other = up ? position - 1 : position + 1;
    if (position < 0 || position >= items.size() || other < 0 || other >= items.size())
        return false;
    changed();
    items.swapItemsAt(position, other);
    const QString section = K::collectionSection(collection);
    for (int p = 1; p <= items.size(); ++p)
        file.writeInteger(section, K::booksOrder(p), items[p - 1].number);
    file.flush();
    return true;
}

// The number is the stored collection number, not a display position.
void OrganizerEdits::renameCollection(int number, const QString &name)
{
    changed();
    Profile file(workingCopyPath());
    file.writeString(K::collectionSection(number), K::name(), LibraryCreation::oneLineName(name));
    file.flush();
}

void OrganizerEdits::renameBook(int collection, int number, const QString &name)
{
    changed();
    Profile file(workingCopyPath());
    file.writeString(K::collectionSection(collection), K::bookName(number), LibraryCreation::oneLineName(name));
    file.flush();
}

// Numbers that match no collection are skipped. An empty catalogue returns before the session is
// marked modified.
void OrganizerEdits::deleteCollections(const QList<int> &numbers)
{
    Profile file(workingCopyPath());
    QList<CollectionItem> items = readCollections(file);
    if (items.isEmpty())
        return;
    changed();
    const BookRef current = CatalogueRules::recordedCurrentBook(file);
    // The collection holding the open book, while it is still there.
    int openCollection = m_openBookDeleted ? 0 : current.collection;
    // Once the open book is known to be deleted, no collection is followed any more; 0 matches no
    // collection, since numbering starts at 1.
    bool openDeleted = m_openBookDeleted;
    // What this edit owes the disk joins the rest only once the working copy
    // holds the edit.
    FolderWork owed;
    for (int number : numbers) {
        const auto it = std::find_if(items.begin(), items.end(),
                                     [number](const CollectionItem &c) { return c.number == number; });
        if (it == items.end())
            continue;
        if (!it->dir.isEmpty())
            owed.collectionFolders << it->dir;
        // Every book with a folder in a deleted collection is owed for deletion, together with its
        // name, its collection's name and its backup flag.
        for (const BookItem &book : readBooks(file, it->number))
            if (!book.bookDir.isEmpty())
                owed.deletedBooks.append({book.bookDir, book.name, it->name, book.isBackUp});
        file.eraseSection(K::collectionSection(it->number));
        // Each deletion drops the order and id keys of the highest number and lowers the count;
        // the survivors are renumbered after the loop. Example: with 3 collections, deleting
        // number 2 removes order key 3 and id key 3 and stores a count of 2.
        const int count = storedCount(file);
        file.deleteKey(K::collections(), K::collectionsOrder(count));
        file.deleteKey(K::collections(), K::collectionId(count));
        file.writeInteger(K::collections(), K::count(), std::max(0, count - 1));
        if (it->number == openCollection) {
            openDeleted = true;
            openCollection = 0;
        }
        items.erase(it);
    }
    // The identifier counters restart at 0 and the new-book keys point at collection 1.
    if (items.isEmpty()) {
        // The commit then opens the placeholder book.
        file.writeInteger(K::collections(), K::curCollectionNum(), 1);
        file.writeInteger(K::collections(), K::curBookNum(), 1);
        file.writeInteger(K::collections(), K::newBook(), 1);
        file.writeInteger(K::collections(), K::newBookCollection(), 1);
        file.writeInteger(K::collections(), K::bookIdCount(), 0);
        file.writeInteger(K::collections(), K::collectionIdCount(), 0);
        openDeleted = false;
    } else {
        // Collection p of the display order becomes number p, through
        // temporary sections so no two collections share a name on the way.
        for (int p = 1; p <= items.size(); ++p)
            copyCollectionSection(file, K::collectionSection(items[p - 1].number),
                                  QStringLiteral("TmpCollection%1").arg(p));
        // After the first pass each survivor sits under TmpCollection p, so order position p
        // simply names number p.
        for (int p = 1; p <= items.size(); ++p)
            file.writeInteger(K::collections(), K::collectionsOrder(p), p);
        for (int p = 1; p <= items.size(); ++p)
            copyCollectionSection(file, QStringLiteral("TmpCollection%1").arg(p), K::collectionSection(p));
        // The open collection is found by its old number and stored under its new one. Example:
        // open in old 3, with 1 and 3 left, CurCollectionNum becomes 2.
        for (int p = 1; p <= items.size(); ++p)
            if (items[p - 1].number == openCollection)
                file.writeInteger(K::collections(), K::curCollectionNum(), p);
    }
    // If the flush throws, m_work and m_openBookDeleted keep their earlier values, so nothing is
    // owed for an edit the file does not hold.
    file.flush();
    m_work.collectionFolders << owed.collectionFolders;
    m_work.deletedBooks << owed.deletedBooks;
    m_openBookDeleted = openDeleted;
}

namespace {

// Takes the books out of a collection and numbers the rest by their display
// positions; the open book, when it is among the rest, keeps being named.
// Returns whether the open book was among those taken out.
bool removeBooks(Profile &file, int collection, const QList<int> &numbers, QList<DeletedBook> *deleted, bool tracking)
{
    const QString section = K::collectionSection(collection);
    const QString collectionName = file.readString(section, K::name(), QString());
    QList<BookItem> items = readBooks(file, collection);
    const BookRef current = CatalogueRules::recordedCurrentBook(file);
    // When tracking is off, the open book already counts as deleted, so no current-book key is
    // touched here.
    const bool openHere = tracking && current.collection == collection;
    bool openRemoved = false;
    // Example: books 1 to 4, delete 2. The keys of book 4 go and the count becomes 3, then the
    // loop below writes survivors 1, 3 and 4 as 1, 2 and 3 with all five keys.
    for (int number : numbers) {
        const auto it = std::find_if(items.begin(), items.end(), [number](const BookItem &b) { return b.number == number; });
        if (it == items.end())
            continue;
        if (openHere && it->number == current.book)
            openRemoved = true;
        // Callers that move books pass null, since a moved book's folder must not be owed for
        // deletion.
        if (deleted && !it->bookDir.isEmpty())
            deleted->append({it->bookDir, it->name, collectionName, it->isBackUp});
        items.erase(it);
        const int last = storedBooksCount(file, collection);
        for (const QString &key : {K::bookId(last), K::bookName(last), K::isBackUp(last), K::booksOrder(last), K::bookDir(last)})
            file.deleteKey(section, key);
        file.writeInteger(section, K::booksCount(), std::max(0, last - 1));
    }
    // The entries still carry their old numbers: the open book is found by
    // its old number.
    for (int p = 1; p <= items.size(); ++p) {
        const BookItem &b = items[p - 1];
        file.writeInteger(section, K::booksOrder(p), p);
        file.writeInteger(section, K::bookId(p), b.id);
        file.writeString(section, K::bookName(p), b.name);
        file.writeString(section, K::bookDir(p), b.bookDir);
        file.writeBool(section, K::isBackUp(p), b.isBackUp);
        if (openHere && !openRemoved && b.number == current.book)
            file.writeInteger(K::collections(), K::curBookNum(), p);
    }
    return openRemoved;
}

} // namespace

// An empty collection returns before the session is marked modified.
void OrganizerEdits::deleteBooks(int collection, const QList<int> &numbers)
{
    Profile file(workingCopyPath());
    if (readBooks(file, collection).isEmpty())
        return;
    changed();
    QList<DeletedBook> owed;
    const bool openRemoved = removeBooks(file, collection, numbers, &owed, !m_openBookDeleted);
    file.flush();
    m_work.deletedBooks << owed;
    // Once set, the flag stays until start, discard or committed clears it.
    if (openRemoved)
        m_openBookDeleted = true;
}

namespace {

// number is 0 when the folder could not be made.
struct AppendedBook
{
    BookFolders::Created folder;
    int number = 0;
};

// A book comes into a collection at its end: a new number, a new identifier
// and a folder made for it at once, so a failure shows while the user works.
// When the folder cannot be made the entry is taken out again.
AppendedBook appendBook(Profile &file, int to, const QString &name, bool isBackUp, const AppFolders &folders,
                        FolderRunCounters &counters)
{
    const QString target = K::collectionSection(to);
    const QString targetDir = file.readString(target, K::dir(), QString());
    // Records whether the count key existed, so a failure can restore its absence instead of
    // writing 0.
    const bool hadCount = file.valueExists(target, K::booksCount());
    // The book takes the next number after the stored count. Example: a count of 4 gives book 5.
    const int m = storedBooksCount(file, to) + 1;
    const int newId = CatalogueRules::issueBookId(file);
    file.writeString(target, K::bookName(m), name);
    file.writeInteger(target, K::booksCount(), m);
    file.writeInteger(target, K::bookId(m), newId);
    file.writeBool(target, K::isBackUp(m), isBackUp);
    // An order key is written only when the collection already keeps explicit order keys, judged
    // by whether BooksOrder1 exists.
    if (file.valueExists(target, K::booksOrder(1)))
        file.writeInteger(target, K::booksOrder(m), m);
    const BookFolders::Created folder =
        BookFolders::createBookFolder(folders, targetDir, m, BookFolders::Naming::MovedBook, counters);
    if (!folder.ok()) {
        for (const QString &key : {K::bookName(m), K::bookId(m), K::isBackUp(m), K::booksOrder(m)})
            file.deleteKey(target, key);
        if (hadCount)
            file.writeInteger(target, K::booksCount(), m - 1);
        else
            file.deleteKey(target, K::booksCount());
        // On failure the identifier counter is written back as one below the identifier just
        // issued.
        file.writeInteger(K::collections(), K::bookIdCount(), newId - 1);
        return {folder, 0};
    }
    // The stored folder ends with a backslash.
    file.writeString(target, K::bookDir(m), folder.path + u'\\');
    return {folder, m};
}

} // namespace

// The same collection or an empty source returns zero moves without marking the session modified.
OrganizerEdits::MoveOutcome OrganizerEdits::moveBooks(int from, int to, const QList<int> &numbers)
{
    MoveOutcome outcome;
    if (from == to)
        return outcome;
    Profile file(workingCopyPath());
    const QList<BookItem> source = readBooks(file, from);
    if (source.isEmpty())
        return outcome;
    changed();
    QList<int> moved;
    FolderWork owed;
    for (int number : numbers) {
        const auto it = std::find_if(source.begin(), source.end(), [number](const BookItem &b) { return b.number == number; });
        if (it == source.end())
            continue;
        // Books are appended to the target's end in the order given. The first failure records its
        // kind and stops the loop.
        const AppendedBook appended = appendBook(file, to, it->name, it->isBackUp, m_folders, m_counters);
        if (!appended.folder.ok()) {
            outcome.failure = appended.folder.status == BookFolders::Created::Status::SubfoldersFailed
                                  ? MoveOutcome::Failure::Subfolders
                                  : MoveOutcome::Failure::Folder;
            break;
        }
        const BookFolders::Created &folder = appended.folder;
        const int m = appended.number;
        owed.rollback << folder.path;
        owed.movedBooks.append({it->bookDir, folder.path});
        // Moving the open book points the current keys at its new place. Because they now name the
        // target, removeBooks below no longer treats it as a book of the source.
        const BookRef current = CatalogueRules::recordedCurrentBook(file);
        if (!m_openBookDeleted && current == BookRef{from, it->number}) {
            file.writeInteger(K::collections(), K::curCollectionNum(), to);
            file.writeInteger(K::collections(), K::curBookNum(), m);
        }
        moved << number;
        ++outcome.moved;
    }
    // Only the books actually moved are taken out of the source, so after a failure the earlier
    // moves stay.
    removeBooks(file, from, moved, nullptr, !m_openBookDeleted);
    try {
        file.flush();
    } catch (...) {
        // The working copy does not hold the moves: their folders go again.
        for (const QString &folder : owed.rollback)
            BookFolders::removeBookFolder(m_folders, folder, false);
        // The rethrow leaves m_work without these folders, since they are already removed.
        throw;
    }
    m_work.rollback << owed.rollback;
    m_work.movedBooks << owed.movedBooks;
    return outcome;
}

LibraryTrash OrganizerEdits::trash() const
{
    // The trash is addressed by the library's path relative to the data folder, or by an empty
    // path when the library lies outside it.
    return LibraryTrash(m_folders, m_library.startsWith(m_folders.data) ? m_library.mid(m_folders.data.size()) : QString());
}

QList<TrashedBook> OrganizerEdits::trashedBooks() const
{
    QList<TrashedBook> books = trash().books();
    // Books brought back in this session are matched by their trash entry and hidden.
    books.removeIf([this](const TrashedBook &book) {
        return std::any_of(m_work.restoredBooks.begin(), m_work.restoredBooks.end(),
                           [&book](const RestoredBook &r) { return r.entry == book.entry; });
    });
    return books;
}

OrganizerEdits::MoveOutcome::Failure OrganizerEdits::restoreBook(const QString &entry, int to)
{
    // An unknown entry or an out-of-range collection returns Folder without marking the session
    // modified.
    const std::optional<TrashedBook> book = trash().book(entry);
    if (!book)
        return MoveOutcome::Failure::Folder;
    Profile file(workingCopyPath());
    if (to < 1 || to > storedCount(file))
        return MoveOutcome::Failure::Folder;
    changed();
    const AppendedBook appended = appendBook(file, to, book->name, book->isBackUp, m_folders, m_counters);
    if (!appended.folder.ok()) {
        // The working copy is flushed even on failure, saving the undone entry and the rewritten
        // identifier counter.
        file.flush();
        return appended.folder.status == BookFolders::Created::Status::SubfoldersFailed ? MoveOutcome::Failure::Subfolders
                                                                                          : MoveOutcome::Failure::Folder;
    }
    try {
        file.flush();
    } catch (...) {
        BookFolders::removeBookFolder(m_folders, appended.folder.path, false);
        throw;
    }
    // Recorded in rollback so that discard removes the new folder again.
    m_work.rollback << appended.folder.path;
    m_work.restoredBooks.append({entry, appended.folder.path});
    return MoveOutcome::Failure::None;
}

OrganizerEdits::DeletionSummary OrganizerEdits::deletionSummary() const
{
    DeletionSummary summary;
    const LibraryTrash libraryTrash = trash();
    for (const DeletedBook &deleted : m_work.deletedBooks) {
        // Until the commit a book moved or brought back in these edits still
        // has its files where it was.
        QString files = deleted.bookDir;
        // Example: a book moved from folder A to B and then deleted names B, but its files are
        // still in A, so A is what gets counted.
        for (const MovedBook &moved : m_work.movedBooks)
            if (DataPath::sameFolder(moved.newBookPath, files))
                files = moved.oldBookDir;
        for (const RestoredBook &restored : m_work.restoredBooks)
            if (DataPath::sameFolder(restored.newBookPath, files))
                if (const std::optional<TrashedBook> book = libraryTrash.book(restored.entry))
                    files = libraryTrash.bookPath(*book);
        ++summary.books;
        const QString native = DataPath::native(m_folders.data, files);
        // A path that cannot be made native, or a book whose records cannot be counted, adds to
        // unreadable instead of records.
        const std::optional<qint64> records = native.isEmpty() ? std::nullopt : RecordCount::ofBook(native);
        if (records)
            summary.records += *records;
        else
            ++summary.unreadable;
    }
    return summary;
}

bool OrganizerEdits::leavesLibraryWithoutBooks() const
{
    const auto hasBook = [](const QString &path) {
        Profile file(path);
        const int count = CatalogueRules::collectionCount(file);
        for (int c = 1; c <= count; ++c)
            if (CatalogueRules::booksCount(file, c) > 0)
                return true;
        return false;
    };
    // True only when the catalogue has a book in some collection and the working copy has none.
    return !hasBook(workingCopyPath()) && hasBook(cataloguePath());
}

void OrganizerEdits::settleCurrentBook()
{
    Profile file(workingCopyPath());
    // With no collections there is nothing to name, and the keys stay as they are.
    if (CatalogueRules::collectionCount(file) < 1)
        return;
    // A tracked, usable current book is kept; otherwise the replacement book is written, and
    // without one the keys are left unchanged.
    if (!m_openBookDeleted && CatalogueRules::isUsableBook(file, CatalogueRules::recordedCurrentBook(file)))
        return;
    const std::optional<BookRef> replacement = CatalogueRules::replacementBook(file);
    if (!replacement)
        return;
    file.writeInteger(K::collections(), K::curCollectionNum(), replacement->collection);
    file.writeInteger(K::collections(), K::curBookNum(), replacement->book);
    file.flush();
}

bool OrganizerEdits::discard()
{
    // Folders made for moves and restores are removed before the owed work is cleared.
    for (const QString &folder : m_work.rollback)
        BookFolders::removeBookFolder(m_folders, folder, false);
    m_work.clear();
    m_modified = m_openBookDeleted = false;
    if (FileOps::copyFile(nativePath(cataloguePath()), nativePath(workingCopyPath())))
        return true;
    // A working copy that still holds edits whose folder work is gone must
    // not be committed later.
    QFile::remove(nativePath(workingCopyPath()));
    return false;
}

// Unlike discard, no folder is removed, because the commit has put them to use.
void OrganizerEdits::committed()
{
    m_work.clear();
    m_modified = m_openBookDeleted = false;
}
