// Reads arbitrary bytes as a library catalogue: the shelves, the current
// book and its replacement, the checker's report, then one write, so the
// rules that guard stored folders and counts all meet damaged input.

#include "library/CatalogueChecker.h"
#include "library/LibraryCatalogue.h"
#include "platform/AppError.h"

#include "FuzzInputFile.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LibTune.ini"));
    if (!writeFuzzInput(path, data, size))
        return 0;
    try {
        LibraryCatalogue catalogue(path, dir.path());
        // Every call reads the whole file again, so only one book is looked
        // up by itself: the shelves already read every entry.
        const QList<CatalogueShelf> shelves = catalogue.shelvesInDisplayOrder();
        if (!shelves.isEmpty() && !shelves.first().books.isEmpty())
            catalogue.book(BookRef{shelves.first().collection.number, shelves.first().books.first().number});
        catalogue.replacementBook();
        catalogue.currentNames();
        CatalogueChecker::check(path);
        catalogue.resolveCurrentBook();
    } catch (const AppError &) {
    }
    return 0;
}
