/*
 * Creates, fills, moves, copies and deletes collection and book folders below the data folder,
 * working on stored relative paths that DataPath::native turns into real ones. Creation picks a
 * free name through findFreeName and the caller's FolderRunCounters. Deletion, move and copy pass
 * isBookFolder first and go through BookFiles, so read-only files survive. Each book is handled as
 * three parts, BackUp, Date and the folder itself, in that order, so the parent is removed last;
 * folders that will not go are handed to DeletionQueue.
 */
#include "library/BookFolders.h"

#include "library/BookFiles.h"
#include "library/DataPath.h"
#include "library/DeletionQueue.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "library/BookCopy.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace BookFolders {

namespace {

const QString kBackUp = QStringLiteral("BackUp");
const QString kDate = QStringLiteral("Date");

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(u'\\') || path.endsWith(u'/');
}

QString withSeparator(const QString &path)
{
    // Adds a backslash, the stored form's separator, only when neither separator already ends the
    // path.
    return endsWithSeparator(path) ? path : path + u'\\';
}

QString withoutSeparator(QString path)
{
    // Drops every trailing separator, so "Book3\" and "Book3/" both give "Book3".
    while (endsWithSeparator(path))
        path.chop(1);
    return path;
}

// Any entry of that name blocks it: a file would make the folder's creation fail.
bool nameTaken(const AppFolders &folders, const QString &relative)
{
    const QFileInfo info(DataPath::native(folders.data, relative));
    return info.exists() || info.isSymLink();
}

// Candidate stem + proposed; after a collision, stem + the counter's next values.
QString findFreeName(const AppFolders &folders, const QString &stem, int proposed, int &counter)
{
    // For example, with stem "\Lib\Collection", proposed 3 and counter 4: if Collection3 is taken,
    // Collection5 is tried next, and the counter keeps 5 for the next call.
    QString candidate = stem + QString::number(proposed);
    while (nameTaken(folders, candidate))
        candidate = stem + QString::number(++counter);
    return candidate;
}

bool removeFolder(const AppFolders &folders, const QString &relative)
{
    // Only empty folders can go, so a folder still holding a read-only file stays, for the caller
    // to queue.
    return FileOps::removeEmptyFolder(DataPath::native(folders.data, relative));
}

bool folderExists(const AppFolders &folders, const QString &relative)
{
    return FileOps::folderExists(DataPath::native(folders.data, relative));
}

// Deletes the deletable plain files lying directly in the folder.
void deletePlainFiles(const QString &folder)
{
    // deleteFile skips read-only files, and the folder's later removal then fails.
    for (const QString &name : BookFiles::plainFiles(folder))
        BookFiles::deleteFile(folder + u'/' + name);
}

} // namespace

// A folder whose files may be deleted or replaced: a book folder as the naming
// rule makes them, not the placeholder or help book of the templates tree.
bool isBookFolder(const QString &bookDir)
{
    // The data-folder check comes first, so the patterns never see a path outside it.
    if (!DataPath::isInside(bookDir))
        return false;
    // Slashes are unified and trailing separators dropped so the pattern anchors on the last
    // component: "\Libraries\Library1\Collection2\Book3\" matches, while "...\Book3\BackUp" does
    // not.
    const QString unified = withoutSeparator(QString(bookDir).replace(u'/', u'\\'));
    static const QRegularExpression bookName(QStringLiteral("\\\\Book[0-9]+$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (!bookName.match(unified).hasMatch())
        return false;
    // One or more leading backslashes are accepted and case is ignored, so every spelling of the
    // templates tree is refused.
    static const QRegularExpression templates(QStringLiteral("^\\\\+Libraries\\\\+Templates\\\\"),
                                              QRegularExpression::CaseInsensitiveOption);
    return !templates.match(unified).hasMatch();
}

std::optional<QString> createCollectionFolder(const AppFolders &folders, const QString &libraryPath, int count, FolderRunCounters &counters)
{
    if (!DataPath::isInside(libraryPath) || !endsWithSeparator(libraryPath))
        return std::nullopt;
    const QString candidate =
        findFreeName(folders, libraryPath + QStringLiteral("Collection"), std::max(count, 0) + 1, counters.collections);
    if (!FileOps::makePath(DataPath::native(folders.data, candidate)))
        return std::nullopt;
    return candidate + u'\\';
}

void removeBookFolder(const AppFolders &folders, const QString &bookPath, bool queueMissing)
{
    if (!DataPath::isInside(bookPath))
        return;
    const QString book = withoutSeparator(bookPath);
    // BackUp and Date come before the book itself, because removeEmptyFolder cannot remove a
    // parent that still holds them.
    for (const QString &folder : {book + u'\\' + kBackUp, book + u'\\' + kDate, book}) {
        // Without queueMissing, a folder that was never created is skipped instead of queued.
        if (!queueMissing && !folderExists(folders, folder))
            continue;
        if (!removeFolder(folders, folder))
            DeletionQueue::queue(folders, folder);
    }
}

Created createBookFolder(const AppFolders &folders, const QString &collectionDir, int proposed, Naming naming, FolderRunCounters &counters)
{
    if (!DataPath::isInside(collectionDir) || !endsWithSeparator(collectionDir))
        return {};
    int localCounter = 0;
    // Only new books advance the shared run counter; a moved book's local counter starts at 0, so
    // its first retry is Book1.
    int &counter = naming == Naming::NewBook ? counters.books : localCounter;
    const QString book = findFreeName(folders, collectionDir + QStringLiteral("Book"), proposed, counter);
    if (!FileOps::makePath(DataPath::native(folders.data, book)))
        return {};

    // Date is tried only once BackUp was made; on failure the new-book rule also queues whichever
    // of the three folders is missing.
    const bool subfolders = FileOps::makePath(DataPath::native(folders.data, book + u'\\' + kBackUp))
                            && FileOps::makePath(DataPath::native(folders.data, book + u'\\' + kDate));
    if (!subfolders) {
        removeBookFolder(folders, book, naming == Naming::NewBook);
        return {Created::Status::SubfoldersFailed, {}};
    }
    return {Created::Status::Created, book};
}

bool fillFromTemplate(const AppFolders &folders, const QString &destination)
{
    return BookCopy(folders, BookCopyKind::TemplateFill, destination);
}

Created createNewBookFolder(const AppFolders &folders, const QString &collectionDir, int proposed, FolderRunCounters &counters)
{
    const Created created = createBookFolder(folders, collectionDir, proposed, Naming::NewBook, counters);
    if (!created.ok())
        return created;
    // The data folder, plus the relative path, plus a backslash gives the absolute folder ending
    // with a separator that BookCopy expects.
    if (fillFromTemplate(folders, folders.data + created.path + u'\\'))
        return created;
    // The folder is ours alone: what the failed fill left in it goes, and the
    // folders with it, so nothing stays behind that no catalogue names.
    deletePlainFiles(DataPath::native(folders.data, created.path));
    removeBookFolder(folders, created.path, true);
    return {Created::Status::TemplateFailed, {}};
}

namespace {

bool deleteBookFolders(const AppFolders &folders, const QString &bookDir)
{
    const QString book = withSeparator(bookDir);
    bool allGone = true;
    for (const QString &folder : {book + kBackUp, book + kDate, book}) {
        // Unlike removeBookFolder, a folder that does not exist is skipped and not counted as a
        // failure.
        if (!folderExists(folders, folder))
            continue;
        deletePlainFiles(DataPath::native(folders.data, folder));
        if (!removeFolder(folders, folder)) {
            DeletionQueue::queue(folders, folder);
            allGone = false;
        }
    }
    return allGone;
}

} // namespace

bool deleteBookFolder(const AppFolders &folders, const QString &bookDir)
{
    // isBookFolder is checked first, so a damaged path deletes nothing.
    return isBookFolder(bookDir) && deleteBookFolders(folders, bookDir);
}

bool deleteHelpLibraryBookFolder(const AppFolders &folders, const QString &bookDir)
{
    // Only below the help library's folder, never the template itself.
    static const QRegularExpression helpBook(
        QStringLiteral("^\\\\Libraries\\\\Templates\\\\Sample\\\\[^\\\\]+\\\\[^\\\\]+\\\\?$"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern demands exactly two components below Sample, so Sample itself and a collection
    // folder are refused, as is any path containing "..".
    const QString unified = QString(bookDir).replace(u'/', u'\\');
    if (!DataPath::isInside(unified) || !helpBook.match(unified).hasMatch() || unified.contains(QStringLiteral("..")))
        return false;
    // The text of the path is not enough: a link on the way could lead
    // into the user's library.
    const QString help = QFileInfo(DataPath::native(folders.data, QStringLiteral("\\Libraries\\Templates\\Sample"))).canonicalFilePath();
    const QFileInfo book(DataPath::native(folders.data, unified));
    // An empty Sample path would shrink the prefix to a bare '/', so it is refused first; a
    // missing book has an empty canonical path and fails the prefix test.
    if (help.isEmpty() || book.isSymLink() || !book.canonicalFilePath().startsWith(help + u'/'))
        return false;
    return deleteBookFolders(folders, unified);
}

bool moveBookFiles(const AppFolders &folders, const QString &oldBookDir, const QString &newBookPath)
{
    // sameFolder keeps the loop from copying files onto themselves and then deleting them.
    if (!isBookFolder(oldBookDir) || !isBookFolder(newBookPath)
        || DataPath::sameFolder(oldBookDir, newBookPath))
        return false;
    const QString oldBook = withSeparator(oldBookDir);
    const QString newBook = withSeparator(newBookPath);
    // The order is BackUp, Date, then the book folder, so each old subfolder is emptied and
    // removed before its parent.
    for (const QString &part : {kBackUp + u'\\', kDate + u'\\', QString()}) {
        const QString from = DataPath::native(folders.data, oldBook + part);
        const QString to = DataPath::native(folders.data, newBook + part);
        for (const QString &name : BookFiles::plainFiles(from)) {
            // copyReplacing refuses a read-only target, which ends the move with earlier parts
            // already moved.
            if (!BookFiles::copyReplacing(from + u'/' + name, to + u'/' + name))
                return false;
            // A source that cannot be deleted keeps its folder, which is then queued.
            BookFiles::deleteFile(from + u'/' + name);
        }
        if (folderExists(folders, oldBook + part) && !removeFolder(folders, oldBook + part))
            DeletionQueue::queue(folders, oldBook + part);
    }
    return true;
}

bool copyBookFiles(const AppFolders &folders, const QString &oldBookDir, const QString &newBookPath)
{
    if (!isBookFolder(oldBookDir) || !isBookFolder(newBookPath) || DataPath::sameFolder(oldBookDir, newBookPath))
        return false;
    const QString oldBook = withSeparator(oldBookDir);
    const QString newBook = withSeparator(newBookPath);
    for (const QString &part : {kBackUp + u'\\', kDate + u'\\', QString()}) {
        const QString from = DataPath::native(folders.data, oldBook + part);
        const QString to = DataPath::native(folders.data, newBook + part);
        // A target subfolder is made only when its source part has files.
        if (!BookFiles::plainFiles(from).isEmpty() && !FileOps::makePath(to))
            return false;
        for (const QString &name : BookFiles::plainFiles(from)) {
            if (!BookFiles::copyReplacing(from + u'/' + name, to + u'/' + name))
                return false;
        }
    }
    return true;
}

void deleteBookCopies(const AppFolders &folders, const QString &newBookPath)
{
    if (!isBookFolder(newBookPath))
        return;
    const QString book = withSeparator(newBookPath);
    // Every deletable plain file in the new folder's three parts goes, not only those that
    // copyBookFiles wrote.
    for (const QString &part : {kBackUp + u'\\', kDate + u'\\', QString()})
        deletePlainFiles(DataPath::native(folders.data, book + part));
}

} // namespace BookFolders
