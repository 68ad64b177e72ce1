#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Folder work an organizer commit owes the library, in stored paths
// relative to the data folder.
struct MovedBook
{
    QString oldBookDir;   // the book's folder before the move
    QString newBookPath;  // its new folder, made when the move was edited
    friend bool operator==(const MovedBook &, const MovedBook &) = default;
};

// A deleted book goes to the library's trash; what it needs to come back
// travels with it.
struct DeletedBook
{
    QString bookDir;
    QString name;
    QString collection;  // the name of the collection it was deleted from
    bool isBackUp = false;
    friend bool operator==(const DeletedBook &, const DeletedBook &) = default;
};

// A book brought back from the trash into the folder made for it.
struct RestoredBook
{
    QString entry;        // its entry in the trash
    QString newBookPath;  // its new folder, made when the restore was edited
    friend bool operator==(const RestoredBook &, const RestoredBook &) = default;
};

struct FolderWork
{
    QStringList collectionFolders;  // of deleted collections, to remove
    QList<DeletedBook> deletedBooks;  // to move into the trash
    QList<MovedBook> movedBooks;
    QList<RestoredBook> restoredBooks;
    // Folders made for moved and restored books since the last commit:
    // removed when the edits are thrown away.
    QStringList rollback;

    QStringList deletedBookDirs() const
    {
        QStringList dirs;
        for (const DeletedBook &book : deletedBooks)
            dirs << book.bookDir;
        return dirs;
    }
    bool isEmpty() const
    {
        return collectionFolders.isEmpty() && deletedBooks.isEmpty() && movedBooks.isEmpty() && restoredBooks.isEmpty()
               && rollback.isEmpty();
    }
    void clear() { *this = FolderWork(); }
};
