/*
 * Applies the owner-write rule on top of FileOps for book files: isReadOnly decides, copyReplacing
 * and deleteFile refuse whatever it marks, and plainFiles refuses a folder that is itself a
 * symbolic link.
 */
#include "library/BookFiles.h"

#include "platform/FileOps.h"

#include <QFile>
#include <QFileInfo>

namespace BookFiles {

QStringList plainFiles(const QString &folder)
{
    if (QFileInfo(folder).isSymLink())
        return {};
    return FileOps::plainFiles(folder);
}

bool isReadOnly(const QString &file)
{
    const QFileInfo info(file);
    // A missing file is not read-only, so copyReplacing writes a new target; for example, a file
    // with mode 0444 counts as read-only.
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool copyReplacing(const QString &source, const QString &target)
{
    if (isReadOnly(target))
        return false;
    return FileOps::copyFile(source, target);
}

bool deleteFile(const QString &file)
{
    if (isReadOnly(file))
        return false;
    return QFile::remove(file);
}

bool copyPlainFiles(const QString &source, const QString &target)
{
    const QStringList names = plainFiles(source);
    if (names.isEmpty())
        return false;
    for (const QString &name : names)
        if (!copyReplacing(source + u'/' + name, target + u'/' + name))
            return false;
    return true;
}

} // namespace BookFiles
