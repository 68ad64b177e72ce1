// Speed of the Word export on a generated book of 10,000 records with 2 KB
// formatted bodies, and of counting a 100 KB body for the properties panel,
// each beside a bare baseline measured in the same run. Prints one
// "name value unit" line per figure.
//   bench_export [records]

#include "../support/BenchReport.h"
#include "book/BookSchema.h"
#include "editor/TextStatistics.h"
#include "export/WordExporter.h"
#include "platform/rtf/RichEdit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int records = argc > 1 ? std::max(10, atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    const QString book = dir.path() + "/Book1/";
    QDir().mkpath(book);
    BookSchema::createRecordTable(book + "bf.db");
    sqlite3 *db = nullptr;
    sqlite3_open((book + "bf.db").toUtf8().constData(), &db);
    // About 2 KB of RTF a body: paragraphs with bold, italic and colour.
    QByteArray body = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs20 ";
    while (body.size() < 2000)
        body += "Some {\\b bold} words, {\\i italic} ones and {\\cf1 red} ones in a paragraph of the record.\\par ";
    body += "}";
    const QByteArray sql = QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
        "INSERT INTO Records (Caption, Description, PlainText, Date, Time, DayOfWeek, ModifiedDate, ModifiedTime, "
        "ModifiedDayOfWeek) SELECT 'record ' || x, ?, 'text', '2026-12-01', '10:00:00', 3, '2026-12-01', "
        "'10:00:00', 3 FROM n;").arg(records).toUtf8();
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
    sqlite3_bind_blob(insert, 1, body.constData(), int(body.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_finalize(insert);

    // Baseline: reading every body, which any export must do.
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *scan = nullptr;
    sqlite3_prepare_v2(db, "SELECT Description FROM Records", -1, &scan, nullptr);
    qint64 bytes = 0;
    while (sqlite3_step(scan) == SQLITE_ROW)
        bytes += sqlite3_column_bytes(scan, 0);
    sqlite3_finalize(scan);
    sqlite3_close(db);
    print("baseline_read_bodies_ms", msSince(t), "ms");

    WordExportOptions options;
    WordExporter exporter(options, [](const QVariant &, const QVariant &date, const QVariant &time) {
        return date.toString() + QStringLiteral("  ") + time.toString();
    });
    t.restart();
    const WordExporter::Result result = exporter.exportBook(QDir::toNativeSeparators(book), true, QStringLiteral("Bench"),
                                                            std::nullopt, dir.path() + "/out.docx");
    print("export_10k_records_ms", msSince(t), "ms");
    if (result != WordExporter::Result::Done)
        std::fprintf(stderr, "export failed: %s\n", qPrintable(exporter.errorText()));
    print("export_docx_mb", double(QFileInfo(dir.path() + "/out.docx").size()) / (1 << 20), "MB");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    print("export_peak_rss_mb", double(usage.ru_maxrss) / 1024.0, "MB");

    // The properties of a 100 KB body: its lines as shown and its counts.
    QString text;
    while (text.size() < 100 * 1024)
        text += QStringLiteral("A line of the record with several words in it, long enough to wrap twice or so in an "
                               "editor of ordinary width, and then some more words.\n");
    RichEdit editor;
    editor.resize(500, 400);
    editor.setPlainText(text);
    t.restart();
    const TextStatistics plainOnly = TextStatistics::count(text);
    print("baseline_count_100kb_ms", msSince(t), "ms");
    t.restart();
    const int lines = editor.lineCount();
    const TextStatistics counts = TextStatistics::count(editor.toPlainText());
    print("properties_100kb_body_ms", msSince(t), "ms");
    if (lines < 1 || counts.words != plainOnly.words)
        std::fprintf(stderr, "unexpected counts\n");
    return 0;
}
