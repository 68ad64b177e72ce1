#pragma once

#include <QString>

// Which program the user's desktop opens a file with. On free desktops the
// launcher starts even when no program is registered for the file's type and
// only fails later, out of sight; asking first lets the caller tell the user
// where the file is instead.
namespace DesktopApps {

// The desktop entry ("writer.desktop") registered for files of that MIME
// type; empty when there is none. Where the system has no such registry the
// answer is a placeholder name and only opening tells.
QString defaultApplication(const QString &mimeType);

// Opens the file with the program the desktop has for its type. False when
// none is registered or the desktop's launcher cannot be started.
bool openFile(const QString &filePath, const QString &mimeType);

} // namespace DesktopApps
