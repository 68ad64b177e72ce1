/*
 * Repairs the settings file and the library catalogue when their contents are not understood, and
 * keeps last-good copies for later repairs. Each repair first sets the damaged file aside, then
 * tries its last good copy, and only then builds a fresh file. Settings come from the program's
 * setup copy with library folders re-registered; the catalogue is rebuilt by scanning collection
 * and book folders on disk. The Report records which step ended each repair, and errors while
 * building are logged rather than thrown.
 */
#include "library/DataRepair.h"

#include "library/CatalogueKeys.h"
#include "library/LibraryCatalogue.h"
#include "library/LibraryLocation.h"
#include "library/LibraryLog.h"
#include "platform/AppError.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "settings/IniFileCheck.h"
#include "settings/Profile.h"
#include "settings/SettingsSections.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace DataRepair {

namespace {

// The catalogue is checked against its main collections section only.
QStringList catalogueSections()
{
    return {CatalogueKeys::collections()};
}

// The subfolders stem + number of a folder, by number.
QList<std::pair<int, QString>> numberedFolders(const QString &nativeFolder, const QString &stem)
{
    // Matches stem plus 1 to 9 digits without a leading zero, case-insensitively, so the number
    // always fits an int. Book12 gives 12, while Book012 and Book0 do not match. Sorting orders
    // the pairs by number, then by name.
    const QRegularExpression name(QStringLiteral("^%1([1-9][0-9]{0,8})$").arg(stem),
                                  QRegularExpression::CaseInsensitiveOption);
    QList<std::pair<int, QString>> found;
    for (const QString &entry : QDir(nativeFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (match.hasMatch())
            found.append({match.captured(1).toInt(), entry});
    }
    std::sort(found.begin(), found.end());
    return found;
}

void registerLibraries(const AppFolders &folders)
{
    const QString libraries = nativePath(folders.data + QStringLiteral("\\Libraries"));
    Profile settings(folders.settingsFile());
    int first = 0;
    // Each numbered library folder holding LibTune.ini is written under its own number. Keys for
    // other numbers are left as they are, and first ends as the lowest registered number.
    for (const auto &[number, name] : numberedFolders(libraries, QStringLiteral("Library"))) {
        if (!FileOps::fileExists(libraries + u'/' + name + QStringLiteral("/LibTune.ini")))
            continue;
        settings.writeString(QStringLiteral("Libraries"), numbered(QStringLiteral("LibraryPath"), number),
                             QStringLiteral("\\Libraries\\") + name + u'\\');
        if (first == 0)
            first = number;
    }
    const int current = settings.readInteger(QStringLiteral("Libraries"), QStringLiteral("CurLibNum"), 1);
    const QString currentPath =
        settings.readString(QStringLiteral("Libraries"), numbered(QStringLiteral("LibraryPath"), current), QString());
    // When the current library's path is empty or its LibTune.ini is gone, CurLibNum moves to the
    // lowest registered library. With none registered, it stays as it was.
    const bool currentFound =
        !currentPath.isEmpty() && FileOps::fileExists(nativePath(folders.data + currentPath + QStringLiteral("LibTune.ini")));
    if (!currentFound && first > 0)
        settings.writeInteger(QStringLiteral("Libraries"), QStringLiteral("CurLibNum"), first);
    settings.flush();
}

int rebuildCatalogue(const AppFolders &folders, const QString &cataloguePath)
{
    const QString libraryPath = LibraryLocation::libraryPath(folders);
    const QString libraryFolder = nativePath(folders.data + libraryPath);
    {
        Profile empty(cataloguePath);
        empty.writeInteger(CatalogueKeys::collections(), CatalogueKeys::count(), 0);
        empty.flush();
    }
    LibraryCatalogue catalogue(cataloguePath, folders.data);
    int books = 0;
    // Collections are appended in folder-number order, named after their folders; the folder
    // number itself is not kept.
    for (const auto &[number, collection] : numberedFolders(libraryFolder, QStringLiteral("Collection"))) {
        Q_UNUSED(number);
        const QString collectionDir = libraryPath + collection + u'\\';
        const int c = catalogue.appendCollection(collection, collectionDir);
        const QString collectionFolder = libraryFolder + u'/' + collection;
        for (const auto &[bookNumber, book] : numberedFolders(collectionFolder, QStringLiteral("Book"))) {
            Q_UNUSED(bookNumber);
            // A book folder is taken only when it holds bf.db.
            if (!FileOps::fileExists(collectionFolder + u'/' + book + QStringLiteral("/bf.db")))
                continue;
            catalogue.appendBook(c, book, collectionDir + book + u'\\');
            // The first book found becomes current. It is book 1 of its collection, since nothing
            // was appended there before it.
            if (++books == 1)
                catalogue.recordCurrentBook({c, 1});
        }
    }
    return books;
}

} // namespace

void repairSettings(const AppFolders &folders, Report &report)
{
    const QString path = nativePath(folders.settingsFile());
    // Nothing is done for a missing file, or for one whose sections are understood.
    if (!FileOps::fileExists(path) || IniFileCheck::isUnderstood(path, settingsFileSections()))
        return;
    report.settingsKeptAs = IniFileCheck::keepAside(path);
    if (report.settingsKeptAs.isEmpty())
        return;  // left in place: read as defaults, as before
    if (IniFileCheck::restoreLastGood(path, settingsFileSections())) {
        report.settingsFromLastGood = true;
        return;
    }
    try {
        // Fresh settings: the setup copy of Tune.ini, then the library folders found on disk.
        FileOps::copyFile(nativePath(folders.program + QStringLiteral("\\Setup\\Tune.ini")), path);
        registerLibraries(folders);
    } catch (const AppError &error) {
        qCWarning(lcLibrary) << "fresh settings not written:" << error.message();
    }
}

void repairCatalogue(const AppFolders &folders, Report &report)
{
    const QString stored = LibraryLocation::cataloguePath(folders);
    if (stored.isEmpty())
        return;
    const QString path = nativePath(stored);
    if (!FileOps::fileExists(path) || IniFileCheck::isUnderstood(path, catalogueSections()))
        return;
    report.catalogueKeptAs = IniFileCheck::keepAside(path);
    if (report.catalogueKeptAs.isEmpty())
        return;
    if (IniFileCheck::restoreLastGood(path, catalogueSections())) {
        report.catalogueFromLastGood = true;
        return;
    }
    try {
        report.rebuiltBooks = rebuildCatalogue(folders, stored);
    } catch (const AppError &error) {
        qCWarning(lcLibrary) << "the catalogue could not be rebuilt:" << error.message();
    }
}

// The catalogue copy is skipped when no catalogue path is known.
void keepLastGoodCopies(const AppFolders &folders)
{
    IniFileCheck::keepLastGood(nativePath(folders.settingsFile()), settingsFileSections());
    const QString catalogue = LibraryLocation::cataloguePath(folders);
    if (!catalogue.isEmpty())
        IniFileCheck::keepLastGood(nativePath(catalogue), catalogueSections());
}

} // namespace DataRepair
