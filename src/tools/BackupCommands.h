#pragma once

#include "library/BookBackup.h"

#include <QString>

class AppContext;

// The Backup and Restore commands of the main window: the book's tables are
// closed around a copy of its files into its "BackUp" folder or back, with
// the user's confirmation, a progress window for long copies, the date of
// the backup kept in the book's date table and the book marked as backed up
// in the catalogue.
class BackupCommands
{
public:
    explicit BackupCommands(AppContext &context);

    void BackUpButtonClick();
    void RestoreBackUpButtonClick();

    // The date of the book's last backup in the system's short format, "NO
    // DATE" when the date table cannot be opened.
    QString ReadBackupDate() const;

    // For tests: copies stop as if the program had died there.
    void setStopAt(BookBackup::StopAt stop) { m_stopAt = stop; }

private:
    // Backup or restore of the current book's files, the window's title
    // showing the copy; false when it failed.
    bool copyBook(bool backup);
    void StampBackupDate();
    bool reopen(int report);
    void offer(int report) const;

    AppContext &m_context;
    BookBackup::StopAt m_stopAt = BookBackup::StopAt::Nowhere;
};
