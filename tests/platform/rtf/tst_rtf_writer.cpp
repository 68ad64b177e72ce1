/*
 * Round-trip tests for the RTF writer: each test builds a QTextDocument from HTML, editor
 * commands, a paste or a fixture, writes it with RtfWriter and reads the bytes back with
 * RtfReader. The two documents are compared through describe from RtfTestDocuments, so any
 * formatting the writer drops or the reader misreads shows up as a differing line. Two tests
 * inspect the written bytes directly: right-to-left control words, the 7-bit-only rule and how
 * compact the output is. Every document gets the same default font first, so runs without an
 * explicit font compare alike on both sides.
 */
#include "RtfTestDocuments.h"

#include "platform/rtf/RichClipboard.h"
#include "platform/rtf/RichEdit.h"
#include "platform/rtf/RtfFormats.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace RtfTestDocuments;

namespace {

// Default font for every document here; roundTrip copies it onto the read-back document as well.
QFont bodyFont()
{
    return QFont(QStringLiteral("Liberation Sans"), 11);
}

// What our reader makes of what our writer wrote.
void roundTrip(const QTextDocument &original, QTextDocument &back)
{
    // Set before reading so both documents start from the same default font; otherwise text left
    // at the default would be described differently on each side.
    back.setDefaultFont(original.defaultFont());
    // The writer's bytes go straight into the reader; a false return from the reader fails the
    // test at this point.
    QVERIFY(RtfReader::read(RtfWriter::write(&original), &back));
}

} // namespace

class TestRtfWriter : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsTheDocument_data();
    void roundTripKeepsTheDocument();
    void roundTripOfEditedText();
    void pastedHtmlSurvivesSaving();
    void rightToLeftRunsAreMarked();
    void outputIsCompactSevenBitRtf();
    void roundTripKeepsPictures();
    void fixturesSurviveARoundTrip_data();
    void fixturesSurviveARoundTrip();
};

// One row per formatting feature, each given as HTML that the test loads with setHtml.
void TestRtfWriter::roundTripKeepsTheDocument_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("plain") << "plain text";
    // An empty document must also survive, with no paragraphs added or lost.
    QTest::newRow("empty") << "";
    QTest::newRow("styles") << "<b>b</b> <i>i</i> <u>u</u> <s>s</s> <b><i><u><s>all</s></u></i></b>";
    QTest::newRow("font and size")
        << "<span style='font-family:Liberation Serif; font-size:17pt'>serif</span> "
           "<span style='font-family:Liberation Mono; font-size:8.5pt'>mono</span>";
    QTest::newRow("colours") << "<span style='color:#c00000; background-color:#ffff00'>x</span>"
                                "<span style='color:#00c000'>y</span>z";
    QTest::newRow("super and subscript") << "x<sup>2</sup> H<sub>2</sub>O";
    QTest::newRow("alignment") << "<p align=center>c</p><p align=right>r</p><p align=justify>j</p><p>l</p>";
    QTest::newRow("indents and spacing")
        << "<p style='margin-left:30px; margin-right:12px; text-indent:-15px; margin-top:6px; "
           "margin-bottom:9px'>x</p><p style='text-indent:20px'>y</p>";
    QTest::newRow("bullets") << "<ul><li>a</li><li><b>b</b></li></ul><p>after</p>";
    QTest::newRow("numbers") << "<ol><li>one</li><li>two</li><li>three</li></ol>";
    QTest::newRow("letters and roman") << "<ol type=a><li>a</li></ol><p>-</p><ol type=I><li>I</li><li>II</li></ol>";
    QTest::newRow("nested list") << "<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>";
    QTest::newRow("line breaks") << "one<br>two<br><br>four";
    // Mixes several scripts, a character outside the Basic Multilingual Plane and the RTF syntax
    // characters {, } and backslash, which the writer must escape.
    QTest::newRow("Unicode") << QStringLiteral("Привет Γεια 你好 😀 é € “q” – {braces} back\\slash");
    // An empty paragraph still carries a 20 pt size in its block and char formats; the round trip
    // must keep that height even though it has no text.
    QTest::newRow("empty lines keep their size")
        << "<p>a</p><p style='font-size:20pt'><span style='font-size:20pt'><br></span></p><p></p><p>b</p>";
    // The &amp; in the first URL becomes a literal & in the anchor; local and file links are
    // covered too.
    QTest::newRow("links") << "<a href='https://example.org/x?a=1&amp;b=2'>site</a> and <a href='#here'>local</a>"
                              " and <a href='file:///C:/dir/x.txt'>file</a>";
    QTest::newRow("table") << "<p>before</p><table><tr><td>a</td><td><b>b</b></td></tr>"
                              "<tr><td>c</td><td>d<br>e</td></tr></table><p>after</p>";
    QTest::newRow("page break") << "<p>a</p><p style='page-break-before:always'>b</p>";
    QTest::newRow("headings") << "<h1>One</h1><p>text</p><h2>Two</h2><h3>Three <i>it</i></h3>"
                                 "<h6>Six</h6><h2 style='font-size:20pt'>sized</h2>";
    QTest::newRow("pixel sizes") << "<span style='font-size:20px'>twenty</span> <span style='font-size:13px'>x</span>";
    QTest::newRow("right to left")
        << QStringLiteral("<p dir='rtl'>مرحبا بالعالم</p><p dir='rtl' align='left'>שלום עולם</p>"
                          "<p dir='rtl' align='center'>وسط</p><p dir='rtl' align='justify'>نص</p>"
                          "<p dir='rtl' align='right'>يمين</p><p dir='ltr' align='right'>right</p>"
                          "<p>مرحبا without a direction</p><p dir='rtl'>mixed עברית <b>bold</b></p>");
    // Table and cell widths given as percentages, as fixed values and left unset, at both table
    // and cell level.
    QTest::newRow("narrow table with set widths")
        << "<table width='40%'><tr><td width='100'>a</td><td width='30%'>b</td><td>c</td></tr></table>"
           "<table width='250'><tr><td width='50%'>x</td><td>y</td></tr></table>"
           "<table><tr><td width='80'>fixed</td><td>content</td></tr></table><p>after</p>";
}

// Loads the row's HTML, writes it out and reads it back, then requires describe to give the same
// lines for both.
void TestRtfWriter::roundTripKeepsTheDocument()
{
    QFETCH(QString, html);
    QTextDocument original;
    original.setDefaultFont(bodyFont());
    original.setHtml(html);
    QTextDocument back;
    roundTrip(original, back);
    QCOMPARE(describe(back), describe(original));
}

// What the editor's own commands produce: insertion formats, tabs, line
// breaks, the character set of a font and a list made by the bullet command.
void TestRtfWriter::roundTripOfEditedText()
{
    QTextDocument original;
    original.setDefaultFont(bodyFont());
    QTextCursor cursor(&original);
    QTextCharFormat cyrillic;
    cyrillic.setFontFamilies({QStringLiteral("Times New Roman")});
    // Stores a charset number as a custom char property that the writer must carry through.
    cyrillic.setProperty(RtfFormats::CharsetProperty, 204);
    cursor.insertText(QStringLiteral("Текст"), cyrillic);
    cursor.insertText(QStringLiteral("\ta\u2028b"), QTextCharFormat());
    cursor.insertBlock();
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    // The bullet list is created on the new, empty block, so only "item" belongs to it.
    cursor.createList(bullets);
    cursor.insertText(QStringLiteral("item"));
    QTextBlockFormat indented;
    indented.setLeftMargin(20);
    // Merging keeps the list membership and adds a 20-unit left margin, so both the list indent
    // and the margin must survive.
    cursor.mergeBlockFormat(indented);

    QTextDocument back;
    roundTrip(original, back);
    QCOMPARE(describe(back), describe(original));
    QCOMPARE(back.toPlainText(), QStringLiteral("Текст\ta\nb\nitem"));
}

// The way users bring such text in: HTML pasted into the editor, then saved.
void TestRtfWriter::pastedHtmlSurvivesSaving()
{
    // Pasting through RichEdit and RichClipboard brings in whatever those do to pasted HTML before
    // the document is saved.
    RichEdit edit;
    edit.document()->setDefaultFont(bodyFont());
    QMimeData pasted;
    pasted.setHtml(QStringLiteral(
        "<h2>Заголовок</h2><p dir='rtl'>مرحبا بالعالم</p><p dir='rtl' align='left'>שלום</p>"
        "<p align='center'>centred</p>"
        "<table width='30%'><tr><td width='60'>1</td><td width='40%'>2</td><td>3</td></tr></table>"));
    QTextCursor cursor(edit.document());
    QVERIFY(RichClipboard::insert(&pasted, cursor, true));

    QTextDocument back;
    roundTrip(*edit.document(), back);
    QCOMPARE(describe(back), describe(*edit.document()));
    // What the user saw: a 16.5 pt bold heading, text on the right, a table
    // that is not wider than the page.
    const QStringList lines = describe(back);
    // The whole describe listing becomes the failure message, so a mismatch shows every line.
    QVERIFY2(lines.contains(QStringLiteral("  [Заголовок] Liberation Sans 16.5 bold")), qPrintable(lines.join(u'\n')));
    // Of the two rtl paragraphs only the one without an explicit align should be described as
    // right-aligned.
    QCOMPARE(lines.filter(QStringLiteral("block rtl right ")).size(), 1);
    // The table width and its three column widths (fixed, percent, unset) must appear exactly
    // once.
    QCOMPARE(lines.filter(QStringLiteral("width=30% columns=60px,40%,auto")).size(), 1);
}

void TestRtfWriter::rightToLeftRunsAreMarked()
{
    QTextDocument doc;
    doc.setDefaultFont(bodyFont());
    doc.setHtml(QStringLiteral("<p dir='rtl'><b>مرحبا</b></p><p>Latin</p>"));
    // Tests the raw bytes here; nothing is read back.
    const QByteArray rtf = RtfWriter::write(&doc);
    // Other readers take bold and size of right-to-left text from the
    // associated properties that come with \rtlch.
    QVERIFY2(rtf.contains("\\rtlpar\\qr"), rtf);
    // \afs22 is the 11 pt body font in half-points (11 × 2 = 22), and \ab carries the bold onto
    // the associated right-to-left font.
    QVERIFY2(rtf.contains("\\rtlch\\afs22\\ab "), rtf);
    QVERIFY2(rtf.contains("\\ltrch"), rtf);

    doc.setHtml(QStringLiteral("<p>Latin only</p>"));
    // A document with no right-to-left paragraph must not contain any rtl control word.
    QVERIFY(!RtfWriter::write(&doc).contains("rtl"));
}

void TestRtfWriter::outputIsCompactSevenBitRtf()
{
    QTextDocument doc;
    doc.setDefaultFont(bodyFont());
    // 200 × "word " gives 1000 characters of plain ASCII.
    const QString words = QStringLiteral("word ").repeated(200);
    doc.setPlainText(words + QStringLiteral("é ж"));
    const QByteArray rtf = RtfWriter::write(&doc);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
    QVERIFY(rtf.endsWith("}\n"));
    // Every byte must be below 0x80; é and ж can only appear as escapes.
    for (char c : rtf)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, "RTF must be 7-bit");
    // é goes out as a hex byte escape.
    QVERIFY(rtf.contains("\\'e9"));
    QVERIFY(rtf.contains("\\u1078?"));
    // One font, no colours, no per-run repetition of the formatting.
    QVERIFY(rtf.size() < words.size() + 200);
    // The font size is written once and never repeated per run.
    QCOMPARE(rtf.count("\\fs"), 1);
}

void TestRtfWriter::roundTripKeepsPictures()
{
    // 6 × 4 pixels, all in one colour, so any pixel can be checked after the trip.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 200));
    QTextDocument original;
    original.setDefaultFont(bodyFont());
    // The image exists only as a document resource under this name, not as a file.
    original.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:pic.png")), image);
    QTextCursor cursor(&original);
    cursor.insertText(QStringLiteral("see "));
    QTextImageFormat picture;
    picture.setName(QStringLiteral("mem:pic.png"));
    // The shown size 30 × 20 differs from the 6 × 4 pixels, so the later size check proves the
    // pixel data was kept rather than re-rendered at display size.
    picture.setWidth(30);
    picture.setHeight(20);
    cursor.insertImage(picture);

    QTextDocument back;
    roundTrip(original, back);
    QCOMPARE(describe(back), describe(original));
    QTextCursor at(&back);
    // "see " fills positions 0–3 and the image sits at 4; the char format at position 5 is that of
    // the character before it, the image.
    at.setPosition(5);
    const QVariant stored = back.resource(QTextDocument::ImageResource, QUrl(at.charFormat().toImageFormat().name()));
    // The reader stores the picture as encoded bytes, so they are decoded again before checking
    // size and colour.
    const QImage pixels = QImage::fromData(stored.toByteArray());
    QCOMPARE(pixels.size(), QSize(6, 4));
    QCOMPARE(pixels.pixelColor(2, 2), QColor(0, 0, 200));
}

void TestRtfWriter::fixturesSurviveARoundTrip_data()
{
    QTest::addColumn<QString>("file");
    // One row per fixture file name, each used as its own row tag.
    for (const QString &name : fixtureNames())
        QTest::newRow(qPrintable(name)) << name;
}

// Documents read from other programs' files are written back unchanged.
void TestRtfWriter::fixturesSurviveARoundTrip()
{
    QFETCH(QString, file);
    QTextDocument original;
    original.setDefaultFont(bodyFont());
    // The original is whatever the reader makes of the fixture, so the comparison checks that
    // writing and reading again reproduces that same state.
    RtfReader::read(fixture(file), &original);
    QTextDocument back;
    roundTrip(original, back);
    QCOMPARE(describe(back), describe(original));
}

QTEST_MAIN(TestRtfWriter)
#include "tst_rtf_writer.moc"
