#pragma once

#include "library/FolderWork.h"
#include "settings/AppFolders.h"

#include <QString>

// Puts an organizer's edits into effect on disk so that, at every instant,
// the catalogue names only folders that hold their books:
//   1. a commit journal in the library folder records the folder work and a
//      digest of the new catalogue;
//   2. the moved books' files are copied into their new folders and synced;
//   3. the working copy replaces the catalogue atomically;
//   4. the old folders of moved books, the folders of deleted books and the
//      removed collection folders go (what cannot be removed is queued);
//   5. the journal goes.
// A failure before step 3 removes the copies and leaves the old catalogue
// and every old folder whole. Once the catalogue is replaced the commit has
// happened: a folder that cannot go is queued, and if even that fails the
// journal stays for the next start to finish. A run cut short anywhere is finished or undone
// at the next start by recoverInterruptedCommits().
class OrganizerCommit
{
public:
    enum class Step { JournalWritten = 1, BooksCopied, CatalogueReplaced, OldFoldersRemoved, Finished };
    enum class Result { Done, JournalFailed, CopyFailed, ReplaceFailed, Stopped };

    // libraryFolder: stored form, ending with a backslash.
    OrganizerCommit(const AppFolders &folders, const QString &libraryFolder);

    // For tests: the run stops right after this step, as if the program had
    // died there.
    void stopAfter(Step step) { m_stopAfter = step; }

    Result run(const FolderWork &work);

    static QString journalName() { return QStringLiteral("Commit.jnl"); }
    static QString workingCopyName() { return QStringLiteral("Tmp.ini"); }
    static QString catalogueName() { return QStringLiteral("LibTune.ini"); }

private:
    bool stopsAfter(Step step) const { return m_stopAfter == step; }

    AppFolders m_folders;
    QString m_library;
    Step m_stopAfter = Step(0);
};

// Finishes or undoes any commit a previous run left behind, in every library
// the settings name: forward when the catalogue on disk is the one the
// journal expected, backward otherwise. Returns the number of journals
// handled.
int recoverInterruptedCommits(const AppFolders &folders);
