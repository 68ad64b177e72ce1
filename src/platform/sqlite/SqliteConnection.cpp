/*
 * Wraps one SQLite handle. open() closes any earlier connection before opening, and each failure
 * turns SQLite's message into an AppError. The handle is released by close() or by the destructor.
 * exec() and queryInt() run SQL text directly. rollbackQuietly() undoes a transaction only when
 * the connection is outside autocommit mode.
 */
#include "platform/sqlite/SqliteConnection.h"

#include "platform/AppError.h"

#include <sqlite3.h>

SqliteConnection::~SqliteConnection()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

void SqliteConnection::openExisting(const QString &path)
{
    open(path, SQLITE_OPEN_READWRITE);
}

void SqliteConnection::openReadOnly(const QString &path)
{
    open(path, SQLITE_OPEN_READONLY);
}

// openExisting() and openReadOnly() both land here. NOMUTEX is added to the caller's mode, so the
// connection does no locking of its own and must be used by one thread at a time.
void SqliteConnection::open(const QString &path, int mode)
{
    close();
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new,
    // empty database appearing where a book was expected.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 usually hands back a handle even when it fails, and that handle carries
        // the detailed message. The generic text for the code is used only when no handle was
        // allocated. The handle is then closed, so a failed open leaves this object closed.
        const QString why = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw AppError(why);
    }
    // Later errors carry extended result codes, such as SQLITE_CONSTRAINT_UNIQUE rather than plain
    // SQLITE_CONSTRAINT.
    sqlite3_extended_result_codes(m_db, 1);
}

void SqliteConnection::openMemory()
{
    close();
    // CREATE is required here, because an in-memory database always starts out new.
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw AppError(QStringLiteral("Cannot create a database in memory"));
    }
}

void SqliteConnection::close()
{
    if (!m_db)
        return;
    // close_v2 defers the release until every statement is finalized, so a
    // forgotten statement can never make close fail half-way.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteConnection::exec(const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString why = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        throw AppError(why);
    }
}

// Prepares the SQL, steps it once and finalizes it. Only the first statement in sql is compiled. A
// statement that yields no row returns 0, so 0 means either a zero value or no row at all.
qint64 SqliteConnection::queryInt(const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw AppError(lastError());
    const int rc = sqlite3_step(stmt);
    const qint64 value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw AppError(lastError());
    return value;
}

void SqliteConnection::rollbackQuietly() noexcept
{
    // In autocommit mode no transaction is open, so ROLLBACK is skipped. The result of ROLLBACK
    // itself is ignored.
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

QString SqliteConnection::lastError() const
{
    // Returns an empty string when no connection is open.
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
}
