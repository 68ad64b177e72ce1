/*
 * Turns typed names into one-line names and creates a collection or a book in the current library.
 * Each creation makes the folder on disk first and only then appends the entry to the catalogue,
 * so a failed folder leaves the catalogue untouched. Failures are logged, not raised:
 * createCollection returns an empty optional, and createBook returns a NewBook left at its
 * defaults or marked TemplateFailed.
 */
#include "bookshelf/LibraryCreation.h"

#include "bookshelf/BookshelfLog.h"
#include "context/AppContext.h"
#include "library/BookFolders.h"
#include "library/CatalogueKeys.h"
#include "library/CatalogueRules.h"
#include "library/LibraryCatalogue.h"
#include "library/LibraryLocation.h"
#include "platform/AppError.h"
#include "platform/NativePath.h"

namespace K = CatalogueKeys;

namespace LibraryCreation {

QString oneLineName(const QString &typed)
{
    QString name = typed;
    // Pairs go first, so a Windows line break becomes one space rather than two: "a\r\nb" gives "a
    // b".
    name.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // Every other break or tab becomes one space in place, so the length is unchanged.
    for (QChar &c : name)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return name;
}

QString cleanName(const QString &typed)
{
    // The cut follows the flattening, so MaxNameLength counts the one-line form, in UTF-16 units
    // as QString::left counts them.
    return oneLineName(typed).left(MaxNameLength);
}

std::optional<int> createCollection(AppContext &context, const QString &name)
{
    const AppFolders &folders = context.folders();
    const QString libraryPath = LibraryLocation::libraryPath(folders);
    // Without a library path nothing is created on disk or in the catalogue.
    if (libraryPath.isEmpty()) {
        qCWarning(lcBookshelf) << "no usable library path; the collection is not created";
        return std::nullopt;
    }
    LibraryCatalogue catalogue = LibraryCatalogue::current(folders);
    const std::optional<QString> dir =
        BookFolders::createCollectionFolder(folders, libraryPath, catalogue.collectionCount(), context.folderCounters());
    if (!dir) {
        qCWarning(lcBookshelf) << "the collection folder could not be created in" << libraryPath;
        return std::nullopt;
    }
    const int number = catalogue.appendCollection(cleanName(name), *dir);
    context.flags().lastCreatedCollectionDir = *dir;
    return number;
}

NewBook createBook(AppContext &context, int collection, const QString &name)
{
    const AppFolders &folders = context.folders();
    LibraryCatalogue catalogue = LibraryCatalogue::current(folders);
    NewBook book;
    Profile file(catalogue.path());
    const QString collectionDir = file.readString(K::collectionSection(collection), K::dir(), QString());
    // The next number after the stored count (3 books give 4) only names the new folder.
    const int proposed = CatalogueRules::booksCount(file, collection) + 1;
    // An empty folder, or one that isSafeRelativePath rejects, is refused before any folder is
    // made.
    if (collectionDir.isEmpty() || !isSafeRelativePath(collectionDir)) {
        qCWarning(lcBookshelf) << "collection" << collection << "has no usable folder:" << collectionDir;
        return book;
    }
    const BookFolders::Created folder = BookFolders::createNewBookFolder(
        folders, collectionDir, proposed, context.folderCounters());
    switch (folder.status) {
    case BookFolders::Created::Status::Created:
        break;
    // Only a template failure gets its own result; folder failures leave the defaults.
    case BookFolders::Created::Status::TemplateFailed:
        qCWarning(lcBookshelf) << "the new book could not be filled from the template";
        book.result = NewBook::Result::TemplateFailed;
        return book;
    case BookFolders::Created::Status::FolderFailed:
    case BookFolders::Created::Status::SubfoldersFailed:
        qCWarning(lcBookshelf) << "the new book's folder could not be created in" << collectionDir;
        return book;
    }
    // The book's number comes from appendBook, not from `proposed`, and its folder is stored with
    // a trailing backslash.
    book.ref = {collection, catalogue.appendBook(collection, cleanName(name), folder.path + QStringLiteral("\\"))};
    book.result = NewBook::Result::Created;
    context.flags().newBookCreated = true;
    return book;
}

} // namespace LibraryCreation
