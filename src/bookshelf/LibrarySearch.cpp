/*
 * Lists the current library's books as the search index sees them, and names the index file. books
 * reads the catalogue file once, walks its shelves in display order, and looks up each book's
 * folder and identifier in that same file. indexPath puts the index in the library folder.
 */
#include "bookshelf/LibrarySearch.h"

#include "library/CatalogueKeys.h"
#include "library/CatalogueRules.h"
#include "library/LibraryCatalogue.h"
#include "library/LibraryLocation.h"
#include "platform/NativePath.h"
#include "settings/Profile.h"

namespace K = CatalogueKeys;

namespace LibrarySearch {

QList<Book> books(const AppFolders &folders)
{
    const LibraryCatalogue catalogue = LibraryCatalogue::current(folders);
    Profile file(catalogue.path());
    QList<Book> out;
    for (const CatalogueShelf &shelf : CatalogueRules::shelvesInDisplayOrder(file)) {
        const CatalogueEntry &collection = shelf.collection;
        for (const CatalogueEntry &book : shelf.books) {
            const BookRef ref{collection.number, book.number};
            const QString dir = CatalogueRules::bookDir(file, ref);
            const int id = file.readInteger(K::collectionSection(collection.number), K::bookId(book.number), 0);
            // A book with no folder, or with an identifier of 0 or below (0 is also the default
            // for a missing key), is left out, so every listed book has a positive id.
            if (dir.isEmpty() || id <= 0)
                continue;
            out.append({id, ref, book.name, nativePath(folders.data + dir + QStringLiteral("bf.db"))});
        }
    }
    return out;
}

QString indexPath(const AppFolders &folders)
{
    const QString library = LibraryLocation::libraryFolder(folders);
    return library.isEmpty() ? QString() : nativePath(library + QStringLiteral("Search.idx"));
}

} // namespace LibrarySearch
