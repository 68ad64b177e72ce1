// Reads arbitrary bytes as a book's bookmarks file, then adds and removes
// bookmarks of a few records, so the counts and positions the file claims
// are never trusted beyond what it holds.

#include "editor/BookmarkFile.h"
#include "platform/AppError.h"

#include "FuzzInputFile.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    if (!writeFuzzInput(folder + QStringLiteral("Bookmarks.ini"), data, size))
        return 0;
    try {
        BookmarkFile bookmarks(folder);
        for (qint64 record : {qint64(1), qint64(2), qint64(-1), qint64(1) << 40}) {
            if (const auto positions = bookmarks.positions(record)) {
                for (int i = 0; i < positions->size() && i < 64; ++i)
                    bookmarks.position(record, i);
                if (!positions->isEmpty())
                    bookmarks.removeAt(record, 0);
            }
        }
        bookmarks.add(1, 42);
        bookmarks.removeAll(2);
    } catch (const AppError &) {
    }
    return 0;
}
