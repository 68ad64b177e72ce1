#include "library/RecordCount.h"

#include <QFile>
#include <sqlite3.h>

namespace RecordCount {

std::optional<qint64> ofBook(const QString &nativeBookFolder)
{
    const QString file = nativeBookFolder + QStringLiteral("/bf.db");
    if (!QFile::exists(file))
        return std::nullopt;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    std::optional<qint64> count;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Records", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

} // namespace RecordCount
