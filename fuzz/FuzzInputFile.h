#pragma once

// The parsers of user files read by path, so each input is written to a
// file first. False when it could not be written; the input is then skipped.

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

inline bool writeFuzzInput(const QString &path, const std::uint8_t *data, std::size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
}
