/*
 * Prepares the user's data folder. It finds where the folder lives, moves the settings, the
 * current library and its books' folders out of the program folder, and installs a skeleton from
 * the program's Setup folder. A registry marker stops the move from running again. The move copies
 * the library before the settings, and it removes the old settings file only after its copy
 * succeeded. InstallSkeleton copies the whole Setup tree on a first start, meaning there is no
 * Tune.ini in the data folder. Otherwise it copies only the library templates, and it never
 * overwrites a file that exists.
 */
#include "app/DataFolderSetup.h"
#include "platform/AppError.h"
#include "app/AppLog.h"

#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"
#include "settings/Profile.h"

#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

namespace DataFolderSetup {

namespace {

// Registry key that holds the marker value; once the marker exists, MoveDataFromProgramFolder
// returns at once.
const QString kRegistryKey = QStringLiteral("\\Software\\Quillery");
const QString kMarker = QStringLiteral("Update");

// Turns a stored path into a native one and creates it with any missing parents; the result tells
// whether that worked.
bool ensureFolder(const QString &stored)
{
    return FileOps::makePath(nativePath(stored));
}

// Copies the tree below source into target, creating folders, never
// replacing a file that exists.
void copyTreeKeepingExisting(const QString &source, const QString &target)
{
    const QDir root(source);
    if (!root.exists())
        return;
    FileOps::makePath(target);
    // Hidden entries are included and the dot entries are left out; Subdirectories walks the whole
    // tree below source.
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Each entry keeps its place relative to source, e.g. source/a/b.txt becomes
        // target/a/b.txt.
        const QString destination = target + QLatin1Char('/') + root.relativeFilePath(info.filePath());
        if (info.isDir())
            FileOps::makePath(destination);
        else if (!QFileInfo::exists(destination))
            FileOps::copyFile(info.filePath(), destination);
    }
}

// Copies the current library's folder, then the folder of each book its catalogue lists.
// CopyFolderFiles copies only the plain files of one folder, so each book's Date and BackUp
// subfolders are named separately. Returns false at the first folder that cannot be made or file
// that cannot be copied; what was copied before that stays.
bool CopyLibraryFromProgramFolder(const QString &programFolder, const QString &dataFolder)
{
    const Profile oldSettings(programFolder + QStringLiteral("\\Tune.ini"));
    // The library number defaults to 1 when the old settings have none.
    const int libNum = oldSettings.readInteger(QStringLiteral("Libraries"), QStringLiteral("CurLibNum"), 1);
    const QString libPath =
        oldSettings.readString(QStringLiteral("Libraries"), numbered(QStringLiteral("LibraryPath"), libNum), {});
    // No library entry, or one that would lead out of the folders: nothing to copy.
    if (libPath.isEmpty() || !isSafeRelativePath(libPath))
        return true;

    if (!ensureFolder(dataFolder + libPath) || !CopyFolderFiles(programFolder + libPath, dataFolder + libPath))
        return false;

    const Profile catalogue(programFolder + libPath + QStringLiteral("LibTune.ini"));
    // A missing Count reads as 0, so a catalogue without collections copies nothing more.
    const int count = catalogue.readInteger(QStringLiteral("Collections"), QStringLiteral("Count"), 0);
    for (int i = 1; i <= count; ++i) {
        const QString section = numbered(QStringLiteral("Collection"), i);
        const int books = catalogue.readInteger(section, QStringLiteral("BooksCount"), 0);
        for (int j = 1; j <= books; ++j) {
            const QString bookDir = catalogue.readString(section, numbered(QStringLiteral("BookDir"), j), {});
            // Book entries that are empty or that would lead outside are skipped one by one; they
            // do not stop the others.
            if (bookDir.isEmpty() || !isSafeRelativePath(bookDir))
                continue;
            for (const QString &rel : {bookDir, bookDir + QStringLiteral("Date\\"), bookDir + QStringLiteral("BackUp\\")}) {
                if (!ensureFolder(dataFolder + rel) || !CopyFolderFiles(programFolder + rel, dataFolder + rel))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

// Creates only the generic data location itself; the Quillery folder under it is left to the steps
// that follow.
QString InitDataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    FileOps::makePath(base);
    return base + QStringLiteral("\\Quillery");
}

// Copies each plain file of source into target under the same name. Names are appended directly,
// so both paths need their own trailing separator. An empty folder gives true. The first failed
// copy returns false, and earlier copies stay.
bool CopyFolderFiles(const QString &source, const QString &target)
{
    const QString from = nativePath(source);
    const QStringList names = FileOps::plainFiles(from);
    for (const QString &name : names) {
        // A listed name that no longer exists is passed over rather than treated as a failed copy.
        if (!FileOps::fileExists(nativePath(source + name)))
            continue;
        if (!FileOps::copyFile(nativePath(source + name), nativePath(target + name)))
            return false;
    }
    return true;
}

bool MoveDataFromProgramFolder(const QString &programFolder, const QString &dataFolder)
{
    Registry key(kRegistryKey);
    if (key.valueExists(kMarker))
        return true;
    const QString oldSettings = programFolder + QStringLiteral("\\Tune.ini");
    // Without an old settings file there is nothing to move, and that counts as success.
    if (!FileOps::fileExists(nativePath(oldSettings)))
        return true;

    if (!CopyLibraryFromProgramFolder(programFolder, dataFolder))
        return false;

    // The old settings file is removed only once its copy is in place; a
    // failed copy is a failed move, so the next start tries again instead
    // of going on without the user's settings.
    if (!ensureFolder(dataFolder)
        || !FileOps::copyFile(nativePath(oldSettings), nativePath(dataFolder + QStringLiteral("\\Tune.ini"))))
        return false;
    QFile::remove(nativePath(oldSettings));

    try {
        key.writeString(kMarker, kMarker);
    } catch (const AppError &error) {
        // Without the marker the next start looks again and finds nothing to move.
        qCWarning(lcApp) << "the moved-data marker was not written:" << error.message();
    }
    return true;
}

// Returns whether this was a first start. On later starts only the templates are added, so new
// templates reach existing data folders.
bool InstallSkeleton(const QString &programFolder, const QString &dataFolder)
{
    const QString setup = nativePath(programFolder + QStringLiteral("\\Setup"));
    const QString data = nativePath(dataFolder);
    const bool firstStart = !FileOps::fileExists(nativePath(dataFolder + QStringLiteral("\\Tune.ini")));
    if (firstStart) {
        copyTreeKeepingExisting(setup, data);
    } else {
        const QString templates = QStringLiteral("/Libraries/Templates");
        copyTreeKeepingExisting(setup + templates, data + templates);
    }
    return firstStart;
}

} // namespace DataFolderSetup
