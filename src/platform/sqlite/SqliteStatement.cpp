/*
 * Holds one prepared statement for the lifetime of the object. The constructor prepares it, bind()
 * and bindInt() fill its parameters, step() walks the rows, value() and the typed readers read the
 * current row, and reset() readies it for another run. The handle moves with the object and is
 * finalized in the destructor. The connection handle is kept only to fetch error messages.
 */
#include "platform/sqlite/SqliteStatement.h"

#include "platform/AppError.h"

#include <sqlite3.h>
#include <utility>

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    // PERSISTENT tells SQLite the statement will be reused many times. The byte length is passed
    // explicitly, and any text after the first statement is ignored.
    if (sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr)
        != SQLITE_OK) {
        m_stmt = nullptr;
        throw AppError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
}

SqliteStatement::~SqliteStatement()
{
    // sqlite3_finalize does nothing for a null pointer, so moved-from objects and objects whose
    // prepare failed need no check.
    sqlite3_finalize(m_stmt);
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr))
{
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    if (this != &other) {
        // The statement held before is finalized first. A self-move is skipped so the object does
        // not finalize its own handle.
        sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

void SqliteStatement::bind(int index, const QVariant &value)
{
    int rc;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        // The choice follows the variant's stored type, not what the value could convert to.
        // Integer types and bool bind as INTEGER, with true giving 1. Double binds as REAL and
        // QByteArray as BLOB. Every other type binds as the text its toString() gives.
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // An empty blob is still a blob, not NULL: a body cleared by the
            // user stays distinguishable from one never written.
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData() ? bytes.constData() : "", bytes.size(),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString text = value.toString();
            // The length is in bytes, two per UTF-16 unit. TRANSIENT makes SQLite copy the buffer,
            // because text goes away at the end of this block.
            rc = sqlite3_bind_text16(m_stmt, index, text.constData(), int(text.size() * sizeof(char16_t)),
                                     SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw AppError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void SqliteStatement::bindInt(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        throw AppError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString why = QString::fromUtf8(sqlite3_errmsg(m_db));
    // The statement is reset before the error is raised, so it can run again once the caller has
    // handled the error.
    sqlite3_reset(m_stmt);
    throw AppError(why);
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    // Bindings are cleared as well, so a parameter that is not bound again runs as NULL instead of
    // keeping its previous value.
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QVariant SqliteStatement::value(int column) const
{
    // Reads the type of the column in the current row. The default case covers SQLITE_NULL and
    // gives an invalid QVariant.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(textValue(column));
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(m_stmt, column);
        const int size = sqlite3_column_bytes(m_stmt, column);
        return QVariant(QByteArray(static_cast<const char *>(data), size));
    }
    default:
        return QVariant();
    }
}

qint64 SqliteStatement::intValue(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QString SqliteStatement::textValue(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!text)
        return QString();
    // The byte count is read after the text, so it counts the UTF-8 form that sqlite3_column_text
    // produced.
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    // '' and NULL sort apart in SQLite, so they must stay apart here too.
    if (bytes == 0)
        return QStringLiteral("");
    return QString::fromUtf8(text, bytes);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}
