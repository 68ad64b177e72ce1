#pragma once

#include "library/LibraryLocation.h"
#include "platform/NativePath.h"
#include "settings/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QString>

// The catalogue of a large library for the benchmarks: `collections`
// collections of `books` books, sorted by name. Only book 1 of collection 1
// gets a folder (with the template's empty book); a benchmark that needs
// more folders makes them.
inline void writeLargeLibrary(const AppFolders &folders, int collections, int books)
{
    QString text = QStringLiteral("[Collections]\r\nCount=%1\r\nCurCollectionNum=1\r\nCurBookNum=1\r\n"
                                  "CollectionIDCount=%1\r\nBookIDCount=%2\r\nSortedCollections=1\r\nSortedBooks=1\r\n")
                       .arg(collections).arg(collections * books);
    for (int c = 1; c <= collections; ++c)
        text += QStringLiteral("CollectionID%1=%1\r\n").arg(c);
    int id = 0;
    for (int c = 1; c <= collections; ++c) {
        const QString dir = QStringLiteral("\\Libraries\\Library1\\Collection%1\\").arg(c);
        text += QStringLiteral("\r\n[Collection%1]\r\nName=Collection %1\r\nDir=%2\r\nBooksCount=%3\r\n")
                    .arg(c).arg(dir).arg(books);
        for (int b = 1; b <= books; ++b)
            text += QStringLiteral("BookName%1=Book %2 of collection %3\r\nBookDir%1=%4Book%1\\\r\nBookID%1=%5\r\n")
                        .arg(b).arg(b, 3, 10, QLatin1Char('0')).arg(c).arg(dir).arg(++id);
        QDir().mkpath(nativePath(folders.data + dir));
    }
    QFile file(nativePath(LibraryLocation::cataloguePath(folders)));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text.toUtf8());
    file.close();
    QDir().mkpath(nativePath(folders.data + QStringLiteral("\\Libraries\\Library1\\Collection1\\Book1")));
    QFile::copy(nativePath(folders.templatesFolder() + QStringLiteral("bf.db")),
                nativePath(folders.data + QStringLiteral("\\Libraries\\Library1\\Collection1\\Book1\\bf.db")));
}
