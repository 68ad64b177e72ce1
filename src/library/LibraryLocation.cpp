/*
 * Reads [Libraries] in the settings file on every call and builds three layers: the stored path,
 * the folder, the catalogue file, each empty when the one before is empty. The help-mode functions
 * edit CurLibNum and CurLibNumBeforeHelp in a Profile the caller owns and flushes.
 */
#include "library/LibraryLocation.h"

#include "library/DataPath.h"
#include "settings/Profile.h"

namespace LibraryLocation {

QString libraryPath(const AppFolders &folders)
{
    const Profile settings(folders.settingsFile());
    const int number = settings.readInteger(QStringLiteral("Libraries"), QStringLiteral("CurLibNum"), 1);
    const QString path =
        settings.readString(QStringLiteral("Libraries"), numbered(QStringLiteral("LibraryPath"), number), QString());
    // An absent entry would make the catalogue a file beside the data folder;
    // a damaged one could point anywhere. Both mean: no library.
    return DataPath::isInside(path) ? path : QString();
}

QString libraryFolder(const AppFolders &folders)
{
    const QString path = libraryPath(folders);
    return path.isEmpty() ? QString() : DataPath::join(folders.data, path);
}

QString cataloguePath(const AppFolders &folders)
{
    const QString folder = libraryFolder(folders);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("LibTune.ini");
}

namespace {

const QString kLibraries = QStringLiteral("Libraries");
const QString kCurLibNum = QStringLiteral("CurLibNum");
const QString kBeforeHelp = QStringLiteral("CurLibNumBeforeHelp");

} // namespace

// A 0 is not noted, so calling this while library 0 is already current keeps the earlier note.
void showHelpLibrary(Profile &settings, int userLibrary)
{
    if (userLibrary != 0)
        settings.writeInteger(kLibraries, kBeforeHelp, userLibrary);
    settings.writeInteger(kLibraries, kCurLibNum, 0);
}

void setCurrentLibrary(Profile &settings, int library)
{
    settings.writeInteger(kLibraries, kCurLibNum, library);
    if (settings.valueExists(kLibraries, kBeforeHelp))
        settings.deleteKey(kLibraries, kBeforeHelp);
}

void recoverAfterHelpMode(Profile &settings)
{
    // Example: CurLibNum 0 with a noted 3 becomes 3; with no note, or a note of 0 or below, it
    // becomes 1. A non-zero CurLibNum is kept, and the note is dropped in every case.
    if (settings.readInteger(kLibraries, kCurLibNum, 1) == 0) {
        const int noted = settings.readInteger(kLibraries, kBeforeHelp, 1);
        settings.writeInteger(kLibraries, kCurLibNum, noted > 0 ? noted : 1);
    }
    if (settings.valueExists(kLibraries, kBeforeHelp))
        settings.deleteKey(kLibraries, kBeforeHelp);
}

} // namespace LibraryLocation
