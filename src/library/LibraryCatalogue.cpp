/*
 * Every method opens its own Profile on the catalogue path, reads or writes it, and for writes
 * flushes before returning, so nothing is cached between calls. Reading rules (counts, display
 * order, usability, replacement, folder values) live in CatalogueRules; this class adds the path,
 * joins stored folders to the data folder with DataPath::join, and guards writes. Writing methods
 * call requireWritable first, so a catalogue without a path raises AppError before any key is
 * written. The append methods do all their writes on one Profile and flush once at the end, so the
 * count, the keys and the issued identifier reach the file together.
 */
#include "library/LibraryCatalogue.h"

#include "library/CatalogueKeys.h"
#include "library/CatalogueRules.h"
#include "library/DataPath.h"
#include "library/LibraryLocation.h"
#include "platform/AppError.h"
#include "settings/Profile.h"

namespace K = CatalogueKeys;

LibraryCatalogue::LibraryCatalogue(QString path, QString dataFolder)
    : m_path(std::move(path)), m_dataFolder(std::move(dataFolder))
{
}

// The path is read from the settings file now, which is why a caller should make a fresh object
// for each operation rather than keep one.
LibraryCatalogue LibraryCatalogue::current(const AppFolders &folders)
{
    return LibraryCatalogue(LibraryLocation::cataloguePath(folders), folders.data);
}

void LibraryCatalogue::requireWritable() const
{
    if (m_path.isEmpty())
        throw AppError(QStringLiteral("Unable to write to the library catalogue: the settings name no library folder."));
}

// Each reader opens the file anew and leaves bounds and defaults to CatalogueRules.
int LibraryCatalogue::collectionCount() const
{
    Profile catalogue(m_path);
    return CatalogueRules::collectionCount(catalogue);
}

int LibraryCatalogue::booksCount(int collection) const
{
    Profile catalogue(m_path);
    return CatalogueRules::booksCount(catalogue, collection);
}

QList<CatalogueEntry> LibraryCatalogue::collectionsInDisplayOrder() const
{
    Profile catalogue(m_path);
    return CatalogueRules::collectionsInDisplayOrder(catalogue);
}

QList<CatalogueEntry> LibraryCatalogue::booksInDisplayOrder(int collection) const
{
    Profile catalogue(m_path);
    return CatalogueRules::booksInDisplayOrder(catalogue, collection);
}

QList<CatalogueShelf> LibraryCatalogue::shelvesInDisplayOrder() const
{
    Profile catalogue(m_path);
    return CatalogueRules::shelvesInDisplayOrder(catalogue);
}

BookRef LibraryCatalogue::recordedCurrentBook() const
{
    const Profile catalogue(m_path);
    return CatalogueRules::recordedCurrentBook(catalogue);
}

bool LibraryCatalogue::isUsableBook(BookRef book) const
{
    Profile catalogue(m_path);
    return CatalogueRules::isUsableBook(catalogue, book);
}

std::optional<BookRef> LibraryCatalogue::replacementBook() const
{
    Profile catalogue(m_path);
    return CatalogueRules::replacementBook(catalogue);
}

// The check and the replacement come from the same reading of the file. If the recorded (2,5) is
// not usable and the replacement is (1,1), both current keys become 1 and 1 and are flushed, so
// the next start finds a usable book at once. When there is no replacement nothing is written and
// none is returned.
std::optional<BookRef> LibraryCatalogue::resolveCurrentBook()
{
    Profile catalogue(m_path);
    const BookRef recorded = CatalogueRules::recordedCurrentBook(catalogue);
    if (CatalogueRules::isUsableBook(catalogue, recorded))
        return recorded;
    const std::optional<BookRef> replacement = CatalogueRules::replacementBook(catalogue);
    if (replacement) {
        requireWritable();
        catalogue.writeInteger(K::collections(), K::curCollectionNum(), replacement->collection);
        catalogue.writeInteger(K::collections(), K::curBookNum(), replacement->book);
        catalogue.flush();
    }
    return replacement;
}

// The book's folder value from CatalogueRules::bookDir, joined to the data folder.
QString LibraryCatalogue::bookFolder(BookRef book) const
{
    Profile catalogue(m_path);
    return DataPath::join(m_dataFolder, CatalogueRules::bookDir(catalogue, book));
}

QString LibraryCatalogue::currentBookFolder() const
{
    Profile catalogue(m_path);
    return DataPath::join(m_dataFolder, CatalogueRules::bookDir(catalogue, CatalogueRules::recordedCurrentBook(catalogue)));
}

// Reads the keys directly, without CatalogueRules' bounds, so a number past the counts gives empty
// names rather than an error.
BookNames LibraryCatalogue::names(BookRef book) const
{
    const Profile catalogue(m_path);
    const QString section = K::collectionSection(book.collection);
    return {catalogue.readString(section, K::name(), QString()),
            catalogue.readString(section, K::bookName(book.book), QString())};
}

// One reading serves both names and the folder; the join is skipped for an empty folder value, so
// the folder stays empty.
CatalogueBook LibraryCatalogue::book(BookRef book) const
{
    Profile catalogue(m_path);
    const QString section = K::collectionSection(book.collection);
    const QString dir = CatalogueRules::bookDir(catalogue, book);
    return {{catalogue.readString(section, K::name(), QString()),
             catalogue.readString(section, K::bookName(book.book), QString())},
            dir.isEmpty() ? QString() : DataPath::join(m_dataFolder, dir)};
}

BookNames LibraryCatalogue::currentNames() const
{
    return names(recordedCurrentBook());
}

// Writes the numbers as given; it does not check that they name a usable book.
void LibraryCatalogue::recordCurrentBook(BookRef book)
{
    requireWritable();
    Profile catalogue(m_path);
    catalogue.writeInteger(K::collections(), K::curCollectionNum(), book.collection);
    catalogue.writeInteger(K::collections(), K::curBookNum(), book.book);
    catalogue.flush();
}

// CatalogueRules advances the counter in this Profile; the flush stores it, so the next call,
// which opens the file anew, issues a different identifier.
int LibraryCatalogue::issueCollectionId()
{
    requireWritable();
    Profile catalogue(m_path);
    const int id = CatalogueRules::issueCollectionId(catalogue);
    catalogue.flush();
    return id;
}

int LibraryCatalogue::issueBookId()
{
    requireWritable();
    Profile catalogue(m_path);
    const int id = CatalogueRules::issueBookId(catalogue);
    catalogue.flush();
    return id;
}

namespace {
// Runs before the catalogue is opened, so a rejected folder value leaves the file untouched.
void requireInside(const QString &dir)
{
    if (!DataPath::isInside(dir))
        throw AppError(QStringLiteral("Refused to record a folder outside the data folder: %1").arg(dir));
}
} // namespace

// Example: a stored Count of 3 gives collection 4; its folder and name are written, Count becomes
// 4, then its order key and identifier follow. A negative Count is clamped to 0, giving collection
// 1.
int LibraryCatalogue::appendCollection(const QString &name, const QString &dir)
{
    requireWritable();
    requireInside(dir);
    Profile catalogue(m_path);
    // The stored count, not the bounded one: appending continues the list the
    // file claims to have.
    const int number = std::max(catalogue.readInteger(K::collections(), K::count(), 0), 0) + 1;
    const QString section = K::collectionSection(number);
    catalogue.writeString(section, K::dir(), dir);
    catalogue.writeString(section, K::name(), name);
    catalogue.writeInteger(K::collections(), K::count(), number);
    CatalogueRules::writeAppendedCollectionOrder(catalogue, number);
    // Issued on the same Profile, so the advanced counter and the new identifier key are flushed
    // together.
    const int id = CatalogueRules::issueCollectionId(catalogue);
    catalogue.writeInteger(K::collections(), K::collectionId(number), id);
    catalogue.flush();
    return number;
}

int LibraryCatalogue::appendBook(int collection, const QString &name, const QString &bookDir)
{
    requireWritable();
    requireInside(bookDir);
    Profile catalogue(m_path);
    const QString section = K::collectionSection(collection);
    // An absent or negative BooksCount counts as 0, so the first book of a collection gets number
    // 1.
    const int number = std::max(catalogue.readInteger(section, K::booksCount(), 0), 0) + 1;
    catalogue.writeString(section, K::bookName(number), name);
    catalogue.writeString(section, K::bookDir(number), bookDir);
    catalogue.writeInteger(section, K::booksCount(), number);
    const int id = CatalogueRules::issueBookId(catalogue);
    catalogue.writeInteger(section, K::bookId(number), id);
    CatalogueRules::writeAppendedBookOrder(catalogue, collection, number);
    // These two keys mark the book created last.
    catalogue.writeInteger(K::collections(), K::newBookCollection(), collection);
    catalogue.writeInteger(K::collections(), K::newBook(), number);
    catalogue.flush();
    return number;
}

// An empty path returns quietly here instead of raising, so a first run without a library does not
// fail.
void LibraryCatalogue::nameFirstCollection(const QString &collectionName, const QString &bookName)
{
    Profile catalogue(m_path);
    // Without a first collection there is nothing to name; writing the keys
    // anyway would leave a section above "Count".
    if (m_path.isEmpty() || CatalogueRules::collectionCount(catalogue) < 1)
        return;
    const QString section = K::collectionSection(1);
    // Only missing keys are written; an existing name, even an empty one, is kept.
    if (!catalogue.valueExists(section, K::name()))
        catalogue.writeString(section, K::name(), collectionName);
    if (!catalogue.valueExists(section, K::bookName(1)))
        catalogue.writeString(section, K::bookName(1), bookName);
    catalogue.flush();
}
