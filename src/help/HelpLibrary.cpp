/*
 * Sets up and clears the scratch library that help mode uses, all inside one folder under the data
 * folder. fillBookFolder copies the template's plain files there. writeCatalogue writes a
 * LibTune.ini in which every book entry names that same folder. emptyBookFolder deletes the files
 * again and leaves the folders. Paths pass through nativePath before any file access.
 */
#include "help/HelpLibrary.h"

#include "help/HelpFile.h"
#include "help/HelpKeys.h"
#include "library/BookFiles.h"
#include "library/CatalogueKeys.h"
#include "platform/NativePath.h"
#include "settings/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <array>

// Defines the "quillery.help" category; the welcome window declares it and logs under it too.
Q_LOGGING_CATEGORY(lcHelp, "quillery.help")

namespace HelpLibrary {

namespace K = CatalogueKeys;

QString relativeBookFolder()
{
    return QStringLiteral("\\Libraries\\Templates\\Sample\\");
}

QString bookFolder(const AppFolders &folders)
{
    return folders.data + relativeBookFolder();
}

int booksInCollection(int collection)
{
    // Example: collection 2 has 4 books, while 0 or 10 yield 0, so an out-of-range number never
    // indexes the array.
    static constexpr std::array<int, HelpKeys::CollectionCount> counts{15, 4, 9, 10, 11, 12, 13, 14, 15};
    return collection >= 1 && collection <= HelpKeys::CollectionCount ? counts[collection - 1] : 0;
}

bool fillBookFolder(const AppFolders &folders)
{
    const QString target = nativePath(bookFolder(folders));
    // The folder is created first, with any missing parents, so the copy has a target.
    QDir().mkpath(target);
    return BookFiles::copyPlainFiles(nativePath(folders.templatesFolder()), target);
}

void writeCatalogue(const AppFolders &folders, const HelpFile &help)
{
    const QString relative = relativeBookFolder();
    Profile catalogue(nativePath(bookFolder(folders) + QStringLiteral("LibTune.ini")));
    catalogue.writeInteger(K::collections(), K::count(), HelpKeys::CollectionCount);
    catalogue.writeInteger(K::collections(), K::curCollectionNum(), 1);
    catalogue.writeInteger(K::collections(), K::curBookNum(), 1);
    catalogue.writeInteger(K::collections(), K::sortedCollections(), 0);
    catalogue.writeInteger(K::collections(), K::sortedBooks(), 0);
    // Book names restart at BookName1 in each collection, so collection 2 gets BookName1 to
    // BookName4. Every book's folder entry is the same relative help folder.
    for (int c = 1; c <= HelpKeys::CollectionCount; ++c) {
        const QString section = K::collectionSection(c);
        catalogue.writeString(section, K::name(), help.text(QStringLiteral("CollectionName%1").arg(c)));
        const int books = booksInCollection(c);
        catalogue.writeInteger(section, K::booksCount(), books);
        for (int b = 1; b <= books; ++b) {
            catalogue.writeString(section, K::bookName(b), help.text(QStringLiteral("BookName%1").arg(b)));
            catalogue.writeString(section, K::bookDir(b), relative);
        }
    }
    catalogue.flush();
}

bool emptyBookFolder(const AppFolders &folders)
{
    const QString folder = nativePath(bookFolder(folders));
    bool all = true;
    // The empty name stands for the book folder itself; "Date" and "BackUp" are its subfolders.
    for (const QString &sub : {QString(), QStringLiteral("/Date"), QStringLiteral("/BackUp")}) {
        const QDir dir(folder + sub);
        // A link is never followed: what it leads to may be the user's.
        if (!sub.isEmpty() && QFileInfo(dir.path()).isSymLink())
            continue;
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            QFile file(dir.filePath(name));
            // A failure does not stop the loop: the remaining files are still removed, and the
            // result becomes false.
            if (!file.remove()) {
                // Held by another program: the folder is emptied again at
                // the next start.
                all = false;
                qCWarning(lcHelp) << "a file of the help book could not be deleted:" << file.fileName()
                                  << file.errorString();
            }
        }
    }
    return all;
}

} // namespace HelpLibrary
