#include "library/OrganizerCommit.h"

#include "library/BookFiles.h"
#include "library/BookFolders.h"
#include "library/DataPath.h"
#include "library/DeletionQueue.h"
#include "library/LibraryTrash.h"
#include "library/LibraryLog.h"
#include "platform/AppError.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "settings/Profile.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

// The journal: [Commit] Catalogue = SHA-256 of the new catalogue's bytes;
// [Moved] Count, Old<n>, New<n>; [Trash] Count, Dir<n>, Entry<n> (deleted
// books and their trash entries); [Restore] Count, Entry<n>, Folder<n>,
// New<n>; [RemoveCollections] Count, Dir<n>. Written atomically like every
// INI file.
const QString kCommit = QStringLiteral("Commit");
const QString kMoved = QStringLiteral("Moved");
const QString kTrash = QStringLiteral("Trash");
const QString kRestore = QStringLiteral("Restore");
const QString kRemoveCollections = QStringLiteral("RemoveCollections");

// A deleted book on its way into the trash.
struct TrashMove
{
    QString bookDir;
    TrashedBook book;
};

// A book on its way out of the trash.
struct RestoreMove
{
    TrashedBook book;
    QString newBookPath;
};

// What one commit does, as the journal records it.
struct Plan
{
    FolderWork work;
    QList<TrashMove> trash;
    QList<RestoreMove> restore;
};

QString lastComponent(QString path)
{
    while (path.endsWith(u'\\') || path.endsWith(u'/'))
        path.chop(1);
    return path.mid(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1);
}

QByteArray digestOf(const QString &nativeFile)
{
    QFile file(nativeFile);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

void writeJournal(const QString &path, const QByteArray &digest, const Plan &plan)
{
    Profile journal(path);
    journal.writeString(kCommit, QStringLiteral("Catalogue"), QString::fromLatin1(digest));
    const FolderWork &work = plan.work;
    journal.writeInteger(kMoved, QStringLiteral("Count"), int(work.movedBooks.size()));
    for (int i = 0; i < work.movedBooks.size(); ++i) {
        journal.writeString(kMoved, numbered(QStringLiteral("Old"), i + 1), work.movedBooks[i].oldBookDir);
        journal.writeString(kMoved, numbered(QStringLiteral("New"), i + 1), work.movedBooks[i].newBookPath);
    }
    journal.writeInteger(kTrash, QStringLiteral("Count"), int(plan.trash.size()));
    for (int i = 0; i < plan.trash.size(); ++i) {
        journal.writeString(kTrash, numbered(QStringLiteral("Dir"), i + 1), plan.trash[i].bookDir);
        journal.writeString(kTrash, numbered(QStringLiteral("Entry"), i + 1), plan.trash[i].book.entry);
    }
    journal.writeInteger(kRestore, QStringLiteral("Count"), int(plan.restore.size()));
    for (int i = 0; i < plan.restore.size(); ++i) {
        journal.writeString(kRestore, numbered(QStringLiteral("Entry"), i + 1), plan.restore[i].book.entry);
        journal.writeString(kRestore, numbered(QStringLiteral("Folder"), i + 1), plan.restore[i].book.folder);
        journal.writeString(kRestore, numbered(QStringLiteral("New"), i + 1), plan.restore[i].newBookPath);
    }
    journal.writeList(kRemoveCollections, QStringLiteral("Dir"), work.collectionFolders);
    journal.flush();
}

Plan readJournal(const QString &path, QByteArray *digest)
{
    const Profile journal(path);
    *digest = journal.readString(kCommit, QStringLiteral("Catalogue"), QString()).toLatin1();
    Plan plan;
    const int moved = journal.readInteger(kMoved, QStringLiteral("Count"), 0);
    for (int i = 1; i <= moved && i <= 100000; ++i)
        plan.work.movedBooks.append({journal.readString(kMoved, numbered(QStringLiteral("Old"), i)),
                                     journal.readString(kMoved, numbered(QStringLiteral("New"), i))});
    const int trashed = journal.readInteger(kTrash, QStringLiteral("Count"), 0);
    for (int i = 1; i <= trashed && i <= 100000; ++i) {
        TrashMove move;
        move.bookDir = journal.readString(kTrash, numbered(QStringLiteral("Dir"), i));
        move.book.entry = journal.readString(kTrash, numbered(QStringLiteral("Entry"), i));
        move.book.folder = lastComponent(move.bookDir);
        plan.trash << move;
    }
    const int restored = journal.readInteger(kRestore, QStringLiteral("Count"), 0);
    for (int i = 1; i <= restored && i <= 100000; ++i) {
        RestoreMove move;
        move.book.entry = journal.readString(kRestore, numbered(QStringLiteral("Entry"), i));
        move.book.folder = journal.readString(kRestore, numbered(QStringLiteral("Folder"), i));
        move.newBookPath = journal.readString(kRestore, numbered(QStringLiteral("New"), i));
        plan.restore << move;
    }
    plan.work.collectionFolders = journal.readList(kRemoveCollections, QStringLiteral("Dir"));
    return plan;
}

// A trash entry name is one path component and the books are plain book
// folders: a damaged journal is never followed anywhere else.
bool sane(const TrashedBook &book)
{
    return !book.entry.isEmpty() && !book.entry.contains(u'\\') && !book.entry.contains(u'/')
           && !book.entry.startsWith(u'.') && BookFolders::isBookFolder(u'\\' + book.folder);
}

// After the catalogue is replaced: the old folders are no longer named, and
// the entries of restored books are empty.
void removeOldFolders(const AppFolders &folders, LibraryTrash &trash, const Plan &plan)
{
    for (const MovedBook &moved : plan.work.movedBooks)
        BookFolders::deleteBookFolder(folders, moved.oldBookDir);
    for (const QString &collection : plan.work.collectionFolders)
        DeletionQueue::removeOrQueue(folders, collection);
    for (const RestoreMove &move : plan.restore)
        if (sane(move.book))
            trash.drop(move.book);
}

// The old catalogue stays: the copies in the new folders go. A copy goes
// only while its original is still there, so no undo can delete the last
// copy of a book.
void removeCopies(const AppFolders &folders, const FolderWork &work)
{
    for (const MovedBook &moved : work.movedBooks) {
        const QString original = DataPath::native(folders.data, moved.oldBookDir);
        if (BookFiles::plainFiles(original).isEmpty() && !BookFiles::plainFiles(DataPath::native(folders.data, moved.newBookPath)).isEmpty()) {
            qCWarning(lcLibrary) << "the original of" << moved.newBookPath << "is gone; its copy stays";
            continue;
        }
        BookFolders::deleteBookCopies(folders, moved.newBookPath);
    }
}

// The old catalogue stays: deleted books come back out of the trash, the
// copies of moved books go, restored books go back into the trash, in the
// reverse of the order they were done. A book is only ever renamed, so at
// every point it is whole in one place.
void undo(const AppFolders &folders, LibraryTrash &trash, const Plan &plan)
{
    for (auto it = plan.trash.rbegin(); it != plan.trash.rend(); ++it) {
        if (!sane(it->book))
            continue;
        const QString inTrash = DataPath::native(folders.data, trash.bookPath(it->book));
        if (FileOps::folderExists(inTrash) && !trash.moveBack(it->book, it->bookDir)) {
            // Still whole in the trash, and listed there.
            qCWarning(lcLibrary) << "commit undo:" << it->bookDir << "stays in the trash as" << it->book.entry;
            continue;
        }
        trash.drop(it->book);
    }
    removeCopies(folders, plan.work);
    for (auto it = plan.restore.rbegin(); it != plan.restore.rend(); ++it) {
        if (!sane(it->book) || !BookFolders::isBookFolder(it->newBookPath))
            continue;
        const QString inTrash = DataPath::native(folders.data, trash.bookPath(it->book));
        if (!FileOps::folderExists(inTrash) && FileOps::folderExists(DataPath::native(folders.data, it->newBookPath))
            && !trash.moveIn(it->newBookPath, it->book))
            qCWarning(lcLibrary) << "commit undo:" << it->newBookPath << "could not go back into the trash";
    }
}

} // namespace

OrganizerCommit::OrganizerCommit(const AppFolders &folders, const QString &libraryFolder)
    : m_folders(folders), m_library(libraryFolder)
{
    if (m_library.startsWith(m_folders.data))
        m_libraryPath = m_library.mid(m_folders.data.size());
}

OrganizerCommit::Result OrganizerCommit::run(const FolderWork &work)
{
    const QString journal = m_library + journalName();
    const QString workingCopy = nativePath(m_library + workingCopyName());
    const QString catalogue = nativePath(m_library + catalogueName());
    LibraryTrash trash(m_folders, m_libraryPath);

    // Each deleted book gets its entry in the trash; a folder that is not a
    // book folder, or is not there, has nothing to keep.
    Plan plan;
    plan.work = work;
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    QStringList taken;
    for (const DeletedBook &deleted : work.deletedBooks) {
        if (!BookFolders::isBookFolder(deleted.bookDir)
            || !FileOps::folderExists(DataPath::native(m_folders.data, deleted.bookDir)))
            continue;
        TrashMove move;
        move.bookDir = deleted.bookDir;
        move.book = {trash.freeEntryName(now, taken), lastComponent(deleted.bookDir), deleted.name, deleted.collection,
                     now, deleted.isBackUp};
        taken << move.book.entry;
        plan.trash << move;
    }
    for (const RestoredBook &restored : work.restoredBooks) {
        const std::optional<TrashedBook> book = trash.book(restored.entry);
        if (!book)
            continue;
        plan.restore << RestoreMove{*book, restored.newBookPath};
    }

    try {
        writeJournal(journal, digestOf(workingCopy), plan);
    } catch (const AppError &error) {
        // Nothing has been touched yet.
        qCWarning(lcLibrary) << "commit: the journal cannot be written:" << error.message();
        return Result::JournalFailed;
    }
    if (stopsAfter(Step::JournalWritten))
        return Result::Stopped;

    const auto fail = [&](Result result) {
        undo(m_folders, trash, plan);
        QFile::remove(nativePath(journal));
        return result;
    };

    // Books come out of the trash first, so a restored book that was moved
    // or deleted again in the same session is in its place for that.
    for (const RestoreMove &move : plan.restore) {
        if (!trash.moveOut(move.book, move.newBookPath)) {
            qCWarning(lcLibrary) << "commit:" << move.book.entry << "could not leave the trash; nothing is changed";
            return fail(Result::TrashFailed);
        }
    }
    if (stopsAfter(Step::BooksRestored))
        return Result::Stopped;

    for (const MovedBook &moved : work.movedBooks) {
        if (!BookFolders::copyBookFiles(m_folders, moved.oldBookDir, moved.newBookPath)) {
            qCWarning(lcLibrary) << "commit: the files of" << moved.oldBookDir << "could not be copied to"
                                 << moved.newBookPath << "; nothing is changed";
            return fail(Result::CopyFailed);
        }
    }
    if (stopsAfter(Step::BooksCopied))
        return Result::Stopped;

    for (const TrashMove &move : plan.trash) {
        bool moved = false;
        try {
            moved = trash.prepare(move.book) && trash.moveIn(move.bookDir, move.book);
        } catch (const AppError &error) {
            qCWarning(lcLibrary) << "commit: the trash note cannot be written:" << error.message();
        }
        if (!moved) {
            qCWarning(lcLibrary) << "commit:" << move.bookDir << "could not go into the trash; nothing is changed";
            return fail(Result::TrashFailed);
        }
    }
    if (stopsAfter(Step::MovedToTrash))
        return Result::Stopped;

    if (!FileOps::copyFile(workingCopy, catalogue)) {
        qCWarning(lcLibrary) << "commit: the catalogue" << catalogue << "could not be replaced; nothing is changed";
        return fail(Result::ReplaceFailed);
    }
    if (stopsAfter(Step::CatalogueReplaced))
        return Result::Stopped;

    try {
        removeOldFolders(m_folders, trash, plan);
    } catch (const AppError &error) {
        // The new catalogue is in place; the journal stays so the next
        // start removes what is left.
        qCWarning(lcLibrary) << "commit: old folders remain for the next start:" << error.message();
        return Result::Done;
    }
    if (stopsAfter(Step::OldFoldersRemoved))
        return Result::Stopped;

    QFile::remove(nativePath(journal));
    return Result::Done;
}

int recoverInterruptedCommits(const AppFolders &folders)
{
    int handled = 0;
    Profile settings(folders.settingsFile());
    const QString section = QStringLiteral("Libraries");
    for (const QString &key : settings.file().keyNames(section)) {
        if (!key.startsWith(QStringLiteral("LibraryPath"), Qt::CaseInsensitive))
            continue;
        const QString library = settings.readString(section, key, QString());
        if (library.isEmpty() || !DataPath::isInside(library))
            continue;
        const QString libraryPath = library.endsWith(u'\\') ? library : library + u'\\';
        const QString libraryFolder = folders.data + libraryPath;
        const QString journal = libraryFolder + OrganizerCommit::journalName();
        if (!FileOps::fileExists(nativePath(journal)))
            continue;
        QByteArray expected;
        const Plan plan = readJournal(journal, &expected);
        LibraryTrash trash(folders, libraryPath);
        const QByteArray actual = digestOf(nativePath(libraryFolder + OrganizerCommit::catalogueName()));
        if (!expected.isEmpty() && actual == expected) {
            qCInfo(lcLibrary) << "finishing the commit left in" << library;
            removeOldFolders(folders, trash, plan);
        } else {
            qCInfo(lcLibrary) << "undoing the commit left in" << library;
            undo(folders, trash, plan);
            for (const MovedBook &moved : plan.work.movedBooks)
                BookFolders::removeBookFolder(folders, moved.newBookPath, false);
            for (const RestoreMove &move : plan.restore)
                BookFolders::removeBookFolder(folders, move.newBookPath, false);
        }
        QFile::remove(nativePath(journal));
        ++handled;
    }
    return handled;
}
