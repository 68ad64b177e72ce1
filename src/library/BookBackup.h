#pragma once

#include <QString>
#include <functional>

// The backup of one book in its own "BackUp" subfolder, made and restored so
// that a failure or a crash at any moment leaves the book and its previous
// backup whole:
// - a backup copies the book's files into "BackUp.new", syncs them, checks
//   the copied book file with SQLite, and only then swaps the folder in
//   place of "BackUp" (the old one goes last);
// - a restore copies the backup's files into "Restore.new", checks them the
//   same way, then swaps the book's files for them one by one, keeping each
//   replaced file in "Restore.old" until all are in place; files the backup
//   does not hold stay.
// A run cut short leaves these folders behind; recoverInterrupted() puts the
// book folder right before the book is opened again.
class BookBackup
{
public:
    // The file being copied, its bytes copied so far and its size.
    using Progress = std::function<void(const QString &file, qint64 done, qint64 total)>;

    enum class Result {
        Done,
        NoFiles,     // the source folder holds no files
        CopyFailed,  // a file could not be copied
        Damaged,     // the copied book file fails SQLite's check
        ReadOnly,    // a file to be replaced is read-only
        SwapFailed,  // the copies could not be put in place
    };

    // For tests: a run ends right after the copies are complete, or in the
    // middle of the swap, as if the program had died there.
    enum class StopAt { Nowhere, CopiesMade, HalfSwapped };

    // bookFolder: the book's folder, native, without a trailing separator.
    explicit BookBackup(QString bookFolder, Progress progress = {});
    void setStopAt(StopAt stop) { m_stopAt = stop; }

    Result backUp();
    Result restore();

    // Finishes or undoes a backup or restore that was cut short.
    static void recoverInterrupted(const QString &bookFolder);

private:
    QString m_book;
    Progress m_progress;
    StopAt m_stopAt = StopAt::Nowhere;
};
