/*
 * Opens the installed user guide by joining the program folder with the guide's stored path and
 * handing the result to the desktop.
 */
#include "help/UserGuide.h"

#include "platform/NativePath.h"

#include <QDesktopServices>
#include <QUrl>

namespace UserGuide {

bool open(const QString &programFolder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(nativePath(programFolder + relativePath())));
}

} // namespace UserGuide
