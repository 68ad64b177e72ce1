#include "library/OrganizerCommit.h"

#include "library/BookFiles.h"
#include "library/BookFolders.h"
#include "library/DataPath.h"
#include "library/DeletionQueue.h"
#include "library/LibraryLog.h"
#include "platform/AppError.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "settings/Profile.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

// The journal: [Commit] Catalogue = SHA-256 of the new catalogue's bytes;
// [Moved] Count, Old<n>, New<n>; [DeleteBooks] and [RemoveCollections]
// Count, Dir<n>. Written atomically like every INI file.
const QString kCommit = QStringLiteral("Commit");
const QString kMoved = QStringLiteral("Moved");
const QString kDeleteBooks = QStringLiteral("DeleteBooks");
const QString kRemoveCollections = QStringLiteral("RemoveCollections");

QByteArray digestOf(const QString &nativeFile)
{
    QFile file(nativeFile);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

void writeJournal(const QString &path, const QByteArray &digest, const FolderWork &work)
{
    Profile journal(path);
    journal.writeString(kCommit, QStringLiteral("Catalogue"), QString::fromLatin1(digest));
    journal.writeInteger(kMoved, QStringLiteral("Count"), int(work.movedBooks.size()));
    for (int i = 0; i < work.movedBooks.size(); ++i) {
        journal.writeString(kMoved, numbered(QStringLiteral("Old"), i + 1), work.movedBooks[i].oldBookDir);
        journal.writeString(kMoved, numbered(QStringLiteral("New"), i + 1), work.movedBooks[i].newBookPath);
    }
    journal.writeList(kDeleteBooks, QStringLiteral("Dir"), work.bookFolders);
    journal.writeList(kRemoveCollections, QStringLiteral("Dir"), work.collectionFolders);
    journal.flush();
}

FolderWork readJournal(const QString &path, QByteArray *digest)
{
    const Profile journal(path);
    *digest = journal.readString(kCommit, QStringLiteral("Catalogue"), QString()).toLatin1();
    FolderWork work;
    const int moved = journal.readInteger(kMoved, QStringLiteral("Count"), 0);
    for (int i = 1; i <= moved && i <= 100000; ++i)
        work.movedBooks.append({journal.readString(kMoved, numbered(QStringLiteral("Old"), i)),
                                journal.readString(kMoved, numbered(QStringLiteral("New"), i))});
    work.bookFolders = journal.readList(kDeleteBooks, QStringLiteral("Dir"));
    work.collectionFolders = journal.readList(kRemoveCollections, QStringLiteral("Dir"));
    return work;
}

// Step 4: the new catalogue is in place; the old folders are no longer named.
void removeOldFolders(const AppFolders &folders, const FolderWork &work)
{
    for (const MovedBook &moved : work.movedBooks)
        BookFolders::deleteBookFolder(folders, moved.oldBookDir);
    for (const QString &book : work.bookFolders)
        BookFolders::deleteBookFolder(folders, book);
    for (const QString &collection : work.collectionFolders)
        DeletionQueue::removeOrQueue(folders, collection);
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

} // namespace

OrganizerCommit::OrganizerCommit(const AppFolders &folders, const QString &libraryFolder)
    : m_folders(folders), m_library(libraryFolder)
{
}

OrganizerCommit::Result OrganizerCommit::run(const FolderWork &work)
{
    const QString journal = m_library + journalName();
    const QString workingCopy = nativePath(m_library + workingCopyName());
    const QString catalogue = nativePath(m_library + catalogueName());

    try {
        writeJournal(journal, digestOf(workingCopy), work);
    } catch (const AppError &error) {
        // Nothing has been touched yet.
        qCWarning(lcLibrary) << "commit: the journal cannot be written:" << error.message();
        return Result::JournalFailed;
    }
    if (stopsAfter(Step::JournalWritten))
        return Result::Stopped;

    for (const MovedBook &moved : work.movedBooks) {
        if (!BookFolders::copyBookFiles(m_folders, moved.oldBookDir, moved.newBookPath)) {
            qCWarning(lcLibrary) << "commit: the files of" << moved.oldBookDir << "could not be copied to"
                                 << moved.newBookPath << "; nothing is changed";
            removeCopies(m_folders, work);
            QFile::remove(nativePath(journal));
            return Result::CopyFailed;
        }
    }
    if (stopsAfter(Step::BooksCopied))
        return Result::Stopped;

    if (!FileOps::copyFile(workingCopy, catalogue)) {
        qCWarning(lcLibrary) << "commit: the catalogue" << catalogue << "could not be replaced; nothing is changed";
        removeCopies(m_folders, work);
        QFile::remove(nativePath(journal));
        return Result::ReplaceFailed;
    }
    if (stopsAfter(Step::CatalogueReplaced))
        return Result::Stopped;

    try {
        removeOldFolders(m_folders, work);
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
        const QString libraryFolder = folders.data + (library.endsWith(u'\\') ? library : library + u'\\');
        const QString journal = libraryFolder + OrganizerCommit::journalName();
        if (!FileOps::fileExists(nativePath(journal)))
            continue;
        QByteArray expected;
        const FolderWork work = readJournal(journal, &expected);
        const QByteArray actual = digestOf(nativePath(libraryFolder + OrganizerCommit::catalogueName()));
        if (!expected.isEmpty() && actual == expected) {
            qCInfo(lcLibrary) << "finishing the commit left in" << library;
            removeOldFolders(folders, work);
        } else {
            qCInfo(lcLibrary) << "undoing the commit left in" << library;
            removeCopies(folders, work);
            for (const MovedBook &moved : work.movedBooks)
                BookFolders::removeBookFolder(folders, moved.newBookPath, false);
        }
        QFile::remove(nativePath(journal));
        ++handled;
    }
    return handled;
}
