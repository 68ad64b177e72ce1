/*
 * Thin wrappers over QDir and QFileInfo, plus a block copy written through QSaveFile, so the
 * target changes only when the whole copy has succeeded.
 */
#include "platform/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace FileOps {

QStringList plainFiles(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    // Unsorted keeps the order the file system lists the entries in.
    return dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
}

bool copyFile(const QString &source, const QString &target)
{
    return copyFile(source, target, {});
}

bool copyFile(const QString &source, const QString &target, const std::function<void(qint64 written)> &written)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    // Without the fallback, QSaveFile fails to open rather than writing straight into the target
    // when no temporary file can be made beside it.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The copy runs in 1 MiB blocks, and the callback gets running totals. A 2.5 MiB file reports
    // 1048576, 2097152 and 2621440.
    std::vector<char> buffer(1 << 20);
    qint64 total = 0;
    for (;;) {
        const qint64 n = in.read(buffer.data(), qint64(buffer.size()));
        if (n < 0) {
            // Cancelling drops the temporary file, so the target keeps its old content.
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer.data(), n) != n) {
            out.cancelWriting();
            return false;
        }
        total += n;
        if (written)
            written(total);
    }
    return out.commit();
}

bool removeEmptyFolder(const QString &folder)
{
    return QDir().rmdir(folder);
}

bool makePath(const QString &folder)
{
    return QDir().mkpath(folder);
}

bool fileExists(const QString &path)
{
    const QFileInfo info(path);
    // Folders and missing paths both give false.
    return info.exists() && info.isFile();
}

bool folderExists(const QString &path)
{
    return QFileInfo(path).isDir();
}

} // namespace FileOps
