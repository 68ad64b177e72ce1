#pragma once

#include "library/FolderWork.h"
#include "settings/AppFolders.h"

#include <QDateTime>
#include <QString>
#include <functional>

// Puts an organizer's edits into effect on disk so that, at every instant,
// the catalogue names only folders that hold their books, and no book is
// ever gone:
//   1. a commit journal in the library folder records the folder work, the
//      trash entries of deleted books and a digest of the new catalogue;
//   2. books brought back leave the trash (a rename);
//   3. the moved books' files are copied into their new folders and synced;
//   4. deleted books' folders go into the library's trash (a rename);
//   5. the working copy replaces the catalogue atomically;
//   6. the old folders of moved books, the removed collection folders and
//      the emptied trash entries go (what cannot be removed is queued);
//   7. the journal goes.
// A failure before step 5 undoes 2 to 4 and leaves the old catalogue and
// every old folder whole. Once the catalogue is replaced the commit has
// happened: a folder that cannot go is queued, and if even that fails the
// journal stays for the next start to finish. A run cut short anywhere is finished or undone
// at the next start by recoverInterruptedCommits().
class OrganizerCommit
{
public:
    enum class Step {
        JournalWritten = 1,
        BooksRestored,
        BooksCopied,
        MovedToTrash,
        CatalogueReplaced,
        OldFoldersRemoved,
        Finished
    };
    enum class Result { Done, JournalFailed, CopyFailed, TrashFailed, ReplaceFailed, Stopped };

    // libraryFolder: stored form, ending with a backslash.
    OrganizerCommit(const AppFolders &folders, const QString &libraryFolder);

    // For tests: the run stops right after this step, as if the program had
    // died there.
    void stopAfter(Step step) { m_stopAfter = step; }
    // For tests: the time the trash notes record.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    Result run(const FolderWork &work);

    static QString journalName() { return QStringLiteral("Commit.jnl"); }
    static QString workingCopyName() { return QStringLiteral("Tmp.ini"); }
    static QString catalogueName() { return QStringLiteral("LibTune.ini"); }

private:
    bool stopsAfter(Step step) const { return m_stopAfter == step; }

    AppFolders m_folders;
    QString m_library;
    QString m_libraryPath;  // the same, relative to the data folder
    std::function<QDateTime()> m_clock;
    Step m_stopAfter = Step(0);
};

// Finishes or undoes any commit a previous run left behind, in every library
// the settings name: forward when the catalogue on disk is the one the
// journal expected, backward otherwise. Returns the number of journals
// handled.
int recoverInterruptedCommits(const AppFolders &folders);
