#pragma once

#include "library/CatalogueTypes.h"
#include "settings/AppFolders.h"

#include <QList>
#include <QString>

// The books of the current library as the search index knows them: by
// identifier, with their place, name and table file.
namespace LibrarySearch {

struct Book
{
    int id = 0;
    BookRef ref;
    QString name;
    QString file;  // native path of its bf.db
};

QList<Book> books(const AppFolders &folders);

// The index file beside the library's catalogue; empty without a library.
QString indexPath(const AppFolders &folders);

} // namespace LibrarySearch
