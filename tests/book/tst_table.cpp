// The dataset rules of Table: states, leaving a record, events, posts that
// fail, keys, the kept plain text, navigation edges and field access.

#include "BookFixture.h"

#include "platform/AppError.h"
#include "book/Table.h"
#include "platform/rtf/RtfReader.h"

#include <QDate>
#include <QSignalSpy>
#include <QTest>
#include <sqlite3.h>

namespace {

// Field name used by most tests; fieldAccess shows field names match without regard to case, so
// this spelling is one of several that work.
const QString Caption = QStringLiteral("Caption");

// Counts the records of a table file through a connection of its own, so a
// test sees what is really on disk at that moment.
int storedCount(const QString &path)
{
    // Read-only, so counting never writes to the file under test.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    // n stays -1 when the prepare or the step fails, for example on a missing file or one without
    // a Records table, so a check against an expected count fails instead of matching.
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM Records", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int(stmt, 0);
    // Both calls run on every path: sqlite3_finalize ignores a null statement, and the handle from
    // sqlite3_open_v2 must be closed even when opening failed.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

// Records every event of a table in the order it came.
struct EventLog
{
    // Names in arrival order; tests clear it before the step they watch, so earlier events such as
    // "new" drop out.
    QStringList events;

    // Assigns all five handlers and replaces whatever was set before; leavingTheRecord saves the
    // stamping handler first and puts it back afterwards, so new records are stamped but "new" is
    // not logged.
    void attach(Table &table)
    {
        table.onNewRecord = [this] { events << "new"; };
        table.onBeforePost = [this] { events << "beforePost"; };
        table.onAfterPost = [this] { events << "afterPost"; };
        table.onAfterCancel = [this] { events << "afterCancel"; };
        table.onAfterDelete = [this] { events << "afterDelete"; };
    }
};

// Writes creation stamps from the new-record event, as the program does.
void stampNewRecords(Table &table)
{
    // The lambda holds a reference to the table, so the table must outlive it. It runs while the
    // new record is being inserted, which is why setFieldValue is allowed here;
    // explicitPostSavesUntouchedNewRecord shows these writes leave isModified() false. The date
    // 2024-06-02 is later than every date leavingTheRecord adds.
    table.onNewRecord = [&table] {
        table.setFieldValue(QStringLiteral("Date"), QDate(2024, 6, 2));
        table.setFieldValue(QStringLiteral("Time"), QTime(9, 30, 0));
        table.setFieldValue(QStringLiteral("DayOfWeek"), 1);
    };
}

} // namespace

// Every slot builds its own BookFixture, so no test sees another's file; each _data slot feeds the
// slot of the same name once per row.
class TestTable : public QObject
{
    Q_OBJECT

private slots:
    void editOnEmptyTableStartsNewRecord();
    void leavingTheRecord_data();
    void leavingTheRecord();
    void explicitPostSavesUntouchedNewRecord();
    void postEventsComeAroundTheWrite();
    void cancelOfNewRecordReturnsToPreviousRecord();
    void cancelOfEditRestoresStoredValues();
    void deleteOfPendingNewRecordCancelsIt();
    void deleteMakesNeighbourCurrent_data();
    void deleteMakesNeighbourCurrent();
    void refusedPostLeavesTableAndFile_data();
    void refusedPostLeavesTableAndFile();
    void failingNewRecordHandlerAbandonsTheRecord();
    void incIsNeverReused();
    void plainTextFollowsTheBody();
    void navigationEdges();
    void fieldAccess();
    void openWhileOpenFails();
    void dateTableKeepsOneDate();
    void batchedPostsBecomeDurableAtCommit();
};

void TestTable::editOnEmptyTableStartsNewRecord()
{
    BookFixture book;
    QVERIFY(book.isValid());
    Table table;
    EventLog log;
    log.attach(table);
    book.open(table, Table::CaptionOrder);
    // On an empty table count() is 0 and bof() and eof() are both true.
    QCOMPARE(table.count(), 0);
    QVERIFY(table.bof() && table.eof());

    // With no record to edit, edit() starts a new record instead, firing the new-record event and
    // entering Insert.
    table.edit();
    QCOMPARE(table.state(), Table::State::Insert);
    QCOMPARE(log.events, QStringList{"new"});
    // rowCount() includes the pending row while count() counts only stored records: here 1 against
    // 0.
    QCOMPARE(table.rowCount(), 1);
    QVERIFY(table.isPendingRow(0));
    QCOMPARE(table.count(), 0);
    // No field was set and no stamping handler is installed, so the new record is unmodified.
    QVERIFY(!table.isModified());

    // A second edit() while inserting starts nothing new.
    table.edit();
    QCOMPARE(log.events, QStringList{"new"});
}

// Every way of leaving the current record posts a changed one and cancels an
// unchanged one (so an untouched new record, stamps and all, is dropped).
void TestTable::leavingTheRecord_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("newRecord");
    QTest::addColumn<bool>("changed");
    // Eight ways of leaving times four starting states gives 32 rows; each row runs on a fresh
    // book.
    for (const char *action : {"first", "prior", "next", "last", "locate", "setOrder", "insert", "moveToRow"}) {
        QTest::addRow("%s, untouched new record", action) << action << true << false;
        QTest::addRow("%s, changed new record", action) << action << true << true;
        QTest::addRow("%s, untouched edit", action) << action << false << false;
        QTest::addRow("%s, changed edit", action) << action << false << true;
    }
}

void TestTable::leavingTheRecord()
{
    QFETCH(QString, action);
    QFETCH(bool, newRecord);
    QFETCH(bool, changed);

    BookFixture book;
    QVERIFY(book.isValid());
    Table table;
    book.open(table, Table::CaptionOrder);
    // In caption order the rows are alpha, beta, gamma, while their dates run the other way, from
    // 2024-01-03 down to 2024-01-01.
    addRecords(table, {"alpha", "beta", "gamma"}, {"2024-01-03", "2024-01-02", "2024-01-01"});
    table.moveToRow(1);  // beta
    stampNewRecords(table);
    EventLog log;
    // Kept aside because attach replaces onNewRecord; restoring it means inserts are stamped but
    // not logged.
    const auto stamp = table.onNewRecord;
    log.attach(table);
    table.onNewRecord = stamp;

    if (newRecord)
        table.insert();
    else
        table.edit();
    if (changed)
        table.setFieldValue(Caption, QStringLiteral("delta"));
    // The stamps written by the new-record event do not count as changes, so only the
    // setFieldValue above makes the record modified.
    QCOMPARE(table.isModified(), changed);
    // Cleared so the first logged event is the one caused by the leaving step.
    log.events.clear();

    if (action == "first")
        table.first();
    else if (action == "prior")
        table.prior();
    else if (action == "next")
        table.next();
    else if (action == "last")
        table.last();
    else if (action == "locate")
        QVERIFY(table.locate(QStringLiteral("g")));
    else if (action == "setOrder")
        table.setOrder(Table::DateOrder);
    else if (action == "insert")
        table.insert();
    else if (action == "moveToRow")
        table.moveToRow(newRecord ? 3 : 2);

    // Only a changed new record adds a stored record; a changed edit renames beta, and an
    // untouched new record is cancelled, so both keep 3.
    const int expectedCount = newRecord && changed ? 4 : 3;
    QCOMPARE(table.count(), expectedCount);
    QCOMPARE(storedCount(book.tablePath()), expectedCount);
    QVERIFY(!log.events.isEmpty());
    // A changed record is posted first (beforePost), an unchanged one cancelled (afterCancel); the
    // events after it depend on the action.
    QCOMPARE(log.events.first(), changed ? QStringLiteral("beforePost") : QStringLiteral("afterCancel"));
    QStringList stored;
    // For the insert action a second, untouched new record is pending here; first() cancels it, so
    // the walk shows only stored records.
    table.first();
    for (; !table.eof(); table.next())
        stored << table.fieldValue(Caption).toString();
    QStringList expected = {"alpha", "beta", "gamma"};
    if (changed)
        expected = newRecord ? QStringList{"alpha", "beta", "delta", "gamma"} : QStringList{"alpha", "delta", "gamma"};
    if (action == "setOrder")
        std::reverse(expected.begin(), expected.end());  // the dates run backwards
    if (action == "setOrder" && changed && newRecord) {
        // The new record's stamp (2024-06-02) is the latest date.
        expected = QStringList{"gamma", "beta", "alpha", "delta"};
    }
    QCOMPARE(stored, expected);
}

void TestTable::explicitPostSavesUntouchedNewRecord()
{
    BookFixture book;
    Table table;
    book.open(table, Table::CaptionOrder);
    stampNewRecords(table);
    table.insert();
    // The stamps alone leave the record unmodified, yet post() still stores it, while leaving the
    // record would cancel it.
    QVERIFY(!table.isModified());
    table.post();
    QCOMPARE(table.count(), 1);
    QCOMPARE(table.state(), Table::State::Browse);
    // Date and Time come back as ISO text, 2024-06-02 and 09:30:00, from the QDate and QTime
    // written in the new-record event.
    QCOMPARE(table.fieldValue(QStringLiteral("Date")).toString(), QStringLiteral("2024-06-02"));
    QCOMPARE(table.fieldValue(QStringLiteral("Time")).toString(), QStringLiteral("09:30:00"));
    QCOMPARE(table.fieldValue(QStringLiteral("DayOfWeek")).toLongLong(), 1);
    // The caption was never set and reads back as an empty string.
    QCOMPARE(table.fieldValue(Caption).toString(), QString());
    QCOMPARE(storedCount(book.tablePath()), 1);
}

// Controls write first, the before-post event sees the file unchanged, the
// after-post event sees the record stored.
void TestTable::postEventsComeAroundTheWrite()
{
    BookFixture book;
    Table table;
    book.open(table, Table::CaptionOrder);
    QStringList log;
    int storedAtBefore = -1;
    int storedAtAfter = -1;
    // Emitted at the start of post() so a bound control can write its value; that write shows as
    // "data:Caption" before the before-post event.
    connect(&table, &Table::updateRecordRequested, this, [&] {
        log << "update";
        table.setFieldValue(Caption, QStringLiteral("from a control"));
    });
    // The notice with an empty field name comes after the before-post event and before onAfterPost
    // runs.
    connect(&table, &Table::dataChanged, this, [&](const QString &field) { log << "data:" + field; });
    table.onBeforePost = [&] {
        log << "beforePost";
        storedAtBefore = storedCount(book.tablePath());
    };
    table.onAfterPost = [&] {
        log << "afterPost";
        storedAtAfter = storedCount(book.tablePath());
    };
    table.insert();
    // Clears what insert() logged so only the events of post() are compared.
    log.clear();
    table.post();
    QCOMPARE(log, (QStringList{"update", "data:Caption", "beforePost", "data:", "afterPost"}));
    // 0 means the before-post event runs before anything reaches the file; 1 at after-post means
    // the record is stored by then.
    QCOMPARE(storedAtBefore, 0);
    QCOMPARE(storedAtAfter, 1);
    QCOMPARE(table.fieldValue(Caption).toString(), QStringLiteral("from a control"));
}

void TestTable::cancelOfNewRecordReturnsToPreviousRecord()
{
    BookFixture book;
    Table table;
    book.open(table, Table::CaptionOrder);
    addRecords(table, {"a", "b", "c"});
    table.moveToRow(1);
    EventLog log;
    log.attach(table);
    table.insert();
    QCOMPARE(table.currentRow(), 1);  // the pending row stands where it was started
    QCOMPARE(table.rowCount(), 4);
    table.setFieldValue(Caption, QStringLiteral("zzz"));
    // The typed caption zzz is discarded; the log shows no post events.
    table.cancel();
    QCOMPARE(log.events, (QStringList{"new", "afterCancel"}));
    QCOMPARE(table.state(), Table::State::Browse);
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.fieldValue(Caption).toString(), QStringLiteral("b"));
    // position() counts from 1, so after the cancel the current row 1, b, is position 2.
    QCOMPARE(table.position(), 2);
}

void TestTable::cancelOfEditRestoresStoredValues()
{
    BookFixture book;
    Table table;
    book.open(table, Table::CaptionOrder);
    addRecords(table, {"kept"});
    table.edit();
    table.setFieldValue(Caption, QStringLiteral("changed"));
    // While editing, valueAt() on row 0 already shows the unposted value, so cancel() has to put
    // the stored one back.
    QCOMPARE(table.valueAt(0, Caption).toString(), QStringLiteral("changed"));
    table.cancel();
    QCOMPARE(table.fieldValue(Caption).toString(), QStringLiteral("kept"));
    QVERIFY(!table.isModified());
}

void TestTable::deleteOfPendingNewRecordCancelsIt()
{
    BookFixture book;
    Table table;
    book.open(table, Table::CaptionOrder);
    addRecords(table, {"a", "b"});
    EventLog log;
    log.attach(table);
    table.insert();
    // remove() on a record that was never stored acts as cancel(): afterCancel is logged, not
    // afterDelete, and the file keeps both records.
    table.remove();
    QCOMPARE(log.events, (QStringList{"new", "afterCancel"}));
    QCOMPARE(table.count(), 2);
    QCOMPARE(storedCount(book.tablePath()), 2);
}

void TestTable::deleteMakesNeighbourCurrent_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("current");
    const QStringList three = {"a", "b", "c"};
    // Removing row 0 makes b current; removing a middle row makes the following one current;
    // removing the last row makes the one before it current; removing the only record leaves none,
    // read as an empty caption.
    QTest::newRow("first") << three << 0 << "b";
    QTest::newRow("middle") << three << 1 << "c";
    QTest::newRow("last") << three << 2 << "b";
    QTest::newRow("only") << QStringList{"a"} << 0 << QString();
}

void TestTable::deleteMakesNeighbourCurrent()
{
    QFETCH(QStringList, captions);
    QFETCH(int, row);
    QFETCH(QString, current);
    BookFixture book;
    Table table;
    book.open(table, Table::CaptionOrder);
    addRecords(table, captions);
    table.moveToRow(row);
    table.edit();
    // The unposted edit is dropped by remove(): the log holds only afterDelete, with no beforePost
    // or afterCancel.
    table.setFieldValue(Caption, QStringLiteral("discarded edit"));
    EventLog log;
    log.attach(table);
    table.remove();
    QCOMPARE(log.events, QStringList{"afterDelete"});
    QCOMPARE(table.count(), captions.size() - 1);
    QCOMPARE(storedCount(book.tablePath()), captions.size() - 1);
    QCOMPARE(table.fieldValue(Caption).toString(), current);
    QCOMPARE(table.state(), Table::State::Browse);
    if (table.count() == 0) {
        // With no records left position() is 0 and remove() has nothing to delete, so it throws.
        QCOMPARE(table.position(), 0);
        QVERIFY(table.bof() && table.eof());
        QVERIFY_THROWS_EXCEPTION(AppError, table.remove());
    }
}

// A post that is refused raises AppError and changes nothing: not the file,
// not the state, not the values waiting to be posted.
void TestTable::refusedPostLeavesTableAndFile_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("handlerRefuses");
    QTest::addColumn<bool>("accepted");
    // The limit of 255 counts code points: 255 Cyrillic letters (510 bytes in UTF-8) and 255 emoji
    // (510 UTF-16 units) are accepted, while 256 of any kind are refused.
    QTest::newRow("255 ASCII") << QString(255, u'x') << false << true;
    QTest::newRow("256 ASCII") << QString(256, u'x') << false << false;
    QTest::newRow("255 Cyrillic") << QString(255, u'ж') << false << true;
    QTest::newRow("256 Cyrillic") << QString(256, u'ж') << false << false;
    QString emoji;
    for (int i = 0; i < 255; ++i)
        emoji += QString::fromUcs4(U"\U0001F600", 1);
    QTest::newRow("255 emoji, 510 UTF-16 units") << emoji << false << true;
    QTest::newRow("256 emoji") << emoji + QString::fromUcs4(U"\U0001F600", 1) << false << false;
    QTest::newRow("before-post handler refuses") << QStringLiteral("fine") << true << false;
}

void TestTable::refusedPostLeavesTableAndFile()
{
    QFETCH(QString, caption);
    QFETCH(bool, handlerRefuses);
    QFETCH(bool, accepted);
    // Both starting states run, each on a fresh book holding one stored record.
    for (bool editing : {false, true}) {
        BookFixture book;
        Table table;
        book.open(table, Table::CaptionOrder);
        addRecords(table, {"existing"});
        if (handlerRefuses)
            table.onBeforePost = [] { throw AppError(QStringLiteral("refused")); };
        // Snapshot of the file, compared after the refused post to show nothing was written.
        const QByteArray before = fileBytes(book.tablePath());
        if (editing)
            table.edit();
        else
            table.insert();
        table.setFieldValue(Caption, caption);
        if (accepted) {
            table.post();
            QCOMPARE(table.fieldValue(Caption).toString(), caption);
            table.close();
            // Reopening reads the caption from the file rather than from the table's kept rows.
            book.open(table, Table::CaptionOrder);
            QVERIFY(captionsShown(table).contains(caption));
            continue;
        }
        QVERIFY_THROWS_EXCEPTION(AppError, table.post());
        QCOMPARE(table.state(), editing ? Table::State::Edit : Table::State::Insert);
        QCOMPARE(table.fieldValue(Caption).toString(), caption);
        QVERIFY(table.isModified());
        // 1 in both paths: the refused new record is not stored, and the edited record is still
        // the one stored record.
        QCOMPARE(table.count(), 1);
        QCOMPARE(fileBytes(book.tablePath()), before);
        // Leaving posts a changed record, so it is refused the same way.
        QVERIFY_THROWS_EXCEPTION(AppError, table.first());
        QCOMPARE(table.state(), editing ? Table::State::Edit : Table::State::Insert);
        // After a refusal the record stays in Edit or Insert with its values, so only cancel()
        // leaves it; afterwards the file still shows existing.
        table.cancel();
        QCOMPARE(captionsShown(table), QStringList{"existing"});
    }
}

void TestTable::failingNewRecordHandlerAbandonsTheRecord()
{
    BookFixture book;
    Table table;
    book.open(table, Table::CaptionOrder);
    addRecords(table, {"a", "b"});
    table.last();
    table.onNewRecord = [] { throw AppError(QStringLiteral("no")); };
    // The exception from onNewRecord comes out of insert() and the pending row is removed again:
    // rowCount() back to 2, Browse, b still current.
    QVERIFY_THROWS_EXCEPTION(AppError, table.insert());
    QCOMPARE(table.state(), Table::State::Browse);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.fieldValue(Caption).toString(), QStringLiteral("b"));
}

void TestTable::incIsNeverReused()
{
    BookFixture book;
    Table table;
    book.open(table, Table::CaptionOrder);
    QList<qint64> seen;
    // Each post checks that Inc is positive, not seen before and equal to recordKey().
    const auto post = [&](const QString &caption) {
        table.insert();
        table.setFieldValue(Caption, caption);
        table.post();
        const qint64 inc = table.fieldValue(QStringLiteral("Inc")).toLongLong();
        QVERIFY(inc > 0);
        QVERIFY2(!seen.contains(inc), qPrintable(QString::number(inc)));
        QCOMPARE(table.recordKey(), inc);
        seen << inc;
    };
    post("a");
    post("b");
    post("c");
    // Removing c makes b current, the last record's neighbour before it, so the second remove
    // deletes b and only a remains.
    table.last();  // c, the highest Inc
    table.remove();
    table.remove();
    // d must not take the freed keys of b or c; it gets a higher one.
    post("d");
    table.close();
    book.open(table, Table::CaptionOrder);
    // Even with the table emptied and reopened, e still gets a key above every earlier one.
    while (table.count() > 0)
        table.remove();
    post("e");
    QCOMPARE(seen.size(), 5);
    // With no repeats, sorted means each new Inc was larger than all before it.
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
}

void TestTable::plainTextFollowsTheBody()
{
    BookFixture book;
    Table table;
    book.open(table, Table::CaptionOrder);
    const QByteArray first = "{\\rtf1\\ansi First line\\par second}";
    const QByteArray second = "{\\rtf1\\ansi Replaced}";
    table.insert();
    table.setFieldValue(QStringLiteral("Description"), first);
    table.post();
    // PlainText is filled at post from the Description body through RtfReader::toPlainText.
    QCOMPARE(table.fieldValue(QStringLiteral("PlainText")).toString(), RtfReader::toPlainText(first));
    table.edit();
    table.setFieldValue(QStringLiteral("Description"), second);
    table.post();
    table.close();
    book.open(table, Table::CaptionOrder);
    QCOMPARE(table.fieldValue(QStringLiteral("Description")).toByteArray(), second);
    // After a reopen both fields hold the replaced body, so PlainText was recomputed at the second
    // post.
    QCOMPARE(table.fieldValue(QStringLiteral("PlainText")).toString(), RtfReader::toPlainText(second));
    table.edit();
    // PlainText and Inc are kept by the table itself; writing either throws even in Edit state.
    QVERIFY_THROWS_EXCEPTION(AppError, table.setFieldValue(QStringLiteral("PlainText"), QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(AppError, table.setFieldValue(QStringLiteral("Inc"), 99));
}

void TestTable::navigationEdges()
{
    BookFixture book;
    Table table;
    book.open(table, Table::CaptionOrder);
    addRecords(table, {"a", "b", "c"});
    table.first();
    QVERIFY(table.bof());
    QVERIFY(!table.eof());
    QSignalSpy moves(&table, &Table::dataChanged);
    // prior() on the first record stays there, keeps bof() true and emits no dataChanged.
    table.prior();
    QVERIFY(table.bof());
    QCOMPARE(table.position(), 1);
    QCOMPARE(moves.size(), 0);

    QStringList visited;
    // The loop still visits c: next() onto the last record leaves eof() false, and only the next()
    // after it sets eof().
    for (table.first(); !table.eof(); table.next())
        visited << table.fieldValue(Caption).toString();
    QCOMPARE(visited, (QStringList{"a", "b", "c"}));
    QCOMPARE(table.position(), 3);  // next on the last record stays there

    table.prior();
    QVERIFY(!table.bof() && !table.eof());
    QCOMPARE(table.position(), 2);
    table.last();
    // Unlike next(), last() sets eof() at once.
    QVERIFY(table.eof());
    QCOMPARE(table.position(), 3);
}

void TestTable::fieldAccess()
{
    BookFixture book;
    Table table;
    // A table that was never opened throws on field reads and on edit().
    QVERIFY_THROWS_EXCEPTION(AppError, table.fieldValue(Caption));
    QVERIFY_THROWS_EXCEPTION(AppError, table.edit());
    book.open(table, Table::CaptionOrder);
    // Ten fields in file order, Inc first and PlainText last.
    QCOMPARE(table.fieldNames(),
             (QStringList{"Inc", "Caption", "Description", "Date", "Time", "DayOfWeek", "ModifiedDate", "ModifiedTime",
                          "ModifiedDayOfWeek", "PlainText"}));
    // An open table with no record returns an invalid QVariant instead of throwing.
    QVERIFY(!table.fieldValue(Caption).isValid());  // no record
    QVERIFY_THROWS_EXCEPTION(AppError, table.setFieldValue(Caption, QStringLiteral("x")));  // not editing
    table.insert();
    QVERIFY_THROWS_EXCEPTION(AppError, table.fieldValue(QStringLiteral("NoSuchField")));
    // Text that is not a number is refused for the integer DayOfWeek field.
    QVERIFY_THROWS_EXCEPTION(AppError, table.setFieldValue(QStringLiteral("DayOfWeek"), QStringLiteral("Sunday")));
    // Field names match without regard to case.
    table.setFieldValue(QStringLiteral("caption"), QStringLiteral("any case"));
    table.setFieldValue(QStringLiteral("ModifiedDate"), QDate(2023, 12, 31));
    table.setFieldValue(QStringLiteral("ModifiedTime"), QTime(23, 5, 9));
    table.setFieldValue(QStringLiteral("ModifiedDayOfWeek"), 1);
    // The lone surrogate is accepted here and comes back after the reopen as U+FFFD followed by x.
    table.setFieldValue(Caption, QString(QChar(0xD800)) + "x");  // a lone surrogate
    table.post();
    table.close();
    book.open(table, Table::CaptionOrder);
    QCOMPARE(table.fieldValue(QStringLiteral("ModifiedDate")).toString(), QStringLiteral("2023-12-31"));
    QCOMPARE(table.fieldValue(QStringLiteral("ModifiedTime")).toString(), QStringLiteral("23:05:09"));
    QCOMPARE(table.fieldValue(QStringLiteral("ModifiedDayOfWeek")).toLongLong(), 1);
    QCOMPARE(table.fieldValue(Caption).toString(), QString(QChar(QChar::ReplacementCharacter)) + "x");
    // A Description never set reads back invalid, not as an empty byte array.
    QVERIFY(!table.fieldValue(QStringLiteral("Description")).isValid());
}

void TestTable::openWhileOpenFails()
{
    BookFixture book;
    BookFixture other;
    Table table;
    book.open(table, Table::CaptionOrder);
    addRecords(table, {"mine"});
    // Opening a table that is already open throws and leaves the first file open with its record
    // current.
    QVERIFY_THROWS_EXCEPTION(AppError, other.open(table, Table::CaptionOrder));
    QVERIFY(table.isActive());
    // filePath() gives the path with the platform's native separators.
    QCOMPARE(table.filePath(), QDir::toNativeSeparators(book.tablePath()));
    QCOMPARE(table.fieldValue(Caption).toString(), QStringLiteral("mine"));
    table.close();
    // After close() the same Table opens the other, empty book.
    other.open(table, Table::CaptionOrder);
    QCOMPARE(table.count(), 0);
}

void TestTable::dateTableKeepsOneDate()
{
    BookFixture book;
    Table dates;
    // The two-argument open, with no order name, is the one used for the date file.
    dates.open(book.dateFolder(), QStringLiteral("d.db"));
    QCOMPARE(dates.kind(), BookSchema::TableKind::BackupDate);
    QCOMPARE(dates.fieldNames(), QStringList{"Date"});
    // The date table has one field and no orders; asking for one throws.
    QVERIFY_THROWS_EXCEPTION(AppError, dates.setOrder(Table::CaptionOrder));
    // locate() finds nothing here even with empty text, while a caption table lands on its first
    // record for empty text.
    QVERIFY(!dates.locate(QString()));
    dates.edit();  // empty: starts the record
    QCOMPARE(dates.state(), Table::State::Insert);
    // 2024-02-29 is a leap day and is read back unchanged after the reopen.
    dates.setFieldValue(QStringLiteral("Date"), QDate(2024, 2, 29));
    dates.post();
    dates.close();
    dates.open(book.dateFolder(), QStringLiteral("d.db"));
    QCOMPARE(dates.count(), 1);
    QCOMPARE(dates.fieldValue(QStringLiteral("Date")).toString(), QStringLiteral("2024-02-29"));
}

QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"

void TestTable::batchedPostsBecomeDurableAtCommit()
{
    BookFixture book;
    Table table;
    book.open(table, Table::CaptionOrder);
    addRecords(table, {"a"});
    const auto post = [&table](const QString &caption) {
        table.insert();
        table.setFieldValue(Caption, caption);
        table.post();
    };

    // A batch does not nest; a second beginBatch() throws.
    table.beginBatch();
    QVERIFY_THROWS_EXCEPTION(AppError, table.beginBatch());
    post("b");
    // Inside the batch the post is not yet visible to another connection: the file still holds 1.
    QCOMPARE(storedCount(book.tablePath()), 1);
    table.commitBatch();
    // commitBatch() writes the posts so far and keeps the batch running, so endBatch() is still
    // needed later.
    QCOMPARE(storedCount(book.tablePath()), 2);
    // A refused post inside the batch takes back only itself.
    QVERIFY_THROWS_EXCEPTION(AppError, post(QString(Table::MaxCaptionLength + 1, u'x')));
    // A refused post leaves the record in Insert, so it must be cancelled before the next insert.
    table.cancel();
    post("c");
    table.endBatch();
    QVERIFY(!table.inBatch());
    QCOMPARE(storedCount(book.tablePath()), 3);
    // a, b and c; the refused record was never stored.
    QCOMPARE(table.count(), 3);

    // A reader holding the file makes the commit fail; the batch stays open
    // and a later commit saves everything.
    table.beginBatch();
    post("e");
    {
        sqlite3 *reader = nullptr;
        sqlite3_open_v2(book.tablePath().toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(reader, "SELECT count(*) FROM Records", -1, &stmt, nullptr);
        // The step must return a row so the read transaction has really begun; in SQLite, BEGIN
        // alone takes no lock until the first read.
        QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
        QVERIFY_THROWS_EXCEPTION(AppError, table.commitBatch());
        // The failed commit keeps the batch open with e still pending.
        QVERIFY(table.inBatch());
        sqlite3_finalize(stmt);
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
    }
    // With the reader gone, endBatch() stores e: 4 records.
    table.endBatch();
    QCOMPARE(storedCount(book.tablePath()), 4);
    QCOMPARE(table.count(), 4);

    // Closing ends a running batch with its posts kept.
    table.beginBatch();
    post("d");
    // d is stored by close(), giving 5.
    table.close();
    QCOMPARE(storedCount(book.tablePath()), 5);
}
