/*
 * Keeps one SQLite book table open, holds its record order in memory and edits records through a
 * one-record buffer. open checks the file and its schema while only reading, reads the column
 * list, prepares the per-record statements and loads the order from an index scan. Navigation
 * moves m_current through m_order and reloads m_buffer; an edited record is first left, by posting
 * or cancelling it. edit, insert, post, cancel and remove switch m_state between Browse, Edit and
 * Insert. They write in single transactions, or in savepoints inside a batch, and keep m_order in
 * step with each change. List rows map onto order indexes, with a pending insert taking one extra
 * row.
 */
#include "book/Table.h"
#include "book/BookLog.h"

#include "platform/AppError.h"
#include "platform/NativePath.h"
#include "book/CaptionCollation.h"
#include "book/SchemaCheck.h"
#include "platform/sqlite/SqliteConnection.h"
#include "platform/sqlite/SqliteStatement.h"
#include "platform/rtf/RtfReader.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <sqlite3.h>

// These are the order names accepted by open and setOrder; an empty name means key order.
const QString Table::CaptionOrder = QStringLiteral("CAPTION_FIELD");
const QString Table::DateOrder = QStringLiteral("DATE_FIELD");

namespace {

QString quoted(const QString &identifier)
{
    // Every embedded quote is doubled, so a name a"b becomes "a""b" and cannot end the identifier
    // early.
    return QLatin1Char('"') + QString(identifier).replace(u'"', QLatin1String("\"\"")) + QLatin1Char('"');
}

// A default as PRAGMA table_info reports it: SQL literal text.
QVariant parseDefault(const QVariant &sql)
{
    // A column without a default gives an invalid QVariant. Quoted strings lose their quotes and
    // have '' turned back into a single quote. Whole numbers become qint64. Any other default
    // expression is treated as no default.
    if (!sql.isValid())
        return QVariant();
    const QString text = sql.toString().trimmed();
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
        return text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    bool isNumber = false;
    const qint64 number = text.toLongLong(&isNumber);
    if (isNumber)
        return number;
    return QVariant();
}

int codePointCount(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A low surrogate directly after a high one adds nothing, so a pair counts once. For
        // example, a letter followed by one character outside the BMP is three UTF-16 units and
        // counts 2.
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++n;
    }
    return n;
}

// A lone surrogate cannot be stored as UTF-8; it would come back as
// something else and the caption order in memory would no longer match the
// file. It becomes U+FFFD before it is kept anywhere.
QString withoutLoneSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair is skipped whole. Any other surrogate, whether a high one without a
        // following low or a low one on its own, is replaced.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            text[i] = QChar(QChar::ReplacementCharacter);
        }
    }
    return text;
}

QString storedText(const QVariant &value)
{
    // An invalid value becomes a null QString, which OrderRow treats as a stored NULL that sorts
    // first.
    return value.isValid() ? value.toString() : QString();
}

} // namespace

Table::Table(QObject *parent) : QObject(parent) {}

Table::~Table()
{
    // The statements and connection are dropped here. The buffer is not posted, and no COMMIT is
    // run for an open batch.
    resetToClosed();
}

// ---------------------------------------------------------------- opening

void Table::open(const QString &folder, const QString &tableName, const QString &orderName)
{
    if (isActive())
        throw AppError(QStringLiteral("The table %1 is open; close it before opening another").arg(m_path));
    const QString folderPath = nativePath(folder);
    const QString path = nativePath(folder + QLatin1Char('/') + tableName);
    // m_openProblem is cleared for each attempt and set only by fail, so after an exception it
    // tells the caller why the open failed.
    m_openProblem = OpenProblem::None;
    // fail closes the half-opened table and records the reason. It returns the error, which the
    // caller throws.
    const auto fail = [&](const QString &why, OpenProblem problem) {
        resetToClosed();
        m_openProblem = problem;
        return AppError(QStringLiteral("Cannot open the table %1: %2").arg(path, why));
    };

    const QFileInfo folderInfo(folderPath);
    if (!folderInfo.isDir())
        throw fail(QStringLiteral("the folder does not exist"), OpenProblem::Missing);
    const QFileInfo file(path);
    if (!file.exists())
        throw fail(QStringLiteral("the file does not exist"), OpenProblem::Missing);
    if (!file.isFile())
        throw fail(QStringLiteral("it is not a file"), OpenProblem::Unreadable);
    if (!file.isReadable())
        throw fail(QStringLiteral("the file cannot be read"), OpenProblem::Unreadable);
    // A book whose file is marked read-only would open, show and then refuse
    // every save; it is refused here instead, even for a user the system
    // would let write anyway. The folder must take the journal of each post.
    if (!(file.permissions() & QFileDevice::WriteOwner) || !file.isWritable())
        throw fail(QStringLiteral("the file is read-only"), OpenProblem::ReadOnly);
    if (!folderInfo.isWritable())
        throw fail(QStringLiteral("the folder is read-only"), OpenProblem::ReadOnly);

    bool readOnly = false;
    try {
        m_db = std::make_unique<SqliteConnection>();
        m_db->openExisting(path);
        // The connection can still be read-only after the file checks pass. readOnly lets the
        // catch below report that as ReadOnly rather than Damaged.
        if (sqlite3_db_readonly(m_db->handle(), "main") == 1) {
            readOnly = true;
            throw AppError(QStringLiteral("the file is read-only"));
        }
        // A statement waits up to 2000 ms for another connection's lock before failing as busy.
        sqlite3_busy_timeout(m_db->handle(), 2000);
        // Everything up to here only reads, so a file refused by the check
        // is left exactly as it was.
        m_kind = SchemaCheck::verify(*m_db);
        m_sqlTable = QString::fromLatin1(BookSchema::tableName(m_kind));
        readFields();
        const RecordOrder::Kind kind = orderKind(orderName);
        // A closed table must be one file, so a copied book folder is the
        // whole book: rollback journal, deleted after each transaction.
        SqliteStatement mode(m_db->handle(), QStringLiteral("PRAGMA journal_mode=DELETE"));
        if (!mode.step() || mode.textValue(0).compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            throw AppError(QStringLiteral("the journal mode cannot be set"));
        // FULL syncs at each commit, so a committed post survives a crash of the system.
        m_db->exec("PRAGMA synchronous=FULL");
        prepareStatements();
        loadOrder(kind);
        m_orderName = orderName;
        m_path = path;
        // The first row in the order becomes current. An empty table has no current row and a
        // buffer of invalid values.
        m_current = m_order.size() > 0 ? 0 : -1;
        m_buffer = m_current >= 0 ? readRecord(m_order.at(0).key) : emptyRecord();
    } catch (const NewerSchemaError &error) {
        throw fail(error.message(), OpenProblem::Newer);
    } catch (const AppError &error) {
        // Everything SQLite or the schema check refuses in a file that is
        // there and readable: it is not a book as this program writes them.
        throw fail(error.message(), readOnly ? OpenProblem::ReadOnly : OpenProblem::Damaged);
    }
    // These are set only after the try, once every step that can fail has passed.
    m_currentKey = m_current >= 0 ? m_order.at(0).key : 0;
    m_original = m_buffer;
    m_modified = false;
    m_state = State::Browse;
    // A freshly opened table is at BOF, and also at EOF when it is empty.
    setEdges(true, m_order.size() == 0);
    emit stateChanged(m_state);
    emit rowsChanged();
    emit dataChanged(QString());
}

void Table::close()
{
    if (!isActive())
        return;
    // A running batch is committed first. If that commit throws, close stops there and the table
    // stays open.
    if (m_batch)
        endBatch();
    resetToClosed();
    emit stateChanged(m_state);
    emit rowsChanged();
}

void Table::resetToClosed()
{
    // Every member returns to its closed value. Statements are released before the connection, so
    // none outlives the handle it was prepared on.
    m_batch = false;
    m_batchLost = false;
    m_selectField.clear();
    m_selectRecord.reset();
    m_insertRecord.reset();
    m_updateRecord.reset();
    m_deleteRecord.reset();
    m_db.reset();
    m_path.clear();
    m_fields.clear();
    m_keyField = m_captionField = m_dateField = m_timeField = m_descriptionField = m_plainTextField = -1;
    m_orderName.clear();
    m_order.clear();
    m_state = State::Inactive;
    m_current = m_insertRow = -1;
    m_currentKey = 0;
    m_buffer.clear();
    m_original.clear();
    m_modified = m_inNewRecord = false;
    // A closed table reports both BOF and EOF.
    m_bof = m_eof = true;
}

void Table::readFields()
{
    // Columns arrive in declaration order. m_fields keeps that order, and the prepared statements
    // and m_buffer are all indexed by it.
    SqliteStatement info(m_db->handle(),
                         QStringLiteral("SELECT name, upper(type), \"notnull\", dflt_value, pk FROM pragma_table_info(?1)"));
    info.bind(1, m_sqlTable);
    while (info.step()) {
        Field field;
        field.name = info.textValue(0);
        field.type = info.textValue(1);
        field.notNull = info.intValue(2) != 0;
        field.defaultValue = parseDefault(info.value(3));
        // Primary-key columns become read-only to setFieldValue.
        field.readOnly = info.intValue(4) != 0;
        m_fields.push_back(field);
    }
    // Names are looked up case-insensitively. A column the table lacks leaves its index at -1,
    // which later code checks before using it.
    m_keyField = fieldIndex(QStringLiteral("Inc"));
    m_captionField = fieldIndex(QStringLiteral("Caption"));
    m_dateField = fieldIndex(QStringLiteral("Date"));
    m_timeField = fieldIndex(QStringLiteral("Time"));
    m_descriptionField = fieldIndex(QStringLiteral("Description"));
    m_plainTextField = fieldIndex(QStringLiteral("PlainText"));
    // PlainText is derived from Description at every write, so callers may not set it.
    if (m_plainTextField >= 0)
        m_fields[size_t(m_plainTextField)].readOnly = true;
}

void Table::prepareStatements()
{
    QStringList all;
    QStringList written;
    QStringList placeholders;
    QStringList assignments;
    for (const Field &field : m_fields) {
        all << quoted(field.name);
        // The key column is selected but left out of INSERT and UPDATE, so ?1..?n number only the
        // written columns. With fields Inc, Caption and Date this gives VALUES (?1,?2) and SET
        // "Caption"=?1,"Date"=?2 WHERE rowid=?3.
        if (&field - m_fields.data() == m_keyField)
            continue;
        written << quoted(field.name);
        placeholders << QStringLiteral("?%1").arg(written.size());
        assignments << QStringLiteral("%1=?%2").arg(quoted(field.name)).arg(written.size());
    }
    const QString table = quoted(m_sqlTable);
    sqlite3 *db = m_db->handle();
    m_selectRecord = std::make_unique<SqliteStatement>(
        db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1").arg(all.join(u','), table));
    m_insertRecord = std::make_unique<SqliteStatement>(
        db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, written.join(u','), placeholders.join(u',')));
    m_updateRecord = std::make_unique<SqliteStatement>(
        db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3").arg(table, assignments.join(u',')).arg(written.size() + 1));
    m_deleteRecord = std::make_unique<SqliteStatement>(db, QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(table));
    // This holds one single-column SELECT per field, prepared on first use by valueAt for rows
    // other than the current one.
    m_selectField.resize(m_fields.size());
}

// ---------------------------------------------------------------- orders

RecordOrder::Kind Table::orderKind(const QString &orderName) const
{
    // An empty name means key order. The caption and date orders exist only for the Records kind,
    // so any other name, or any name on the date table, throws.
    if (orderName.isEmpty())
        return RecordOrder::Kind::ByKey;
    if (m_kind == BookSchema::TableKind::Records) {
        if (orderName == CaptionOrder)
            return RecordOrder::Kind::ByCaption;
        if (orderName == DateOrder)
            return RecordOrder::Kind::ByDate;
    }
    throw AppError(QStringLiteral("the table has no order named \"%1\"").arg(orderName));
}

// Inc and Caption of every record from the covering index CAPTION_FIELD:
// small and fast to read, and already in caption order wherever captions
// are ASCII, so the sort after it usually only checks.
std::vector<OrderRow> Table::loadCaptionKeys(bool *inCaptionOrder)
{
    std::vector<OrderRow> rows;
    // Without a Caption column the rows carry only keys, in key order, and the caller is told they
    // are not in caption order.
    if (m_captionField < 0) {
        SqliteStatement scan(m_db->handle(), QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quoted(m_sqlTable)));
        while (scan.step()) {
            OrderRow row;
            row.key = scan.intValue(0);
            rows.push_back(std::move(row));
        }
        *inCaptionOrder = false;
        return rows;
    }
    // The highest Inc ever given out is known at once and is about the
    // number of records; reserving it saves copying every row as they come.
    SqliteStatement highest(m_db->handle(), QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name='Records'"));
    // The reservation is clamped to 0..16,777,216 so an outsize counter cannot request a huge
    // allocation. Without a sqlite_sequence row nothing is reserved.
    if (highest.step())
        rows.reserve(size_t(std::clamp<qint64>(highest.intValue(0), 0, 1 << 24)));
    SqliteStatement scan(m_db->handle(),
                         QStringLiteral("SELECT Inc, Caption FROM Records ORDER BY Caption COLLATE NOCASE, Inc"));
    while (scan.step()) {
        OrderRow row;
        row.key = scan.intValue(0);
        row.caption = scan.textValue(1);
        // fold stays null for most captions; RecordOrder then compares the caption itself.
        row.fold = CaptionCollation::foldBeyondAscii(row.caption);
        rows.push_back(std::move(row));
    }
    *inCaptionOrder = true;
    return rows;
}

// Puts the rows into the order in which an index scan returns their keys
// (rows it does not return keep their order at the end). With withDates,
// the scan also returns each record's Date and Time, which are kept; they
// are written as the scan goes, which is harmless should it fail, because
// only the date order reads them. The rows move once the scan is done.
void Table::reorderByScan(std::vector<OrderRow> &rows, const QString &sql, bool withDates)
{
    // Inc values are nearly dense, so a table indexed by key finds a row at
    // once; a book with huge gaps between keys falls back to binary search.
    qint64 maxKey = 0;
    for (const OrderRow &row : rows)
        maxKey = std::max(maxKey, row.key);
    // The key set counts as dense when the largest key is at most 4 × rows + 1024. For example,
    // 10,000 rows with keys up to 41,024 get a direct slot table of maxKey + 1 entries. Larger
    // gaps use a sorted key list and binary search instead.
    const bool dense = maxKey <= qint64(rows.size()) * 4 + 1024;
    constexpr quint32 NoRow = 0xFFFFFFFFu;
    std::vector<quint32> slot;
    std::vector<std::pair<qint64, quint32>> byKey;
    if (dense) {
        slot.assign(size_t(maxKey) + 1, NoRow);
        for (size_t i = 0; i < rows.size(); ++i) {
            // Negative keys cannot index the slot table and are skipped. No scan finds them, so
            // they keep their place at the end.
            if (rows[i].key >= 0)
                slot[size_t(rows[i].key)] = quint32(i);
        }
    } else {
        byKey.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            byKey.emplace_back(rows[i].key, quint32(i));
        std::sort(byKey.begin(), byKey.end());
    }
    const auto rowOf = [&](qint64 key) -> quint32 {
        if (dense)
            return key >= 0 && key <= maxKey ? slot[size_t(key)] : NoRow;
        const auto at = std::lower_bound(byKey.begin(), byKey.end(), std::make_pair(key, quint32(0)));
        return at != byKey.end() && at->first == key ? at->second : NoRow;
    };
    std::vector<quint32> sequence;
    sequence.reserve(rows.size());
    SqliteStatement scan(m_db->handle(), sql);
    while (scan.step()) {
        const quint32 row = rowOf(scan.intValue(0));
        // Keys the scan returns that are not among the rows are ignored.
        if (row == NoRow)
            continue;
        sequence.push_back(row);
        if (withDates) {
            rows[row].date = scan.textValue(1);
            rows[row].time = scan.textValue(2);
        }
    }
    std::vector<bool> placed(rows.size());
    std::vector<OrderRow> ordered;
    ordered.reserve(rows.size());
    // A key returned twice is placed only at its first position. Rows the scan never returned
    // follow in their previous order.
    for (size_t i = 0; i < sequence.size(); ++i) {
        if (placed[sequence[i]])
            continue;
        placed[sequence[i]] = true;
        ordered.push_back(std::move(rows[sequence[i]]));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!placed[i])
            ordered.push_back(std::move(rows[i]));
    }
    rows = std::move(ordered);
}

// Builds the order from the rows of an index scan: the date order comes
// straight from DATE_FIELD, the caption order from CAPTION_FIELD, whose
// NOCASE order only captions beyond ASCII can differ from.
void Table::arrange(std::vector<OrderRow> &rows, RecordOrder::Kind kind, bool inCaptionIndexOrder)
{
    switch (kind) {
    case RecordOrder::Kind::ByDate:
        // The scan fills Date and Time into the rows as it orders them. assign then sorts only if
        // the rows fail its order check.
        reorderByScan(rows, QStringLiteral("SELECT Inc, Date, Time FROM Records ORDER BY Date, Time, Inc"), true);
        m_order.assign(kind, std::move(rows));
        break;
    case RecordOrder::Kind::ByCaption:
        // Rows that did not come straight from the caption index scan are first put into NOCASE
        // order, which assignFromAsciiCaseOrder expects.
        if (!inCaptionIndexOrder)
            reorderByScan(rows, QStringLiteral("SELECT Inc FROM Records ORDER BY Caption COLLATE NOCASE, Inc"), false);
        m_order.assignFromAsciiCaseOrder(std::move(rows));
        break;
    case RecordOrder::Kind::ByKey:
        // Key order is rebuilt from whatever order the rows arrive in; assign sorts them by key.
        m_order.assign(kind, std::move(rows));
        break;
    }
}

void Table::loadOrder(RecordOrder::Kind kind)
{
    bool inCaptionOrder = false;
    // Every order starts from the caption index scan, which gives all keys and captions in one
    // pass.
    std::vector<OrderRow> rows = loadCaptionKeys(&inCaptionOrder);
    arrange(rows, kind, inCaptionOrder);
}

void Table::setOrder(const QString &orderName)
{
    requireActive();
    // The name is checked before the current record is left, so an unknown name throws with
    // nothing changed.
    const RecordOrder::Kind kind = orderKind(orderName);
    if (orderName == m_orderName)
        return;
    leaveRecord();
    // The key is read after leaving, because posting may have moved the current record.
    const qint64 key = m_current >= 0 ? m_order.at(m_current).key : 0;
    const RecordOrder::Kind previous = m_order.kind();
    std::vector<OrderRow> rows = m_order.takeRows();
    try {
        // The rows in memory are in the old order, never in caption-index order, so a caption
        // order rescans.
        arrange(rows, kind, false);
    } catch (...) {
        // On failure the rows go back with their old kind, leaving the order as it was.
        m_order.assign(previous, std::move(rows));
        throw;
    }
    m_orderName = orderName;
    if (m_current >= 0)
        m_current = m_order.indexOfKey(key);
    setEdges(false, false);
    emit rowsChanged();
    emit dataChanged(QString());
}

// ---------------------------------------------------------------- navigation

int Table::count() const
{
    return m_order.size();
}

int Table::position() const
{
    return currentRow() + 1;
}

// An empty order always reports both edges, whatever the caller passes.
void Table::setEdges(bool bof, bool eof)
{
    const bool empty = m_order.size() == 0;
    m_bof = bof || empty;
    m_eof = eof || empty;
}

void Table::moveTo(int index, bool alwaysNotify)
{
    // alwaysNotify forces a reload and dataChanged even when the index is unchanged, as first,
    // last and remove need.
    if (index == m_current && !alwaysNotify)
        return;
    const qint64 key = index >= 0 ? m_order.at(index).key : 0;
    // An index of -1 means no current record: key 0 and an empty buffer.
    m_buffer = index >= 0 ? readRecord(key) : emptyRecord();
    m_original = m_buffer;
    m_current = index;
    m_currentKey = key;
    emit dataChanged(QString());
}

void Table::first()
{
    requireActive();
    leaveRecord();
    // Reloading even when already on that row refreshes the buffer from the file.
    moveTo(count() > 0 ? 0 : -1, true);
    setEdges(true, false);
}

void Table::last()
{
    requireActive();
    leaveRecord();
    moveTo(count() - 1, true);
    setEdges(false, true);
}

void Table::next()
{
    requireActive();
    leaveRecord();
    // At the last row, or with no current row, next only sets EOF and stays put.
    if (m_current < 0 || m_current >= count() - 1) {
        m_eof = true;
        return;
    }
    moveTo(m_current + 1, false);
    setEdges(false, false);
}

void Table::prior()
{
    requireActive();
    leaveRecord();
    // At the first row, or with no current row, prior only sets BOF and stays put.
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    moveTo(m_current - 1, false);
    setEdges(false, false);
}

bool Table::locate(const QString &captionPrefix)
{
    requireActive();
    // This first search only decides whether to leave the current record at all, so a locate that
    // finds nothing changes nothing.
    if (m_captionField < 0 || m_order.findCaptionPrefix(captionPrefix) < 0)
        return false;
    leaveRecord();
    // Leaving may have posted the current record and so moved it.
    const int index = m_order.findCaptionPrefix(captionPrefix);
    if (index < 0)
        return false;
    moveTo(index, true);
    setEdges(false, false);
    return true;
}

void Table::leaveRecord()
{
    if (!isEditing())
        return;
    // Listeners get the chance to copy pending input into the buffer before m_modified is read. An
    // unchanged record is cancelled rather than posted.
    emit updateRecordRequested();
    if (m_modified)
        postRecord(true);
    else
        cancel();
}

// ---------------------------------------------------------------- rows

int Table::rowCount() const
{
    // While inserting, the pending record takes one extra row at m_insertRow.
    return m_order.size() + (m_state == State::Insert ? 1 : 0);
}

int Table::currentRow() const
{
    return m_state == State::Insert ? m_insertRow : m_current;
}

bool Table::isPendingRow(int row) const
{
    return m_state == State::Insert && row == m_insertRow;
}

int Table::orderIndexOfRow(int row) const
{
    // Rows after the pending insert row shift down by one. With m_insertRow 3, row 5 maps to order
    // index 4; callers handle row 3 itself before this.
    return m_state == State::Insert && row > m_insertRow ? row - 1 : row;
}

QVariant Table::valueAt(int row, const QString &name) const
{
    if (!isActive() || row < 0 || row >= rowCount())
        return QVariant();
    const int field = fieldIndex(name);
    if (field < 0)
        return QVariant();
    // The current row, including a pending insert, is read from the buffer, so unposted edits
    // show.
    if (row == currentRow())
        return m_buffer[size_t(field)];
    const OrderRow &orderRow = m_order.at(orderIndexOfRow(row));
    // Caption and key are held in memory. Every other field is read from the file with that
    // field's cached statement.
    if (field == m_captionField)
        return orderRow.caption;
    if (field == m_keyField)
        return orderRow.key;
    std::unique_ptr<SqliteStatement> &select = m_selectField[size_t(field)];
    if (!select)
        select = std::make_unique<SqliteStatement>(
            m_db->handle(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1").arg(quoted(m_fields[size_t(field)].name), quoted(m_sqlTable)));
    select->bindInt(1, orderRow.key);
    const QVariant value = select->step() ? select->value(0) : QVariant();
    // The statement is reset after each read so it can be bound again on the next call.
    select->reset();
    return value;
}

void Table::moveToRow(int row)
{
    requireActive();
    if (row < 0 || row >= rowCount() || row == currentRow())
        return;
    // The target's order values are copied before leaving, because posting may move rows. indexOf
    // then finds the same record by those values and its key.
    const OrderRow target = m_order.at(orderIndexOfRow(row));
    leaveRecord();
    const int index = m_order.indexOf(target);
    if (index < 0)
        return;
    moveTo(index, false);
    setEdges(false, false);
}

bool Table::moveToKey(qint64 key)
{
    requireActive();
    // The key is checked before leaving, so an unknown key neither posts nor cancels the current
    // record.
    if (m_order.indexOfKey(key) < 0)
        return false;
    if (recordKey() == key)
        return true;
    leaveRecord();
    // Leaving may have stored the record left, which can move rows.
    const int index = m_order.indexOfKey(key);
    if (index < 0)
        return false;
    moveTo(index, false);
    setEdges(false, false);
    return true;
}

// ---------------------------------------------------------------- editing

void Table::edit()
{
    requireActive();
    if (isEditing())
        return;
    // Editing an empty table starts a new record instead, since there is nothing to edit.
    if (count() == 0) {
        insert();
        return;
    }
    m_state = State::Edit;
    m_modified = false;
    emit stateChanged(m_state);
}

void Table::insert()
{
    requireActive();
    leaveRecord();
    // The pending row appears at the current position, or at row 0 in an empty table.
    m_insertRow = std::max(m_current, 0);
    m_buffer = emptyRecord();
    // New records start from the column defaults read from the schema.
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_buffer[i] = m_fields[i].defaultValue;
    m_modified = false;
    m_state = State::Insert;
    emit rowsChanged();
    emit stateChanged(m_state);
    // While onNewRecord sets fields, setFieldValue leaves m_modified false. A record holding only
    // these initial values is therefore cancelled on leaving, not posted.
    m_inNewRecord = true;
    try {
        if (onNewRecord)
            onNewRecord();
    } catch (...) {
        m_inNewRecord = false;
        // A failing handler's insert is undone before the exception goes on.
        abandonInsert();
        throw;
    }
    m_inNewRecord = false;
    setEdges(false, false);
    emit dataChanged(QString());
}

void Table::abandonInsert()
{
    m_state = State::Browse;
    // m_original still holds the record that was current before the insert, so the buffer returns
    // to it.
    m_buffer = m_original;
    m_modified = false;
    m_insertRow = -1;
    emit stateChanged(m_state);
    emit rowsChanged();
    emit dataChanged(QString());
}

void Table::post()
{
    requireActive();
    postRecord(false);
}

void Table::postRecord(bool controlsUpdated)
{
    if (!isEditing())
        return;
    // leaveRecord has already asked for the controls' values; a direct post asks here.
    if (!controlsUpdated)
        emit updateRecordRequested();
    if (onBeforePost)
        onBeforePost();
    if (m_captionField >= 0) {
        // The limit counts code points, not UTF-16 units, so a character outside the BMP counts
        // once.
        const int length = codePointCount(storedText(m_buffer[size_t(m_captionField)]));
        if (length > MaxCaptionLength)
            throw AppError(QStringLiteral("The caption has %1 characters; a caption can have at most %2").arg(length).arg(MaxCaptionLength));
    }
    // For an insert this value is only a starting point; writeRecord replaces it with the rowid
    // SQLite assigns.
    qint64 key = m_currentKey;
    writeRecord(&key);

    // An edited record is taken out and put back where its new values sort it, so a changed
    // caption or date moves it. m_current becomes its new index.
    if (m_state == State::Edit)
        m_order.removeAt(m_current);
    m_current = m_order.insert(orderRowFromBuffer(key));
    m_currentKey = key;
    if (m_keyField >= 0)
        m_buffer[size_t(m_keyField)] = key;
    m_original = m_buffer;
    m_modified = false;
    m_insertRow = -1;
    m_state = State::Browse;
    setEdges(false, false);
    emit stateChanged(m_state);
    emit rowsChanged();
    emit dataChanged(QString());
    if (onAfterPost)
        onAfterPost();
}

// One transaction: the record is in the file after COMMIT, or not at all.
void Table::writeRecord(qint64 *key)
{
    const bool inserting = m_state == State::Insert;
    QVariant plainText;
    // PlainText is derived from Description on every write. With no Description value it stays an
    // invalid value.
    if (m_plainTextField >= 0 && m_descriptionField >= 0) {
        const QVariant body = m_buffer[size_t(m_descriptionField)];
        if (body.isValid())
            plainText = RtfReader::toPlainText(body.toByteArray());
    }
    SqliteStatement &statement = inserting ? *m_insertRecord : *m_updateRecord;
    try {
        beginWrite();
        int parameter = 0;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (int(i) == m_keyField)
                continue;
            // Parameters are numbered in the same column order prepareStatements used, skipping
            // the key.
            statement.bind(++parameter, int(i) == m_plainTextField ? plainText : m_buffer[i]);
        }
        if (!inserting)
            statement.bindInt(++parameter, *key);
        statement.step();
        statement.reset();
        // An UPDATE that changes no row means the record is gone from the file; the write is
        // undone and reported.
        if (!inserting && sqlite3_changes(m_db->handle()) != 1)
            throw AppError(QStringLiteral("the record is no longer in the table"));
        if (inserting)
            *key = sqlite3_last_insert_rowid(m_db->handle());
        endWrite();
    } catch (const AppError &error) {
        statement.reset();
        abandonWrite();
        throw AppError(QStringLiteral("Cannot save the record in %1: %2").arg(m_path, error.message()));
    }
    // This runs only after endWrite succeeds, so a refused write leaves the buffer's PlainText as
    // it was.
    if (m_plainTextField >= 0)
        m_buffer[size_t(m_plainTextField)] = plainText;
}

// Outside a batch each write is its own transaction; inside one, a
// savepoint keeps the write all-or-nothing within the batch's transaction.
void Table::beginWrite()
{
    // BEGIN IMMEDIATE takes the write lock at once, so a locked file fails here, before any
    // statement runs.
    m_db->exec(m_batch ? "SAVEPOINT record_write" : "BEGIN IMMEDIATE");
}

void Table::endWrite()
{
    m_db->exec(m_batch ? "RELEASE record_write" : "COMMIT");
}

void Table::abandonWrite() noexcept
{
    if (!m_batch) {
        m_db->rollbackQuietly();
        return;
    }
    try {
        // Only this write is undone and its savepoint dropped; the batch's earlier posts remain.
        m_db->exec("ROLLBACK TO record_write");
        m_db->exec("RELEASE record_write");
    } catch (const AppError &error) {
        qCWarning(lcBook) << "undoing a refused post inside a batch:" << error.message();
    }
    // SQLite may have rolled the whole transaction back itself (a full disk,
    // an I/O error): the batch's earlier posts are gone with it.
    if (sqlite3_get_autocommit(m_db->handle())) {
        m_batch = false;
        m_batchLost = true;
    }
}

void Table::beginBatch()
{
    requireActive();
    // Batches do not nest.
    if (m_batch)
        throw AppError(QStringLiteral("A batch of changes to %1 is already running").arg(m_path));
    m_db->exec("BEGIN IMMEDIATE");
    m_batch = true;
    // Starting a batch clears any loss that was not yet reported.
    m_batchLost = false;
}

void Table::commitBatch()
{
    // Commits and at once opens the next batch transaction, so later posts stay batched.
    finishBatch(true);
}

void Table::endBatch()
{
    // Commits and stops batching; later posts each commit on their own.
    finishBatch(false);
}

void Table::finishBatch(bool keepGoing)
{
    // With no batch running, a batch lost earlier in abandonWrite is reported now.
    if (!m_batch) {
        if (m_batchLost)
            reportLostBatch();
        return;
    }
    try {
        m_db->exec("COMMIT");
    } catch (const AppError &) {
        // A reader holding the file makes the commit wait and fail; the
        // transaction is still open then, and a later commit tries again.
        if (!sqlite3_get_autocommit(m_db->handle()))
            throw;
        // SQLite has ended the transaction itself, so the batch's posts are gone. reportLostBatch
        // reopens the file and throws.
        m_batch = false;
        reportLostBatch();
    }
    m_batch = false;
    if (keepGoing) {
        // If this BEGIN throws, m_batch stays false and the commit above has already been done.
        m_db->exec("BEGIN IMMEDIATE");
        m_batch = true;
    }
}

// The file no longer holds the batch's posts: the table shows the file's
// records again and says so, instead of showing rows that are not stored.
void Table::reportLostBatch()
{
    m_batchLost = false;
    const QFileInfo file(m_path);
    // Order, key and path are copied first because resetToClosed clears them.
    const QString order = m_orderName;
    const qint64 key = m_currentKey;
    const QString path = m_path;
    resetToClosed();
    // Reopening rereads the file, so the rows and the order match what is stored.
    open(file.absolutePath(), file.fileName(), order);
    const int index = m_order.indexOfKey(key);
    // The previously current record is shown again if it is stored; otherwise the first row stays
    // current.
    if (index >= 0)
        moveTo(index, true);
    throw AppError(QStringLiteral("The changes made to %1 in this run could not be saved").arg(path));
}

void Table::cancel()
{
    requireActive();
    // A pending insert is dropped. Its row disappears and the record that was current before it
    // comes back from m_original.
    if (m_state == State::Insert) {
        m_insertRow = -1;
        m_state = State::Browse;
        m_buffer = m_original;
        m_modified = false;
        setEdges(false, false);
        emit stateChanged(m_state);
        emit rowsChanged();
        emit dataChanged(QString());
    } else if (m_state == State::Edit) {
        m_state = State::Browse;
        m_buffer = m_original;
        m_modified = false;
        emit stateChanged(m_state);
        emit dataChanged(QString());
    } else {
        // In Browse there is nothing to cancel, and onAfterCancel does not run.
        return;
    }
    if (onAfterCancel)
        onAfterCancel();
}

void Table::remove()
{
    requireActive();
    if (m_state == State::Insert) {
        // A pending insert has nothing in the file, so deleting it only cancels it.
        cancel();
        return;
    }
    if (m_current < 0)
        throw AppError(QStringLiteral("The table %1 holds no record to delete").arg(m_path));
    if (onBeforeDelete)
        onBeforeDelete();
    try {
        beginWrite();
        m_deleteRecord->bindInt(1, m_currentKey);
        m_deleteRecord->step();
        m_deleteRecord->reset();
        endWrite();
    } catch (const AppError &error) {
        m_deleteRecord->reset();
        abandonWrite();
        throw AppError(QStringLiteral("Cannot delete the record from %1: %2").arg(m_path, error.message()));
    }
    // The row leaves memory only after the delete has committed.
    m_order.removeAt(m_current);
    // The record now in the deleted one's place becomes current. Deleting index 4 of 5 rows
    // selects index 3, and deleting the only row gives -1.
    const int index = std::min(m_current, count() - 1);
    m_state = State::Browse;
    m_modified = false;
    m_current = -2;  // forces moveTo to load the record now in its place
    try {
        moveTo(index, true);
    } catch (const AppError &error) {
        // The delete itself is done; an unreadable neighbour leaves an empty buffer.
        qCWarning(lcBook) << "the record after a deleted one cannot be read:" << error.message();
        m_current = index;
        m_buffer = m_original = emptyRecord();
    }
    setEdges(false, false);
    emit stateChanged(m_state);
    emit rowsChanged();
    if (onAfterDelete)
        onAfterDelete();
}

// ---------------------------------------------------------------- fields

void Table::requireActive() const
{
    if (!isActive())
        throw AppError(QStringLiteral("The table is not open"));
}

int Table::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        // Names match case-insensitively, and the first match wins.
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int Table::requireField(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw AppError(QStringLiteral("The table %1 has no field %2").arg(m_path, name));
    return index;
}

QStringList Table::fieldNames() const
{
    QStringList names;
    for (const Field &field : m_fields)
        names << field.name;
    return names;
}

bool Table::isReadOnlyField(const QString &name) const
{
    const int index = fieldIndex(name);
    return index >= 0 && m_fields[size_t(index)].readOnly;
}

QVariant Table::fieldValue(const QString &name) const
{
    requireActive();
    return m_buffer[size_t(requireField(name))];
}

void Table::setFieldValue(const QString &name, const QVariant &value)
{
    requireActive();
    const int index = requireField(name);
    const Field &field = m_fields[size_t(index)];
    if (field.readOnly)
        throw AppError(QStringLiteral("The field %1 cannot be changed").arg(field.name));
    if (!isEditing())
        throw AppError(QStringLiteral("The table is not being edited; field %1 cannot be changed").arg(field.name));
    m_buffer[size_t(index)] = converted(field, value);
    // Values set by onNewRecord do not count as changes.
    if (!m_inNewRecord)
        m_modified = true;
    emit dataChanged(field.name);
}

QVariant Table::converted(const Field &field, const QVariant &value) const
{
    // A null for a NOT NULL column becomes the column's default, which is itself invalid when the
    // column has none.
    if (!value.isValid() || value.isNull())
        return field.notNull ? field.defaultValue : QVariant();
    // Anything QVariant converts to a whole number is accepted: "12" gives 12, while "12a" throws.
    if (field.type == QLatin1String("INTEGER")) {
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        if (!ok)
            throw AppError(QStringLiteral("The field %1 takes a whole number, not \"%2\"").arg(field.name, value.toString()));
        return number;
    }
    if (field.type == QLatin1String("BLOB"))
        return value.metaType().id() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        // Dates and times become ISO text, year-month-day and HH:mm:ss, whose character order is
        // chronological, as the date order needs.
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray:
        // Bytes for a text column are read as UTF-8, and other types use their string form. Both
        // lose lone surrogates.
        return withoutLoneSurrogates(QString::fromUtf8(value.toByteArray()));
    default:
        return withoutLoneSurrogates(value.toString());
    }
}

qint64 Table::recordKey() const
{
    // A pending insert has no key yet, so 0 is returned.
    return m_state == State::Insert ? 0 : m_currentKey;
}

std::vector<QVariant> Table::emptyRecord() const
{
    return std::vector<QVariant>(m_fields.size());
}

std::vector<QVariant> Table::readRecord(qint64 key) const
{
    std::vector<QVariant> values = emptyRecord();
    m_selectRecord->bindInt(1, key);
    try {
        // A key not in the file gives a record of invalid values rather than an error.
        if (m_selectRecord->step()) {
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = m_selectRecord->value(int(i));
        }
    } catch (const AppError &error) {
        m_selectRecord->reset();
        throw AppError(QStringLiteral("Cannot read a record of %1: %2").arg(m_path, error.message()));
    }
    m_selectRecord->reset();
    return values;
}

OrderRow Table::orderRowFromBuffer(qint64 key) const
{
    OrderRow row;
    row.key = key;
    if (m_captionField >= 0) {
        row.caption = storedText(m_buffer[size_t(m_captionField)]);
        // The row is built the same way loadCaptionKeys builds one, so it compares like the loaded
        // rows.
        row.fold = CaptionCollation::foldBeyondAscii(row.caption);
    }
    if (m_dateField >= 0)
        row.date = storedText(m_buffer[size_t(m_dateField)]);
    if (m_timeField >= 0)
        row.time = storedText(m_buffer[size_t(m_timeField)]);
    return row;
}
