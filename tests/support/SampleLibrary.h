#pragma once

#include "library/CatalogueTypes.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A library written out in full for a window test: collection c in folder
// Collection<c>, its book b in Book<b> with "Date" and "BackUp", each book a
// copy of the empty template book. Books and collections are not sorted
// unless `sorted`.
struct SampleLibrary
{
    using Collection = QPair<QString, QStringList>;

    // dataFolder: the native data folder holding "Libraries".
    static bool write(const QString &dataFolder, const QList<Collection> &collections, BookRef current,
                      bool sorted = true)
    {
        const QString library = dataFolder + "/Libraries/Library1";
        QDir(library).removeRecursively();
        QDir().mkpath(library);
        QString text = QStringLiteral("[Collections]\nCount=%1\nCurCollectionNum=%2\nCurBookNum=%3\n"
                                      "CollectionIDCount=%1\nSortedCollections=%4\nSortedBooks=%4\n")
                           .arg(collections.size()).arg(current.collection).arg(current.book).arg(sorted ? 1 : 0);
        int bookIds = 0;
        QString sections;
        for (int c = 1; c <= collections.size(); ++c) {
            text += QStringLiteral("CollectionID%1=%1\n").arg(c);
            const QString dir = QStringLiteral("\\Libraries\\Library1\\Collection%1\\").arg(c);
            sections += QStringLiteral("\n[Collection%1]\nName=%2\nDir=%3\n").arg(c).arg(collections[c - 1].first, dir);
            if (!collections[c - 1].second.isEmpty())
                sections += QStringLiteral("BooksCount=%1\n").arg(collections[c - 1].second.size());
            QDir().mkpath(library + QStringLiteral("/Collection%1").arg(c));
            for (int b = 1; b <= collections[c - 1].second.size(); ++b) {
                sections += QStringLiteral("BookName%1=%2\nBookDir%1=%3Book%1\\\nBookID%1=%4\n")
                                .arg(b).arg(collections[c - 1].second[b - 1], dir).arg(++bookIds);
                const QString folder = library + QStringLiteral("/Collection%1/Book%2").arg(c).arg(b);
                QDir().mkpath(folder + "/Date");
                QDir().mkpath(folder + "/BackUp");
                if (!QFile::copy(dataFolder + "/Libraries/Templates/bf.db", folder + "/bf.db"))
                    return false;
            }
        }
        text += QStringLiteral("BookIDCount=%1\n").arg(bookIds) + sections;
        QFile file(library + "/LibTune.ini");
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(text.toUtf8());
        return true;
    }
};
