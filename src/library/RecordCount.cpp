/*
 * Counts the rows of a book folder's Records table through a read-only SQLite connection; a
 * missing file or any SQLite error gives no value, never an exception.
 */
#include "library/RecordCount.h"

#include "library/LibraryLog.h"
#include "platform/AppError.h"
#include "platform/sqlite/SqliteConnection.h"

#include <QFile>

namespace RecordCount {

std::optional<qint64> ofBook(const QString &nativeBookFolder)
{
    const QString file = nativeBookFolder + QStringLiteral("/bf.db");
    if (!QFile::exists(file))
        return std::nullopt;
    try {
        SqliteConnection db;
        db.openReadOnly(file);
        // Any failure here, such as a file that has no Records table, is caught below.
        return db.queryInt("SELECT COUNT(*) FROM Records");
    } catch (const AppError &error) {
        qCInfo(lcLibrary) << "records of" << file << "cannot be counted:" << error.message();
        return std::nullopt;
    }
}

} // namespace RecordCount
