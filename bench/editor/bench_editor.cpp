// Speed of the editor's record-wide commands on a generated book of 10,000
// records, each figure beside a bare SQLite scan of the stored plain text
// measured in the same run; then, in the main window, opening a 5 MB body,
// Replace All of 36,907 matches in it and typing into a 20 MB body, each
// beside what a bare Qt text edit or string needs for the same work.
// Prints one "name value unit" line per figure.
//   bench_editor [records]

#include "../support/BenchReport.h"
#include "editor/BookmarkFile.h"
#include "editor/BookmarkTabStrip.h"
#include "editor/RecordSearch.h"
#include "editor/ReplaceAllRun.h"
#include "book/BookSchema.h"
#include "book/DBRichEdit.h"
#include "book/DataSource.h"
#include "book/Table.h"
#include "app/Application.h"
#include "app/editor/EditorPane.h"
#include "app/book/BookController.h"
#include "app/window/TMainForm.h"
#include "context/AppContext.h"
#include "platform/effects/Effects.h"
#include "platform/rtf/RtfReader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QAbstractTextDocumentLayout>
#include <cstdio>
#include <sqlite3.h>

namespace {



QByteArray body(int i, bool withMatch)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int p = 0; p < 8; ++p)
        rtf += "Paragraph " + QByteArray::number(p) + " of record " + QByteArray::number(i)
               + " with some ordinary words in it\\par ";
    if (withMatch)
        rtf += "here is the zebrafish line\\par ";
    return rtf + "end}";
}

// SELECT over PlainText counting the rows that hold the text: what any
// search must at least read.
double plainTextScan(const QString &file, int *hits)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QDir::toNativeSeparators(file).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT PlainText FROM Records ORDER BY Caption COLLATE NOCASE, Inc", -1, &st, nullptr);
    *hits = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        *hits += text.contains(QLatin1String("zebrafish"), Qt::CaseInsensitive) ? 1 : 0;
    }
    sqlite3_finalize(st);
    const double ms = msSince(t);
    sqlite3_close(db);
    return ms;
}

// A long body: `lines` paragraphs of about 135 characters, every
// `matchEvery`-th holding "zebrafish" once, every fourth with a bold run.
QByteArray largeBody(int lines, int matchEvery)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    rtf.reserve(qsizetype(lines) * 140);
    for (int i = 0; i < lines; ++i) {
        rtf += "Line " + QByteArray::number(i).rightJustified(6, '0') + " of the long record: ";
        rtf += i % matchEvery == 0 ? "the zebrafish" : "the goldfish ";
        rtf += i % 4 == 0 ? " swims past {\\b some bold words} and" : " swims past some plain words and";
        rtf += " a few more ordinary words to fill up this line\\par ";
    }
    return rtf + "end}";
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// One typed character: press and release through the window's filters,
// then whatever the key left to do (layout, painting).
double typeKey(QWidget *target)
{
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(target, &release);
    QCoreApplication::processEvents();
    return msSince(t);
}

double typeKeys(QTextEdit *editor, int keys)
{
    QTextCursor middle(editor->document());
    middle.setPosition(editor->document()->characterCount() / 2);
    middle.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(middle);
    editor->ensureCursorVisible();
    editor->setFocus();
    settle();
    std::vector<double> times;
    for (int i = 0; i < keys; ++i)
        times.push_back(typeKey(editor));
    return median(times);
}

// Brings `row` into the window and waits until the editor has painted it.
double showRecord(Table *table, QTextEdit *editor, int row)
{
    QElapsedTimer t;
    t.start();
    table->moveToRow(row);
    QCoreApplication::processEvents();
    editor->viewport()->grab();
    return msSince(t);
}

// A bare Qt text edit given the same text, painted.
double bareLoad(const QString &text)
{
    QTextEdit bare;
    bare.resize(600, 400);
    bare.show();
    QElapsedTimer t;
    t.start();
    bare.setPlainText(text);
    QCoreApplication::processEvents();
    bare.viewport()->grab();
    return msSince(t);
}

int largeBodies(AppContext &context, TMainForm &form)
{
    Table *table = form.book().table();
    DBRichEdit *editor = form.editor().bodyEditor();
    if (table->state() == Table::State::Insert)
        table->cancel();
    const auto add = [table](const QString &caption, const QByteArray &body) {
        table->insert();
        table->setFieldValue("Caption", caption);
        table->setFieldValue("Description", body);
        table->post();
    };
    const QByteArray fiveMb = largeBody(36907, 1);
    const QByteArray twentyMb = largeBody(148000, 148);
    add(QStringLiteral("A small"), body(0, true));
    add(QStringLiteral("B five"), fiveMb);
    add(QStringLiteral("C twenty"), twentyMb);
    settle();
    (void)context;
    const auto rowOf = [table](const QString &caption) {
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->valueAt(row, QStringLiteral("Caption")).toString() == caption)
                return row;
        return -1;
    };
    const int small = rowOf(QStringLiteral("A small"));
    const int five = rowOf(QStringLiteral("B five"));
    const int twenty = rowOf(QStringLiteral("C twenty"));

    // Opening: a small record, then the 5 MB one.
    const QString fivePlain = RtfReader::toPlainText(fiveMb);
    print("baseline_bare_edit_load_5mb_ms", bareLoad(fivePlain), "ms");
    showRecord(table, editor, five);
    print("load_small_body_ms", showRecord(table, editor, small), "ms");
    print("load_5mb_body_ms", showRecord(table, editor, five), "ms");
    settle();

    // Replace All over the whole 5 MB record: one match on every line.
    {
        QElapsedTimer t;
        t.start();
        QString copy = fivePlain;
        copy.replace(QStringLiteral("zebrafish"), QStringLiteral("trout"), Qt::CaseInsensitive);
        print("baseline_string_replace_37k_ms", msSince(t), "ms");
    }
    // Replace All of "zebrafish" in the shown record, until the window has
    // painted the result; the record is left unsaved as it was.
    const auto timeReplaceAll = [&](const char *name, int expected) {
        table->edit();
        ReplaceAllRun run(table, editor);
        QElapsedTimer t;
        t.start();
        const ReplaceAllRun::Result result = run.run(ReplaceAllRun::Scope::EntireRecord,
                                                     {QStringLiteral("zebrafish"), false, false}, QStringLiteral("trout"));
        QCoreApplication::processEvents();
        editor->viewport()->grab();
        print(name, msSince(t), "ms");
        if (result.count != expected)
            std::fprintf(stderr, "%s: %d replacements, %d expected\n", name, result.count, expected);
        table->cancel();
    };
    timeReplaceAll("replace_all_one_record_37k_ms", 36907);

    // Typing into the 20 MB record, beside a bare edit holding the same text.
    const double load20 = showRecord(table, editor, twenty);
    print("load_20mb_body_ms", load20, "ms");
    {
        // Replace All of its 1,000 matches, laid out before as when the
        // record has been open a while.
        editor->document()->documentLayout()->blockBoundingRect(editor->document()->lastBlock());
        settle();
        timeReplaceAll("replace_all_20mb_1k_ms", 1000);
        showRecord(table, editor, twenty);
    }
    // Let the background layout finish, as it has before anyone types.
    editor->document()->documentLayout()->blockBoundingRect(editor->document()->lastBlock());
    settle();
    {
        QTextEdit bare;
        bare.resize(editor->size());
        bare.setDocument(editor->document()->clone(&bare));
        bare.show();
        bare.document()->documentLayout()->blockBoundingRect(bare.document()->lastBlock());
        settle();
        print("baseline_bare_edit_type_char_20mb_ms", typeKeys(&bare, 50), "ms");
    }
    print("type_char_20mb_body_ms", typeKeys(editor, 50), "ms");
    table->cancel();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    Application app(argc, argv);
    Effects::setInstant(true);
    const int records = argc > 1 ? qMax(10, atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    BookSchema::createRecordTable(folder + "bf.db");

    Table table;
    DataSource source(&table);
    DBRichEdit editor;
    editor.resize(600, 400);
    editor.setDataSource(&source);
    editor.setDataField(QStringLiteral("Description"));
    editor.show();
    table.open(folder, QStringLiteral("bf.db"), Table::CaptionOrder);

    // Find Next: the only match is in the last record.
    for (int i = 0; i < records; ++i) {
        table.insert();
        table.setFieldValue("Caption", QStringLiteral("R%1").arg(i, 6, 10, QChar('0')));
        table.setFieldValue("Description", body(i, i == records - 1));
        table.post();
    }
    int hits = 0;
    print("baseline_plaintext_scan_ms", plainTextScan(folder + "bf.db", &hits), "ms");
    table.first();
    {
        RecordSearch search(&table, &editor);
        int top = 0;
        QElapsedTimer t;
        t.start();
        const bool found = search.findNext({QStringLiteral("zebrafish"), false, false}, top);
        print("find_next_10k_ms", msSince(t), "ms");
        if (!found || table.currentRow() != records - 1)
            std::fprintf(stderr, "find_next: wrong result\n");
    }

    // Replace All: one match in every tenth record.
    table.close();
    QFile::remove(folder + "bf.db");
    BookSchema::createRecordTable(folder + "bf.db");
    table.open(folder, QStringLiteral("bf.db"), Table::CaptionOrder);
    for (int i = 0; i < records; ++i) {
        table.insert();
        table.setFieldValue("Caption", QStringLiteral("R%1").arg(i, 6, 10, QChar('0')));
        table.setFieldValue("Description", body(i, i % 10 == 0));
        table.post();
    }
    print("baseline_plaintext_scan_ms", plainTextScan(folder + "bf.db", &hits), "ms");
    {
        ReplaceAllRun run(&table, &editor);
        QElapsedTimer t;
        t.start();
        const ReplaceAllRun::Result result =
            run.run(ReplaceAllRun::Scope::AllRecords, {QStringLiteral("zebrafish"), false, false}, QStringLiteral("trout"));
        table.post();
        print("replace_all_10k_ms", msSince(t), "ms");
        if (result.count != hits)
            std::fprintf(stderr, "replace_all: %d replacements, %d expected\n", result.count, hits);
    }

    // The bookmark strip for a record with 200 bookmarks.
    table.first();
    BookmarkFile bookmarks(folder);
    for (int i = 0; i < 200; ++i)
        bookmarks.add(table.recordKey(), i * 10);
    {
        QWidget window;
        window.resize(700, 100);
        window.show();
        QElapsedTimer t;
        t.start();
        const auto marks = BookmarkFile(folder).positions(table.recordKey());
        auto *strip = new BookmarkTabStrip(&window);
        strip->setTabCount(int(marks->size()));
        strip->setGeometry(20, 60, 660, BookmarkTabStrip::TabHeight);
        strip->show();
        strip->repaint();
        print("bookmark_strip_200_ms", msSince(t), "ms");
    }
    table.close();

    AppContext context(QCoreApplication::applicationDirPath());
    context.flags().welcomeOnFirstRun = false;
    TMainForm form(context);
    form.show();
    settle();
    return largeBodies(context, form);
}
