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

} // namespace LibraryLocation
