/*
 * Each trash entry folder holds the book's folder and a Deleted.ini note; readNote is the gate
 * that listing, lookup and expiry all pass through. Deleting runs freeEntryName, prepare, then
 * moveIn, with moveBack undoing it; restoring runs moveOut and then drop, which removes the
 * emptied entry. Stored paths become native ones through DataPath::native, which gives an empty
 * string for a path leaving the data folder, and every mover refuses an empty path. expire and
 * expireTrashedBooks run at start-up.
 */
#include "library/LibraryTrash.h"

#include "library/BookFiles.h"
#include "library/BookFolders.h"
#include "library/DataPath.h"
#include "library/DeletionQueue.h"
#include "library/LibraryLog.h"
#include "platform/FileOps.h"
#include "settings/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kBook = QStringLiteral("Book");

// A dangling symbolic link counts as present, so a rename never targets a name a link holds.
bool exists(const QString &native)
{
    const QFileInfo info(native);
    return info.exists() || info.isSymLink();
}

} // namespace

LibraryTrash::LibraryTrash(const AppFolders &folders, const QString &libraryPath)
    : m_folders(folders), m_library(libraryPath)
{
}

QString LibraryTrash::native(const QString &stored) const
{
    return DataPath::native(m_folders.data, stored);
}

std::optional<TrashedBook> LibraryTrash::readNote(const QString &entry) const
{
    // The native form screens the path; an empty one means it would leave the data folder.
    const QString note = native(entryPath(entry) + u'\\' + noteName());
    if (note.isEmpty() || !FileOps::fileExists(note))
        return std::nullopt;
    const Profile file(m_folders.data + entryPath(entry) + u'\\' + noteName());
    TrashedBook book;
    book.entry = entry;
    book.folder = file.readString(kBook, QStringLiteral("Folder"), QString());
    book.name = file.readString(kBook, QStringLiteral("Name"), QString());
    book.collection = file.readString(kBook, QStringLiteral("Collection"), QString());
    // prepare stores the time in ISO form; an unreadable value gives an invalid QDateTime,
    // rejected below.
    book.deleted = QDateTime::fromString(file.readString(kBook, QStringLiteral("Deleted"), QString()), Qt::ISODate);
    book.isBackUp = file.readBool(kBook, QStringLiteral("IsBackUp"), false);
    // A note naming anything but a plain book folder is not followed.
    if (!BookFolders::isBookFolder(u'\\' + book.folder) || !book.deleted.isValid())
        return std::nullopt;
    return book;
}

// Entries without a readable note or without their book folder are skipped; the sort puts the
// latest deletion first.
QList<TrashedBook> LibraryTrash::books() const
{
    QList<TrashedBook> found;
    const QString trash = native(path());
    if (trash.isEmpty())
        return found;
    for (const QString &entry : QDir(trash).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const std::optional<TrashedBook> book = readNote(entry);
        if (book && FileOps::folderExists(native(bookPath(*book))))
            found << *book;
    }
    std::sort(found.begin(), found.end(),
              [](const TrashedBook &a, const TrashedBook &b) { return a.deleted > b.deleted; });
    return found;
}

std::optional<TrashedBook> LibraryTrash::book(const QString &entry) const
{
    // Names with a separator or a leading dot (which covers "." and "..") are refused, so a lookup
    // stays one level inside the trash.
    if (entry.isEmpty() || entry.contains(u'\\') || entry.contains(u'/') || entry.startsWith(u'.'))
        return std::nullopt;
    return readNote(entry);
}

// Candidates are the time stamp followed by 1, 2, 3 and so on: if "-1" is taken or on disk, "-2"
// is tried next. The taken list is compared without regard to case.
QString LibraryTrash::freeEntryName(const QDateTime &now, const QStringList &taken) const
{
    const QString stem = now.toString(QStringLiteral("yyyyMMdd-HHmmss-"));
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!taken.contains(candidate, Qt::CaseInsensitive) && !exists(native(entryPath(candidate))))
            return candidate;
    }
}

// The note is written before the book moves in; if the move then fails, the entry holds only its
// note and drop can remove it.
bool LibraryTrash::prepare(const TrashedBook &book)
{
    if (!FileOps::makePath(native(entryPath(book.entry))))
        return false;
    Profile note(m_folders.data + entryPath(book.entry) + u'\\' + noteName());
    note.writeString(kBook, QStringLiteral("Name"), book.name);
    note.writeString(kBook, QStringLiteral("Collection"), book.collection);
    note.writeString(kBook, QStringLiteral("Deleted"), book.deleted.toString(Qt::ISODate));
    note.writeBool(kBook, QStringLiteral("IsBackUp"), book.isBackUp);
    note.writeString(kBook, QStringLiteral("Folder"), book.folder);
    note.flush();
    return true;
}

// A target that already exists refuses the move, so a rename never merges into or replaces another
// folder.
bool LibraryTrash::moveIn(const QString &bookDir, const TrashedBook &book)
{
    const QString from = native(bookDir);
    const QString to = native(bookPath(book));
    if (from.isEmpty() || to.isEmpty() || exists(to))
        return false;
    return QDir().rename(from, to);
}

bool LibraryTrash::moveBack(const TrashedBook &book, const QString &bookDir)
{
    const QString from = native(bookPath(book));
    const QString to = native(bookDir);
    if (from.isEmpty() || to.isEmpty() || exists(to))
        return false;
    return QDir().rename(from, to);
}

// The loop removes the target's BackUp, then Date, then the target itself (the empty string),
// children first since only empty folders are removed; if any of them holds something, nothing
// moves.
bool LibraryTrash::moveOut(const TrashedBook &book, const QString &newBookPath)
{
    const QString from = native(bookPath(book));
    const QString to = native(newBookPath);
    if (from.isEmpty() || to.isEmpty() || !FileOps::folderExists(from))
        return false;
    // The folders made to reserve the name hold nothing; anything else there
    // is never replaced.
    for (const QString &sub : {QStringLiteral("/BackUp"), QStringLiteral("/Date"), QString()})
        if (FileOps::folderExists(to + sub) && !FileOps::removeEmptyFolder(to + sub))
            return false;
    return !exists(to) && QDir().rename(from, to);
}

// With an empty folder name the book path would be the entry itself, which always exists, so the
// check is skipped.
void LibraryTrash::drop(const TrashedBook &book)
{
    if (!book.folder.isEmpty() && exists(native(bookPath(book))))
        return;
    QFile::remove(native(entryPath(book.entry) + u'\\' + noteName()));
    DeletionQueue::removeOrQueue(m_folders, entryPath(book.entry));
}

// Example with KeepDays 30: a book deleted exactly 30 days before now gives a date equal to now,
// not later, so it goes; one deleted 29 days before stays.
int LibraryTrash::expire(const QDateTime &now)
{
    const QString trash = native(path());
    if (trash.isEmpty() || !FileOps::folderExists(trash))
        return 0;
    int expired = 0;
    for (const QString &entry : QDir(trash).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const std::optional<TrashedBook> book = readNote(entry);
        if (!book || book->deleted.addDays(KeepDays) > now)
            continue;
        // The files go now; the folders that cannot go at once wait in the
        // deletion queue for the next start.
        BookFolders::deleteBookFolder(m_folders, bookPath(*book));
        drop(*book);
        ++expired;
    }
    return expired;
}

// Every LibraryPath key is visited, not only the current library's. A trailing backslash is added
// because path() appends "Trash" directly: "\Libraries\Library2" becomes
// "\Libraries\Library2\Trash\".
void expireTrashedBooks(const AppFolders &folders, const QDateTime &now)
{
    Profile settings(folders.settingsFile());
    const QString section = QStringLiteral("Libraries");
    for (const QString &key : settings.file().keyNames(section)) {
        if (!key.startsWith(QStringLiteral("LibraryPath"), Qt::CaseInsensitive))
            continue;
        QString library = settings.readString(section, key, QString());
        if (library.isEmpty() || !DataPath::isInside(library))
            continue;
        if (!library.endsWith(u'\\'))
            library += u'\\';
        const int expired = LibraryTrash(folders, library).expire(now);
        if (expired > 0)
            qCInfo(lcLibrary) << expired << "deleted books of" << library << "were kept long enough and went";
    }
}
