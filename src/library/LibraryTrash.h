#pragma once

#include "settings/AppFolders.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One book in a library's trash.
struct TrashedBook
{
    QString entry;       // the entry's folder name inside the trash
    QString folder;      // the book folder's own name inside the entry ("Book7")
    QString name;
    QString collection;  // the name of the collection it was deleted from
    QDateTime deleted;
    bool isBackUp = false;
};

// Deleted books are not removed at once: their folders go into "Trash\" of
// their library (so the move is a rename on one file system and the trash
// travels with the library), one entry folder per book holding the book's
// folder under its own name and a note "Deleted.ini" with what is needed to
// bring it back. After KeepDays the start-up expiry deletes the files and
// hands the folders to the deletion queue.
//
// Paths are stored ones, relative to the data folder.
class LibraryTrash
{
public:
    static constexpr int KeepDays = 30;

    // libraryPath: the library's stored path, ending with a backslash.
    LibraryTrash(const AppFolders &folders, const QString &libraryPath);

    static QString folderName() { return QStringLiteral("Trash"); }
    static QString noteName() { return QStringLiteral("Deleted.ini"); }

    QString path() const { return m_library + folderName() + u'\\'; }
    QString entryPath(const QString &entry) const { return path() + entry; }
    // Where the entry keeps the book's folder (no trailing backslash).
    QString bookPath(const TrashedBook &book) const { return entryPath(book.entry) + u'\\' + book.folder; }

    // The books that can come back, newest first: entries with a note and
    // their book folder.
    QList<TrashedBook> books() const;
    std::optional<TrashedBook> book(const QString &entry) const;

    // A name for a new entry, not on disk and not among taken.
    QString freeEntryName(const QDateTime &now, const QStringList &taken) const;
    // Makes the entry's folder and note for the book about to move in.
    bool prepare(const TrashedBook &book);
    // The book folder goes into its prepared entry (a rename), and back.
    bool moveIn(const QString &bookDir, const TrashedBook &book);
    bool moveBack(const TrashedBook &book, const QString &bookDir);
    // The book folder leaves the trash for newBookPath, whose empty folders
    // (made beforehand to reserve the name) give way to it.
    bool moveOut(const TrashedBook &book, const QString &newBookPath);
    // Removes an entry whose book is no longer in it (note and folder; what
    // cannot be removed is queued). An entry still holding its book stays.
    void drop(const TrashedBook &book);

    // Deletes the books deleted KeepDays or more before now; returns how
    // many went.
    int expire(const QDateTime &now);

private:
    QString native(const QString &stored) const;
    std::optional<TrashedBook> readNote(const QString &entry) const;

    AppFolders m_folders;
    QString m_library;
};

// Start-up: the expiry above for every library the settings name.
void expireTrashedBooks(const AppFolders &folders, const QDateTime &now);
