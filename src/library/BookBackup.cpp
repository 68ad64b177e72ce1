/*
 * Makes and restores a book's backup through staging folders, so that every step replacing live
 * files is a rename. Both backUp and restore first call recoverInterrupted, then copyAll into a
 * staging folder, then check the copied book file with bookFileSound, and only then swap. A
 * failure before the swap only deletes the staging folder. The test stop point returns Done early
 * at the places where a crash would leave folders behind, so recoverInterrupted can be exercised
 * on them.
 */
#include "library/BookBackup.h"

#include "library/BookFiles.h"
#include "library/LibraryLog.h"
#include "platform/AppError.h"
#include "platform/FileOps.h"
#include "platform/sqlite/SqliteConnection.h"
#include "platform/sqlite/SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using Result = BookBackup::Result;
using Progress = BookBackup::Progress;

// These fixed subfolder names inside the book folder are also how recoverInterrupted finds what a
// cut-short run left.
const QString kBackUp = QStringLiteral("BackUp");
const QString kBackUpNew = QStringLiteral("BackUp.new");
const QString kBackUpOld = QStringLiteral("BackUp.old");
const QString kRestoreNew = QStringLiteral("Restore.new");
const QString kRestoreOld = QStringLiteral("Restore.old");
const QString kBookFile = QStringLiteral("bf.db");

// Joins with '/', which Qt accepts on every platform; for example, in("C:/b", "bf.db") gives
// "C:/b/bf.db".
QString in(const QString &folder, const QString &name)
{
    return folder + u'/' + name;
}

void removeFolder(const QString &folder)
{
    QDir dir(folder);
    // A missing folder counts as removed and is not logged, so cleaning up a staging folder that
    // was never made does nothing.
    if (dir.exists() && !dir.removeRecursively())
        qCWarning(lcLibrary) << "could not remove" << folder;
}

bool hasReadOnlyFile(const QString &folder)
{
    // True as soon as any plain file lacks owner write permission, which leaves a backup the user
    // protected untouched.
    for (const QString &name : BookFiles::plainFiles(folder))
        if (BookFiles::isReadOnly(in(folder, name)))
            return true;
    return false;
}

// Copies every plain file of `from` into the fresh folder `to`, synced.
Result copyAll(const QString &from, const QString &to, const Progress &progress)
{
    const QStringList names = BookFiles::plainFiles(from);
    // An empty source returns before the target is removed or created.
    if (names.isEmpty())
        return Result::NoFiles;
    // A staging folder left by an earlier run is cleared first, so no stale file from it is
    // swapped in.
    removeFolder(to);
    if (!QDir().mkpath(to))
        return Result::CopyFailed;
    for (const QString &name : names) {
        // The size is read once and passed as the total with every progress call; for example, a
        // 4096-byte file reports (name, 0, 4096) and then each done count the copy reports.
        const qint64 size = QFileInfo(in(from, name)).size();
        if (progress)
            progress(name, 0, size);
        const bool copied = FileOps::copyFile(in(from, name), in(to, name), [&](qint64 done) {
            if (progress)
                progress(name, done, size);
        });
        if (!copied) {
            qCWarning(lcLibrary) << "could not copy" << in(from, name) << "to" << to;
            // The partly filled staging folder stays here; both callers remove it on any result
            // other than Done.
            return Result::CopyFailed;
        }
    }
    return Result::Done;
}

// The copied book file opens and passes SQLite's quick check.
bool bookFileSound(const QString &folder)
{
    const QString file = in(folder, kBookFile);
    if (!QFile::exists(file))
        return true;  // nothing of the book table to check
    try {
        SqliteConnection db;
        db.openExisting(file);
        SqliteStatement check(db.handle(), QStringLiteral("PRAGMA quick_check"));
        // quick_check returns one row with the text "ok" when it finds nothing wrong; no row, or
        // any other text, counts as damage.
        const bool ok = check.step() && check.textValue(0) == QStringLiteral("ok");
        if (!ok)
            qCWarning(lcLibrary) << "the copy" << file << "fails the check";
        return ok;
    } catch (const AppError &error) {
        qCWarning(lcLibrary) << "the copy" << file << "cannot be checked:" << error.message();
        return false;
    }
}

} // namespace

BookBackup::BookBackup(QString bookFolder, Progress progress)
    : m_book(std::move(bookFolder)), m_progress(std::move(progress))
{
}

BookBackup::Result BookBackup::backUp()
{
    const QString &bookFolder = m_book;
    const Progress &progress = m_progress;
    // Runs first, so leftovers of a cut-short run are undone before the BackUp.new and BackUp.old
    // names are reused.
    recoverInterrupted(bookFolder);
    const QString backUp = in(bookFolder, kBackUp);
    const QString staged = in(bookFolder, kBackUpNew);
    const QString old = in(bookFolder, kBackUpOld);
    // A file the user made read-only in the backup is theirs to keep: the
    // backup is not replaced.
    if (hasReadOnlyFile(backUp))
        return Result::ReadOnly;
    // The book folder itself is the source; subfolders are not plain files, so BackUp and the
    // staging folders never end up inside the backup.
    Result result = copyAll(bookFolder, staged, progress);
    if (result == Result::Done && !bookFileSound(staged))
        result = Result::Damaged;
    if (result != Result::Done) {
        removeFolder(staged);
        return result;
    }
    // Test stop: the staging folder stays, as after a crash; recoverInterrupted then deletes it
    // and the old backup remains.
    if (m_stopAt == StopAt::CopiesMade)
        return Result::Done;
    // The swap: the old backup steps aside, the new one takes its name, the
    // old one goes. Each step is one rename.
    const bool hadBackUp = QFileInfo::exists(backUp);
    // With no earlier backup this rename is skipped, and the staging folder simply takes the name.
    if (hadBackUp && !QDir().rename(backUp, old)) {
        removeFolder(staged);
        return Result::SwapFailed;
    }
    // Test stop between the renames: only BackUp.old exists, which recoverInterrupted renames back
    // to BackUp.
    if (m_stopAt == StopAt::HalfSwapped)
        return Result::Done;
    if (!QDir().rename(staged, backUp)) {
        // The old backup returns to its name, so a failed swap leaves the previous backup in
        // place.
        if (hadBackUp)
            QDir().rename(old, backUp);
        removeFolder(staged);
        return Result::SwapFailed;
    }
    // Removed only once the new backup holds the name; if the run stops before this,
    // recoverInterrupted finds both folders and drops BackUp.old.
    removeFolder(old);
    return Result::Done;
}

BookBackup::Result BookBackup::restore()
{
    const QString &bookFolder = m_book;
    const Progress &progress = m_progress;
    recoverInterrupted(bookFolder);
    const QString staged = in(bookFolder, kRestoreNew);
    const QString old = in(bookFolder, kRestoreOld);
    // An empty BackUp gives NoFiles, and the book is not touched.
    Result result = copyAll(in(bookFolder, kBackUp), staged, progress);
    if (result == Result::Done && !bookFileSound(staged))
        result = Result::Damaged;
    // Names come from the staging copy, so only files the backup holds are replaced; book files
    // absent from it stay.
    const QStringList names = BookFiles::plainFiles(staged);
    if (result == Result::Done) {
        // Every name is checked before any swap, so a single read-only book file stops the restore
        // with nothing replaced.
        for (const QString &name : names)
            if (BookFiles::isReadOnly(in(bookFolder, name)))
                result = Result::ReadOnly;
    }
    if (result != Result::Done) {
        removeFolder(staged);
        return result;
    }
    if (m_stopAt == StopAt::CopiesMade)
        return Result::Done;
    // Cleared and remade so that it holds only files this run replaced, because recoverInterrupted
    // moves back everything it finds there.
    removeFolder(old);
    if (!QDir().mkpath(old)) {
        removeFolder(staged);
        return Result::SwapFailed;
    }
    // Each of the book's files steps aside into "Restore.old" before its
    // copy from the backup takes its place.
    QStringList swapped;
    for (const QString &name : names) {
        // A file the backup holds but the book lacks has nothing to set aside, so on failure
        // nothing is moved back for it.
        const bool present = QFileInfo::exists(in(bookFolder, name));
        if ((present && !QFile::rename(in(bookFolder, name), in(old, name)))
            || !QFile::rename(in(staged, name), in(bookFolder, name))) {
            // Put back what was swapped, in reverse.
            if (present && !QFileInfo::exists(in(bookFolder, name)))
                QFile::rename(in(old, name), in(bookFolder, name));
            // Newest first, each earlier file's restored copy is deleted and its set-aside
            // original renamed back.
            for (auto it = swapped.crbegin(); it != swapped.crend(); ++it) {
                QFile::remove(in(bookFolder, *it));
                QFile::rename(in(old, *it), in(bookFolder, *it));
            }
            removeFolder(staged);
            removeFolder(old);
            return Result::SwapFailed;
        }
        swapped << name;
        // Test stop after the first file: Restore.old holds one original, which recoverInterrupted
        // returns.
        if (m_stopAt == StopAt::HalfSwapped)
            return Result::Done;
    }
    // Restore.old goes only after every name is in place; while it exists, recoverInterrupted
    // treats the restore as unfinished.
    removeFolder(staged);
    removeFolder(old);
    return Result::Done;
}

void BookBackup::recoverInterrupted(const QString &bookFolder)
{
    // Static, so the folder can be repaired before any BookBackup exists; each step is skipped
    // when its folder is absent, so a clean folder is left unchanged.
    const QString backUp = in(bookFolder, kBackUp);
    const QString backUpOld = in(bookFolder, kBackUpOld);
    const QString restoreOld = in(bookFolder, kRestoreOld);
    // A backup that stopped between its two renames: the old backup comes
    // back. One that stopped after them only left the old one to remove.
    if (QFileInfo::exists(backUpOld)) {
        if (!QFileInfo::exists(backUp)) {
            qCInfo(lcLibrary) << "an interrupted backup is undone in" << bookFolder;
            QDir().rename(backUpOld, backUp);
        } else {
            removeFolder(backUpOld);
        }
    }
    // A staging folder never holds the current backup, so it is always discarded.
    removeFolder(in(bookFolder, kBackUpNew));
    // A restore that stopped while swapping: the book's own files come back.
    if (QFileInfo::exists(restoreOld)) {
        qCInfo(lcLibrary) << "an interrupted restore is undone in" << bookFolder;
        // Each file in Restore.old is a book file that restore set aside, so it replaces whatever
        // copy now holds its name; restored files that had no original stay.
        for (const QString &name : BookFiles::plainFiles(restoreOld)) {
            QFile::remove(in(bookFolder, name));
            QFile::rename(in(restoreOld, name), in(bookFolder, name));
        }
        removeFolder(restoreOld);
    }
    removeFolder(in(bookFolder, kRestoreNew));
}
