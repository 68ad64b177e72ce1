/*
 * Exercises the Word export end to end. Each test builds a WordDocument through its WordSelection
 * by inserting text, setting font and alignment, or pasting QTextDocument rich text. It then saves
 * the result into a temporary directory and reads the .docx back with the docxread helpers.
 * saveChecked is the shared path: it saves, loads the parts and rejects a package that
 * packageProblem flags. Each test then parses document.xml, relationships or other parts and
 * compares them with expected values. Data-driven rows pass their build steps as Build functions.
 */
#include "DocxPackage.h"

#include "export/WordApplication.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QXmlStreamReader>

#include <zip.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using namespace docxread;

// Saves the document, checks the package's shape and returns its parts.
void saveChecked(const WordDocument &doc, const QString &path, Package *parts)
{
    // On failure QVERIFY2 returns only from this helper, so each caller checks
    // QTest::currentTestFailed() before using parts. An archive that libzip cannot open reads back
    // as an empty Package, which the second check reports.
    QString error;
    QVERIFY2(doc.saveAs(path, &error), qPrintable(error));
    *parts = readPackage(path);
    QVERIFY2(!parts->isEmpty(), "the file is no zip archive");
    const QString problem = packageProblem(*parts);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

using Build = std::function<void(WordSelection &)>;

// The document is owned by parent and deleted with it. Its Arial 10 default is why pasted plain
// text reads back as "|Arial|10||", while text inserted through the selection reads back at 8
// points.
QTextDocument *richText(const QString &html, QObject *parent)
{
    auto *doc = new QTextDocument(parent);
    doc->setDefaultFont(QFont(u"Arial"_s, 10));
    doc->setHtml(html);
    return doc;
}

// Reads VmHWM, the process's peak resident size in kB, from Linux's /proc: a line "VmHWM:   51200
// kB" gives 51200. Returns 0 where the file or the line is missing.
qint64 peakMemoryKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

// Registers the std::function type so that QTest::addColumn<Build> and QFETCH can carry a build
// step as row data.
Q_DECLARE_METATYPE(Build)

class TstDocx : public QObject {
    Q_OBJECT

private slots:
    void paragraphsAndRuns_data();
    void paragraphsAndRuns();
    void lists();
    void hyperlink();
    void pictures();
    void tables_data();
    void tables();
    void settingsAndTitle();
    void savingAgainKeepsGrowing();
    void refusesExistingPath();
    void largeExport();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    // Numbers the files so that each data row writes its own .docx inside m_dir.
    int m_files = 0;
};

// Each row is a build step run on a fresh document, plus the expected non-table paragraph texts,
// their w:jc values, the describe() key of each text run and the page-break count.
void TstDocx::paragraphsAndRuns_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("alignments");
    QTest::addColumn<QStringList>("runs");    // text|font|size|flags|colour
    QTest::addColumn<int>("pageBreaks");

    // 25 empty texts and alignments, one for each line feed of the title-page row.
    QStringList empties;
    for (int i = 0; i < 25; ++i)
        empties << QString();

    // The title page: the font and alignment are set while the title is selected.
    QTest::newRow("title after 25 line feeds")
        << Build([](WordSelection &s) {
               // The 25 line feeds give 25 empty, unaligned paragraphs. The centring applied while
               // "Title" is selected also reaches the empty paragraph the break leaves after it,
               // hence the two "center" entries.
               s.InsertAfter(QString(25, u'\n'));
               s.Collapse();
               s.InsertAfter(u"Title"_s);
               s.Font().name = u"Times New Roman"_s;
               s.Font().size = 20;
               s.Font().bold = true;
               s.setAlignment(WordAlignment::Center);
               s.Collapse();
               s.InsertBreak();
           })
        << (empties + QStringList{u"Title"_s, QString()}) << (empties + QStringList{u"center"_s, u"center"_s})
        << QStringList{u"Title|Times New Roman|20|b|"_s} << 1;

    QTest::newRow("font set after inserting formats the selection")
        << Build([](WordSelection &s) {
               // Expects font changes to reach the just-inserted text while it is selected and to
               // carry on to later insertions. "c" keeps the red colour, loses italic and gains
               // underline and strike, so its flags read "us".
               s.InsertAfter(u"a"_s);
               s.Font().italic = true;
               s.Font().color = QColor(255, 0, 0);
               s.Collapse();
               s.InsertAfter(u"b"_s);
               s.Collapse();
               s.Font().italic = false;
               s.Font().underline = true;
               s.Font().strikeOut = true;
               s.InsertAfter(u"c"_s);
           })
        << QStringList{u"abc"_s} << QStringList{QString()}
        << QStringList{u"a|Arial|8|i|FF0000"_s, u"b|Arial|8|i|FF0000"_s, u"c|Arial|8|us|FF0000"_s} << 0;

    QTest::newRow("alignment follows the selected paragraphs")
        << Build([](WordSelection &s) {
               // Right set before any text becomes the alignment of later text. The expected
               // values show Justify, written "both", reaching only "two" and "three", the
               // paragraphs touched by the selected "\nthree\n".
               s.setAlignment(WordAlignment::Right);
               s.InsertAfter(u"one\ntwo"_s);
               s.Collapse();
               s.InsertAfter(u"\nthree\n"_s);
               s.setAlignment(WordAlignment::Justify);
               s.Collapse();
               s.InsertAfter(u"four"_s);
           })
        << QStringList{u"one"_s, u"two"_s, u"three"_s, u"four"_s}
        << QStringList{u"right"_s, u"both"_s, u"both"_s, u"right"_s}
        << QStringList{u"one|Arial|8||"_s, u"two|Arial|8||"_s, u"three|Arial|8||"_s, u"four|Arial|8||"_s} << 0;

    QTest::newRow("page breaks")
        << Build([](WordSelection &s) {
               // InsertBreak and a form feed in inserted text each count as one page break: two
               // breaks, three paragraphs and a page count of three.
               s.InsertAfter(u"p1"_s);
               s.InsertBreak();
               s.InsertAfter(u"p2\fp3"_s);
               s.Collapse();
           })
        << QStringList{u"p1"_s, u"p2"_s, u"p3"_s} << QStringList{QString(), QString(), QString()}
        << QStringList{u"p1|Arial|8||"_s, u"p2|Arial|8||"_s, u"p3|Arial|8||"_s} << 2;

    const QString unicode = u"Привет, мир 😀 ünï"_s;
    QTest::newRow("control characters, tabs, line separators, Unicode")
        << Build([unicode](WordSelection &s) {
               // The literal is split after \x1b so that "d" is not read as another hex digit of
               // the escape. Expected result: U+2028 becomes a line feed, 0x01, 0x1b and the lone
               // surrogate 0xD800 are dropped, and the XML specials come back unchanged.
               s.InsertAfter(u"a\tb"_s + QChar(0x2028) + u"c\x01\x1b" u"d<&>\"'"_s + QChar(0xD800) + unicode);
               s.Collapse();
           })
        << QStringList{u"a\tb\ncd<&>\"'"_s + unicode} << QStringList{QString()}
        << QStringList{u"a\tb\ncd<&>\"'"_s + unicode + u"|Arial|8||"_s} << 0;

    QTest::newRow("pasted formatting; the last pasted paragraph stays open")
        << Build([](WordSelection &s) {
               // owner parents the pasted QTextDocument, so it is deleted when the lambda returns.
               QObject owner;
               const QTextDocument *doc = richText(
                   u"<p align=center><span style=\"font-family:'Courier New'; font-size:14pt; font-weight:bold;"
                   " font-style:italic; color:#0000ff\">Bold</span> plain <u>under</u> <s>gone</s></p>"
                   "<p align=right>Привет 😀</p>"_s, &owner);
               s.Paste(*doc);
               // " tail" joins the last pasted paragraph but takes the selection's font, Arial 8,
               // not the pasted formatting.
               s.InsertAfter(u" tail"_s);
               s.Collapse();
           })
        << QStringList{u"Bold plain under gone"_s, u"Привет 😀 tail"_s} << QStringList{u"center"_s, u"right"_s}
        << QStringList{u"Bold|Courier New|14|bi|0000FF"_s, u" plain |Arial|10||"_s, u"under|Arial|10|u|"_s,
                       u" |Arial|10||"_s, u"gone|Arial|10|s|"_s, u"Привет 😀|Arial|10||"_s, u" tail|Arial|8||"_s}
        << 0;

    QTest::newRow("paste continues the current paragraph")
        << Build([](WordSelection &s) {
               QObject owner;
               s.InsertAfter(u"Lead "_s);
               // The first pasted paragraph continues "Lead ". page-break-before on the second
               // adds the single page break, and the next paste continues that paragraph, giving
               // "yz".
               s.Paste(*richText(u"<p>x</p><p style=\"page-break-before:always\">y</p>"_s, &owner));
               s.Paste(*richText(u"z"_s, &owner));
           })
        << QStringList{u"Lead x"_s, u"yz"_s} << QStringList{QString(), QString()}
        << QStringList{u"Lead |Arial|8||"_s, u"x|Arial|10||"_s, u"y|Arial|10||"_s, u"z|Arial|10||"_s} << 1;
}

void TstDocx::paragraphsAndRuns()
{
    QFETCH(Build, build);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, alignments);
    QFETCH(QStringList, runs);
    QFETCH(int, pageBreaks);

    WordApplication app;
    WordDocument &doc = app.DocumentsAdd();
    build(doc.Selection());
    // The selection's own page count must agree with the breaks later found in the saved XML.
    QCOMPARE(doc.Selection().pageCount(), 1 + pageBreaks);

    Package parts;
    saveChecked(doc, path(u"p%1.docx"_s.arg(++m_files)), &parts);
    if (QTest::currentTestFailed())
        return;
    const Body body = parseBody(parts.value(u"word/document.xml"_s));
    QCOMPARE(body.texts(), texts);
    QCOMPARE(body.alignments(), alignments);
    QCOMPARE(body.textRuns(), runs);
    QCOMPARE(body.pageBreaks, pageBreaks);
}

void TstDocx::lists()
{
    WordApplication app;
    WordDocument &doc = app.DocumentsAdd();
    QObject owner;
    doc.Selection().Paste(*richText(
        u"<ul><li>a</li><li>b<ul><li>b1</li></ul></li></ul><ol><li>one</li><li>two</li></ol>"
        "<p>after</p><ol><li>again</li></ol>"_s, &owner));

    Package parts;
    saveChecked(doc, path(u"lists.docx"_s), &parts);
    if (QTest::currentTestFailed())
        return;
    // The document part must relate to numbering.xml; the target is relative to word/.
    bool numberingRelated = false;
    for (const Relationship &rel : relationships(parts.value(u"word/_rels/document.xml.rels"_s)))
        numberingRelated |= rel.type.endsWith(u"/numbering") && rel.target == u"numbering.xml";
    QVERIFY(numberingRelated);

    // numId -> format of the level it is used at
    QHash<int, int> abstractOf;
    // formats lists each abstract numbering's numFmt values in document order, with the index
    // taken as the level. abstractOf maps each w:num's numId to the w:val of its abstractNumId
    // child.
    QHash<int, QStringList> formats;
    QXmlStreamReader numbering(parts.value(u"word/numbering.xml"_s));
    int abstractId = -1, numId = -1;
    while (!numbering.atEnd()) {
        if (numbering.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = numbering.attributes();
        if (numbering.name() == u"abstractNum")
            abstractId = a.value(W, u"abstractNumId"_s).toInt();
        else if (numbering.name() == u"numFmt")
            formats[abstractId] << a.value(W, u"val"_s).toString();
        else if (numbering.name() == u"num")
            numId = a.value(W, u"numId"_s).toInt();
        else if (numbering.name() == u"abstractNumId")
            abstractOf[numId] = a.value(W, u"val"_s).toInt();
    }
    QVERIFY(!numbering.hasError());

    const Body body = parseBody(parts.value(u"word/document.xml"_s));
    QStringList seen;
    for (const Paragraph &p : body.paragraphs) {
        QString format;
        if (p.numId) {
            QVERIFY2(abstractOf.contains(p.numId), "paragraph refers to a missing list");
            // A level without a format yields an empty string. Paragraphs outside lists keep numId
            // 0 and an empty format, as "after::0" shows.
            format = formats.value(abstractOf.value(p.numId)).value(p.level);
        }
        seen << u"%1:%2:%3"_s.arg(p.text, format).arg(p.level);
    }
    QCOMPARE(seen, (QStringList{u"a:bullet:0"_s, u"b:bullet:0"_s, u"b1:bullet:1"_s, u"one:decimal:0"_s,
                                u"two:decimal:0"_s, u"after::0"_s, u"again:decimal:0"_s}));
    // Two numbered lists count separately.
    QVERIFY(body.paragraphs[3].numId != body.paragraphs[6].numId);
    QCOMPARE(body.paragraphs[3].numId, body.paragraphs[4].numId);
}

void TstDocx::hyperlink()
{
    WordApplication app;
    WordDocument &doc = app.DocumentsAdd();
    QObject owner;
    doc.Selection().Paste(*richText(
        u"<p>see <a href=\"https://example.org/a?x=1&amp;y=2\">the <b>site</b></a> or "
        "<a href=\"#local\">here</a></p>"_s, &owner));

    Package parts;
    saveChecked(doc, path(u"link.docx"_s), &parts);
    if (QTest::currentTestFailed())
        return;
    const auto rels = relationships(parts.value(u"word/_rels/document.xml.rels"_s));
    const Body body = parseBody(parts.value(u"word/document.xml"_s));
    QCOMPARE(body.texts(), QStringList{u"see the site or here"_s});
    QStringList linked;
    for (const Run &run : body.paragraphs.first().runs) {
        if (run.link.isEmpty())
            continue;
        linked << run.text;
        // The HTML's &amp; must arrive as a plain & in the relationship target, which is marked
        // External.
        const Relationship rel = rels.value(run.link);
        QVERIFY(rel.type.endsWith(u"/hyperlink"));
        QCOMPARE(rel.target, u"https://example.org/a?x=1&y=2"_s);
        QVERIFY(rel.external);
    }
    // Both runs of the link sit in it; the in-document anchor has no target.
    QCOMPARE(linked, (QStringList{u"the "_s, u"site"_s}));
}

void TstDocx::pictures()
{
    // red is supplied as an image and photo as already-encoded JPEG bytes. The end of the test
    // expects red to be written as a 20x10 PNG and the JPEG bytes to be copied unchanged.
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    photo.save(&buffer, "JPEG");

    QObject owner;
    QTextDocument *rich = richText(u"<p><img src=\"red.png\" width=\"40\"> and <img src=\"photo.jpg\"></p>"
                                   "<p><img src=\"red.png\"></p>"_s, &owner);
    rich->addResource(QTextDocument::ImageResource, QUrl(u"red.png"_s), red);
    rich->addResource(QTextDocument::ImageResource, QUrl(u"photo.jpg"_s), jpeg);
    // A picture without data is left out rather than breaking the package.
    QTextCursor(rich).insertImage(u"missing.png"_s);

    WordApplication app;
    WordDocument &doc = app.DocumentsAdd();
    doc.Selection().Paste(*rich);
    Package parts;
    saveChecked(doc, path(u"pictures.docx"_s), &parts);
    if (QTest::currentTestFailed())
        return;

    const auto rels = relationships(parts.value(u"word/_rels/document.xml.rels"_s));
    const Body body = parseBody(parts.value(u"word/document.xml"_s));
    QList<Run> pictures;
    for (const Paragraph &p : body.paragraphs)
        for (const Run &run : p.runs)
            if (!run.embed.isEmpty())
                pictures << run;
    QCOMPARE(pictures.size(), 3);
    // At 9525 EMU per pixel, width 40 gives 381000 EMU, and keeping red's 2:1 ratio gives a height
    // of 20 pixels, or 190500 EMU.
    QCOMPARE(pictures[0].cx, 40 * 9525);   // width from the format, height from the picture's ratio
    QCOMPARE(pictures[0].cy, 20 * 9525);
    QCOMPARE(pictures[1].cx, 8 * 9525);
    QCOMPARE(pictures[2].cx, 20 * 9525);   // the picture's own size
    QCOMPARE(pictures[2].embed, pictures[0].embed);   // stored once

    // Image targets are relative to word/, hence the prefix.
    const QString png = u"word/"_s + rels.value(pictures[0].embed).target;
    const QString jpg = u"word/"_s + rels.value(pictures[1].embed).target;
    QVERIFY(rels.value(pictures[0].embed).type.endsWith(u"/image"));
    QVERIFY(png.endsWith(u".png"));
    QVERIFY(jpg.endsWith(u".jpeg"));
    QCOMPARE(QImage::fromData(parts.value(png)).size(), QSize(20, 10));
    QCOMPARE(parts.value(jpg), jpeg);
}

void TstDocx::tables_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("merge");   // row, column, rows, columns
    QTest::addColumn<QString>("shape");

    QTest::newRow("2x2") << 2 << 2 << QList<int>() << u"r0c0|r0c1;r1c0|r1c1"_s;
    QTest::newRow("row spanning columns") << 2 << 2 << QList<int>{0, 0, 1, 2} << u"+2r0c0;r1c0|r1c1"_s;
    // Merging from row 0, column 0 over 2 rows and 1 column yields "*r0c0|r0c1;^|r1c1": the
    // covered cell in row 1 is written as a continued, empty cell.
    QTest::newRow("cell spanning rows") << 2 << 2 << QList<int>{0, 0, 2, 1} << u"*r0c0|r0c1;^|r1c1"_s;
}

void TstDocx::tables()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QList<int>, merge);
    QFETCH(QString, shape);

    QTextDocument rich;
    QTextCursor cursor(&rich);
    cursor.insertText(u"before"_s);
    QTextTable *table = cursor.insertTable(rows, columns);
    if (!merge.isEmpty())
        table->mergeCells(merge[0], merge[1], merge[2], merge[3]);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt on a covered position returns the spanning cell, whose row and column differ.
            // As a result only each cell's origin gets text, and covered cells stay empty.
            if (cell.row() == r && cell.column() == c)
                cell.firstCursorPosition().insertText(u"r%1c%2"_s.arg(r).arg(c));
        }
    }
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(u"after"_s);

    WordApplication app;
    WordDocument &doc = app.DocumentsAdd();
    doc.Selection().InsertAfter(u"Heading\n"_s);
    doc.Selection().Collapse();
    doc.Selection().Paste(rich);
    Package parts;
    saveChecked(doc, path(u"table%1.docx"_s.arg(++m_files)), &parts);
    if (QTest::currentTestFailed())
        return;
    const Body body = parseBody(parts.value(u"word/document.xml"_s));
    QCOMPARE(body.tables, QStringList{shape});
    // Table paragraphs are excluded from texts(), so only the paragraphs around the table remain.
    QCOMPARE(body.texts(), (QStringList{u"Heading"_s, u"before"_s, u"after"_s}));
}

void TstDocx::settingsAndTitle()
{
    // Runs once with both checks on and once with both off. settings.xml must carry the hide flags
    // only when the checks are off, and the caption's &, < and non-ASCII text must round-trip as
    // the core title.
    for (const bool checks : {true, false}) {
        WordApplication app;
        app.setCaption(u"Notes — Книга & <co>"_s);
        app.setCheckSpellingAsYouType(checks);
        app.setCheckGrammarAsYouType(checks);
        WordDocument &doc = app.DocumentsAdd();
        doc.Selection().InsertAfter(u"x"_s);
        Package parts;
        saveChecked(doc, path(u"settings%1.docx"_s.arg(checks)), &parts);
        if (QTest::currentTestFailed())
            return;
        const QByteArray settings = parts.value(u"word/settings.xml"_s);
        QCOMPARE(settings.contains("<w:hideSpellingErrors/>"), !checks);
        QCOMPARE(settings.contains("<w:hideGrammaticalErrors/>"), !checks);
        QXmlStreamReader core(parts.value(u"docProps/core.xml"_s));
        QString title;
        while (!core.atEnd())
            if (core.readNext() == QXmlStreamReader::StartElement && core.name() == u"title")
                title = core.readElementText();
        QCOMPARE(title, u"Notes — Книга & <co>"_s);
    }
}

void TstDocx::savingAgainKeepsGrowing()
{
    WordApplication app;
    WordDocument &doc = app.DocumentsAdd();
    doc.Selection().InsertAfter(u"first\n"_s);
    doc.Selection().Font().bold = true;   // still selected: formats "first"
    Package parts;
    saveChecked(doc, path(u"grow1.docx"_s), &parts);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(parseBody(parts.value(u"word/document.xml"_s)).textRuns(), QStringList{u"first|Arial|8|b|"_s});

    // Clearing bold while "first" is still selected is expected to remove its bold. The second
    // save must hold all the text, not only what came after the first save.
    doc.Selection().Font().bold = false;
    doc.Selection().Collapse();
    doc.Selection().InsertAfter(u"second"_s);
    saveChecked(doc, path(u"grow2.docx"_s), &parts);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(parseBody(parts.value(u"word/document.xml"_s)).textRuns(),
             (QStringList{u"first|Arial|8||"_s, u"second|Arial|8||"_s}));
}

void TstDocx::refusesExistingPath()
{
    // saveAs must not overwrite an existing file and must name it in its error. It must also fail
    // on a missing folder, and neither failure may leave files beside the target.
    QTemporaryDir dir;
    const QString target = dir.filePath(u"taken.docx"_s);
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    WordApplication app;
    WordDocument &doc = app.DocumentsAdd();
    doc.Selection().InsertAfter(u"text"_s);
    QString error;
    QVERIFY(!doc.saveAs(target, &error));
    QVERIFY(error.contains(u"taken.docx"_s));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));

    error.clear();
    QVERIFY(!doc.saveAs(dir.filePath(u"no/such/folder/x.docx"_s), &error));
    QVERIFY(!error.isEmpty());
    // Nothing is left behind beside the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"taken.docx"_s});
}

void TstDocx::largeExport()
{
    // About 2 KB of formatted text per record.
    QString html;
    // Sixteen formatted paragraphs make one record; the check below ensures the pasted record
    // holds over 1500 characters of text.
    for (int i = 0; i < 16; ++i)
        html += u"<p>Line %1 with <b>bold words</b>, <i>some italics</i>, <span style=\"color:#336699\">"
                "coloured text</span> and plain text to fill the record up, Кириллица.</p>"_s.arg(i);
    QObject owner;
    const QTextDocument *record = richText(html, &owner);
    QVERIFY(record->toPlainText().size() > 1500);

    const qint64 memoryBefore = peakMemoryKb();
    QElapsedTimer timer;
    timer.start();
    WordApplication app;
    WordDocument &doc = app.DocumentsAdd();
    WordSelection &s = doc.Selection();
    // Each record adds a bold "Record i" paragraph and the 16 pasted ones, 17 in all. With one
    // trailing paragraph, 10000 records give 170001 paragraphs.
    const int records = 10000;
    for (int i = 0; i < records; ++i) {
        s.Font().bold = true;
        s.InsertAfter(u"Record %1\n"_s.arg(i));
        s.Collapse();
        s.Font().bold = false;
        s.Paste(*record);
        s.InsertAfter(u"\n"_s);
        s.Collapse();
    }
    QString error;
    const QString target = path(u"large.docx"_s);
    QVERIFY2(doc.saveAs(target, &error), qPrintable(error));
    const qint64 elapsed = timer.elapsed();
    // Peak growth in MB across building and saving. Where /proc is unavailable, both readings are
    // 0 and the growth reads 0.
    const qint64 grownMb = (peakMemoryKb() - memoryBefore) / 1024;
    // The time is only reported: speed belongs to bench_export, where it is
    // measured against a baseline of the same run, not to a test that a busy
    // machine can fail.
    qInfo("10,000 records written in %lld ms, peak memory grew by %lld MB", elapsed, grownMb);
    QVERIFY2(grownMb < 300, qPrintable(u"peak memory grew by %1 MB"_s.arg(grownMb)));

    const Package parts = readPackage(target);
    const QString problem = packageProblem(parts);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QByteArray xml = parts.value(u"word/document.xml"_s);
    // Paragraph properties are a child element, so every paragraph written by the export still
    // opens with a bare <w:p> tag and is counted here.
    QCOMPARE(xml.count("<w:p>"), records * 17 + 1);
}

QTEST_MAIN(TstDocx)
#include "tst_docx.moc"
