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

struct FolderWork
{
    QStringList collectionFolders;  // of deleted collections, to remove
    QStringList bookFolders;        // of deleted books, to delete
    QList<MovedBook> movedBooks;
    // Folders made for moved books since the last commit: removed when the
    // edits are thrown away.
    QStringList rollback;

    bool isEmpty() const
    {
        return collectionFolders.isEmpty() && bookFolders.isEmpty() && movedBooks.isEmpty() && rollback.isEmpty();
    }
    void clear() { *this = FolderWork(); }
};
