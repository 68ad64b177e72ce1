/*
 * Tests RtfReader on fixture files and on small hand-built inputs. They cover text, formatting,
 * code pages, malformed and non-RTF input, paragraph direction, table widths, long lists, the caps
 * on fonts and styles, and the code page converter cache. Most tests check two paths against the
 * same expectation: RtfReader::toPlainText on the raw bytes, and RtfReader::read into a
 * QTextDocument. Some tests also look at the parser's intermediate RtfContent, or write the
 * document back with RtfWriter and read it again. The anonymous helpers find text inside a read
 * document and rebuild its plain text, so the two paths can be compared line for line.
 */
#include "RtfTestDocuments.h"

#include "platform/rtf/CodePage.h"
#include "platform/rtf/RtfDocumentBuilder.h"
#include "platform/rtf/RtfFormats.h"
#include "platform/rtf/RtfParser.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

using namespace RtfTestDocuments;

namespace {

// Returns the character format that applies to the first character of text. It returns a default
// format when positionOf reports a negative position, which is how a missing text shows up here.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    const int at = positionOf(doc, text);
    if (at < 0)
        return {};
    // QTextCursor needs a non-const document, but the cursor only reads the format here.
    QTextCursor cursor(const_cast<QTextDocument *>(&doc));
    // A cursor's charFormat is the format of the character before its position. Placing it at at +
    // 1 therefore gives the format of the first character of text. For example, if "bold" starts
    // at position 6, the cursor goes to 7 and reports the format of the "b".
    cursor.setPosition(at + 1);
    return cursor.charFormat();
}

QTextBlock blockOf(const QTextDocument &doc, const QString &text)
{
    // Gives the block that contains the first character of text. Tests use this for block-level
    // properties such as alignment, list membership and the enclosing table.
    return doc.findBlock(positionOf(doc, text));
}

QString family(const QTextCharFormat &f)
{
    // fontFamilies() is a QVariant holding a string list. The first family is the one the reader
    // set. An empty result means no family was set, so the document's default font applies.
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

// The document's text in the form of toPlainText: a table row is one line
// of tab-separated cells.
QString rowsAndParagraphs(const QTextDocument &doc)
{
    // Rebuilds the document's text in the same shape RtfReader::toPlainText produces, because
    // fixturesGiveTheirText compares both to one expected string.
    QStringList lines;
    // lastRow is only meaningful when lastTable is non-null. Each block outside a table clears
    // lastTable, so a stale row number is never matched.
    int lastRow = -1;
    QTextTable *lastTable = nullptr;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // Line breaks inside a paragraph are stored as U+2028. They count as a newline in the
        // plain-text form.
        QString text = b.text().replace(QChar::LineSeparator, u'\n');
        QTextTable *table = QTextCursor(b).currentTable();
        if (!table) {
            lastTable = nullptr;
            // An empty final block is dropped. Without this, a document ending in a paragraph mark
            // would gain a trailing blank line that the plain text does not have.
            if (!text.isEmpty() || b.next().isValid())
                lines << text;
            continue;
        }
        // A table can hold several blocks per cell and several cells per row. The cell is found
        // from the block's own position.
        const QTextTableCell cell = table->cellAt(b.position());
        // A later block of the same row joins the current line. A tab separates cells, and a space
        // joins a second paragraph inside the same cell. For example, the cells A1 and B1 of one
        // row give "A1\tB1".
        if (table == lastTable && cell.row() == lastRow)
            lines.last() += (cell.firstPosition() == b.position() ? u'\t' : u' ') + text;
        else
            lines << text;
        lastTable = table;
        lastRow = cell.row();
    }
    return lines.join(u'\n');
}

// Wraps a body in a minimal header: code page 1252 and one font f0. Bodies can still declare their
// own font table with more fonts after it. The closing brace is added, so bodies must not close
// the outer group themselves.
QByteArray rtf(const char *body)
{
    return QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}") + body + '}';
}

} // namespace

// Reader tests. Each slot builds its own QTextDocument, so the slots do not depend on each other's
// order.
class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void fixturesGiveTheirText_data();
    void fixturesGiveTheirText();
    void richEditFormatting();
    void wordFormatting();
    void libreOfficeFormatting();
    void codePages_data();
    void codePages();
    void malformedInputGivesADocument_data();
    void malformedInputGivesADocument();
    void notRtfIsPlainText_data();
    void notRtfIsPlainText();
    void finalParagraphMark();
    void directionAndAlignment_data();
    void directionAndAlignment();
    void tableWidths_data();
    void tableWidths();
    void longListsKeepEveryItem_data();
    void longListsKeepEveryItem();
    void fontsAndStylesPastTheCapKeepTheirText();
    void equalStylesAreShared();
    void codePageCacheStaysBounded();
};

// Expected text uses the plain-text conventions: one newline per paragraph, a tab between table
// cells, and U+FFFC for a kept picture.
void TestRtfReader::fixturesGiveTheirText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rich-edit control") << "richedit.rtf"
        << QStringLiteral("Plain bold italic under gone\nred blue marked\ncentred\nright\nfirst bullet\n"
                          "second bullet\nПривет and line\nbreak\ttab\na link after");
    QTest::newRow("Word") << "word.rtf"
        << QStringLiteral("Title\nCafé € and “quotes” – dash green italic\nApple\nGreen apple\nStep one\n"
                          "Step two\nSee the site.\nName\tPrice\nTea\t3\nPicture: \uFFFC");
    QTest::newRow("LibreOffice") << "libreoffice.rtf"
        << QStringLiteral("Heading\nNormal bold italic underlined red\nПривет Γεια 你好 😀\none\ntwo\n"
                          "Dot\nRing\nLetter\nA1\tB1\nA2\tB2\nNext page");
}

// The plain text and the document agree.
void TestRtfReader::fixturesGiveTheirText()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    const QByteArray bytes = fixture(file);
    // The byte-level plain-text path must give exactly the fixture's expected text.
    QCOMPARE(RtfReader::toPlainText(bytes), expected);

    QTextDocument doc;
    // read returns true because each fixture is recognised as RTF. rowsAndParagraphs then checks
    // that the document built from the same bytes holds the same text.
    QVERIFY(RtfReader::read(bytes, &doc));
    QCOMPARE(rowsAndParagraphs(doc), expected);
}

void TestRtfReader::richEditFormatting()
{
    QTextDocument doc;
    RtfReader::read(fixture(QStringLiteral("richedit.rtf")), &doc);

    QCOMPARE(family(formatOf(doc, "Plain")), QStringLiteral("Calibri"));
    QCOMPARE(formatOf(doc, "Plain").fontPointSize(), 11.0);
    QCOMPARE(formatOf(doc, "Plain").fontWeight(), int(QFont::Normal));
    QCOMPARE(formatOf(doc, "bold").fontWeight(), int(QFont::Bold));
    QVERIFY(formatOf(doc, "italic").fontItalic());
    QVERIFY(!formatOf(doc, "italic").fontUnderline());
    QVERIFY(formatOf(doc, "under").fontUnderline());
    QVERIFY(formatOf(doc, "gone").fontStrikeOut());
    QCOMPARE(formatOf(doc, "red").foreground().color(), QColor(255, 0, 0));
    QCOMPARE(formatOf(doc, "blue").foreground().color(), QColor(0, 0, 255));
    // Highlighted text has only a background colour. The foreground brush stays unset instead of
    // defaulting to black.
    QCOMPARE(formatOf(doc, "marked").foreground().style(), Qt::NoBrush);
    QCOMPARE(formatOf(doc, "marked").background().color(), QColor(255, 0, 0));

    QVERIFY(blockOf(doc, "centred").blockFormat().alignment() & Qt::AlignHCenter);
    QVERIFY(blockOf(doc, "right").blockFormat().alignment() & Qt::AlignRight);
    QCOMPARE(formatOf(doc, "right").fontPointSize(), 14.0);
    // Paragraph spacing in the file is in twips and reaches the block format converted to pixels
    // by RtfFormats::TwipsPerPixel.
    QCOMPARE(blockOf(doc, "Plain").blockFormat().bottomMargin(), 200 / RtfFormats::TwipsPerPixel);

    // Both bullets form one list; the marker text is not part of the text.
    QTextList *list = blockOf(doc, "first bullet").textList();
    QVERIFY(list);
    // Only the first list's style is checked here. The marker itself is not tested, only that the
    // list has the disc style.
    QCOMPARE(list->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(blockOf(doc, "second bullet").textList(), list);
    QCOMPARE(list->count(), 2);
    // The paragraph after the bullets must leave the list, or the bullet list would swallow the
    // following text.
    QVERIFY(!blockOf(doc, "Привет").textList());

    QCOMPARE(family(formatOf(doc, "Привет")), QStringLiteral("Times New Roman"));
    // The font's charset number is kept on the character format through the custom
    // CharsetProperty. The writer can use it when saving.
    QCOMPARE(formatOf(doc, "Привет").intProperty(RtfFormats::CharsetProperty), 204);
    QVERIFY(formatOf(doc, "a link").isAnchor());
    QCOMPARE(formatOf(doc, "a link").anchorHref(), QStringLiteral("https://example.org/a?b=1"));
    QVERIFY(!formatOf(doc, "after").isAnchor());
}

void TestRtfReader::wordFormatting()
{
    QTextDocument doc;
    RtfReader::read(fixture(QStringLiteral("word.rtf")), &doc);

    // Text stored outside the body of the fixture must not leak into the document text.
    QVERIFY(!doc.toRawText().contains(QStringLiteral("Header text")));
    QVERIFY(!doc.toRawText().contains(QStringLiteral("Somebody")));
    QVERIFY(!doc.toRawText().contains(QStringLiteral("Normal")));
    QCOMPARE(family(formatOf(doc, "Title")), QStringLiteral("Calibri"));
    QCOMPARE(formatOf(doc, "Title").fontPointSize(), 16.0);
    QCOMPARE(formatOf(doc, "Title").fontWeight(), int(QFont::Bold));
    QVERIFY(blockOf(doc, "Title").blockFormat().alignment() & Qt::AlignHCenter);
    QCOMPARE(family(formatOf(doc, "Café")), QStringLiteral("Times New Roman"));
    QVERIFY(formatOf(doc, "green italic").fontItalic());
    QCOMPARE(formatOf(doc, "green italic").foreground().color(), QColor(0, 128, 0));

    QTextList *bullets = blockOf(doc, "Apple").textList();
    QVERIFY(bullets);
    QCOMPARE(bullets->format().style(), QTextListFormat::ListDisc);
    // Nesting depth maps to the list indent. The top level is indent 1, and the nested level
    // checked just below is indent 2.
    QCOMPARE(bullets->format().indent(), 1);
    QTextList *nested = blockOf(doc, "Green apple").textList();
    QVERIFY(nested);
    QCOMPARE(nested->format().style(), QTextListFormat::ListCircle);
    QCOMPARE(nested->format().indent(), 2);
    QTextList *steps = blockOf(doc, "Step one").textList();
    QVERIFY(steps);
    QCOMPARE(steps->format().style(), QTextListFormat::ListDecimal);
    QCOMPARE(blockOf(doc, "Step two").textList(), steps);
    // itemNumber is zero-based, so 1 means "Step two" is the second item of the same numbered
    // list.
    QCOMPARE(steps->itemNumber(blockOf(doc, "Step two")), 1);

    QCOMPARE(formatOf(doc, "the site").anchorHref(), QStringLiteral("https://example.com/"));
    QVERIFY(formatOf(doc, "the site").fontUnderline());
    // The link covers only its field result. The full stop right after it must be plain text.
    QVERIFY(!formatOf(doc, ".").isAnchor());

    QTextTable *table = QTextCursor(blockOf(doc, "Name")).currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    // cellAt uses zero-based row and column, so (1, 1) is the bottom-right cell of the 2×2 table.
    QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("3"));

    // The PNG of the shape is kept at its shown size; the metafile copy is not.
    const int at = positionOf(doc, QString(QChar::ObjectReplacementCharacter));
    QVERIFY(at > 0);
    // Exactly one object character means one picture was inserted for the shape.
    QCOMPARE(doc.toRawText().count(QChar::ObjectReplacementCharacter), 1);
    QTextCursor cursor(&doc);
    cursor.setPosition(at + 1);
    const QTextImageFormat image = cursor.charFormat().toImageFormat();
    QVERIFY(image.isValid());
    // The image format carries the displayed size of 20×20. The resource still holds the picture's
    // own 4×3 pixels, as checked below.
    QCOMPARE(image.width(), 20.0);
    QCOMPARE(image.height(), 20.0);
    // The picture bytes are registered as a document resource under the name stored in the image
    // format.
    const QImage pixels = QImage::fromData(
        doc.resource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray());
    QCOMPARE(pixels.size(), QSize(4, 3));
    QCOMPARE(pixels.pixelColor(1, 1), QColor(255, 0, 0));
}

void TestRtfReader::libreOfficeFormatting()
{
    QTextDocument doc;
    RtfReader::read(fixture(QStringLiteral("libreoffice.rtf")), &doc);

    QCOMPARE(family(formatOf(doc, "Heading")), QStringLiteral("Liberation Sans"));
    QCOMPARE(formatOf(doc, "Heading").fontPointSize(), 14.0);
    QCOMPARE(family(formatOf(doc, "Normal")), QStringLiteral("Liberation Serif"));
    QCOMPARE(formatOf(doc, "bold").fontWeight(), int(QFont::Bold));
    QVERIFY(formatOf(doc, "italic underlined").fontItalic());
    QVERIFY(formatOf(doc, "italic underlined").fontUnderline());
    QCOMPARE(formatOf(doc, "red").foreground().color(), QColor(201, 33, 30));
    QVERIFY(blockOf(doc, "one").blockFormat().alignment() & Qt::AlignHCenter);
    // A line break inside a paragraph keeps "one" and "two" in one block, joined by U+2028.
    QCOMPARE(blockOf(doc, "one").text(), QStringLiteral("one\u2028two"));

    QCOMPARE(blockOf(doc, "Dot").textList()->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(blockOf(doc, "Ring").textList()->format().style(), QTextListFormat::ListCircle);
    QCOMPARE(blockOf(doc, "Ring").textList()->format().indent(), 2);
    QCOMPARE(blockOf(doc, "Letter").textList()->format().style(), QTextListFormat::ListLowerAlpha);

    QTextTable *table = QTextCursor(blockOf(doc, "B2")).currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    // A page break in the file becomes a break-before policy on the following paragraph.
    QVERIFY(blockOf(doc, "Next page").blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

void TestRtfReader::codePages_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    // Each row checks that escaped bytes decode through the code page chosen by the document
    // header or by the current font's \fcharset.
    QTest::newRow("1251 document, \\'hh") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}")
                                           << QStringLiteral("Привет");
    // The code page follows the font. After \f0 the document's own page applies again to the last
    // byte.
    QTest::newRow("fcharset204 in a 1252 document")
        << rtf("{\\fonttbl{\\f1\\fcharset204 Times;}}\\f1\\'e0\\'e1\\f0 \\'e9") << QStringLiteral("абé");
    QTest::newRow("Greek fcharset161") << rtf("{\\fonttbl{\\f1\\fcharset161 Arial;}}\\f1\\'e1\\'e2\\'e3")
                                       << QStringLiteral("αβγ");
    QTest::newRow("1250") << QByteArray("{\\rtf1\\ansi\\ansicpg1250 \\'b9\\'9c}") << QStringLiteral("ąś");
    QTest::newRow("866") << QByteArray("{\\rtf1\\ansi\\ansicpg866 \\'8f\\'e0}") << QStringLiteral("Пр");
    QTest::newRow("874 Thai") << rtf("{\\fonttbl{\\f1\\fcharset222 Tahoma;}}\\f1\\'a1") << QStringLiteral("ก");
    QTest::newRow("Shift-JIS, trail byte 7b escaped")
        << rtf("{\\fonttbl{\\f1\\fcharset128 MS Mincho;}}\\f1\\'82\\'a0\\'93\\'fa\\'96\\'7b") << QStringLiteral("あ日本");
    QTest::newRow("GBK") << rtf("{\\fonttbl{\\f1\\fcharset134 SimSun;}}\\f1\\'c4\\'e3\\'ba\\'c3") << QStringLiteral("你好");
    QTest::newRow("Big5") << rtf("{\\fonttbl{\\f1\\fcharset136 MingLiU;}}\\f1\\'a4\\'a4") << QStringLiteral("中");
    QTest::newRow("Korean") << rtf("{\\fonttbl{\\f1\\fcharset129 Batang;}}\\f1\\'c7\\'d1") << QStringLiteral("한");
    // \mac selects a different single-byte page than \ansi, so the same byte decodes differently.
    QTest::newRow("Mac Roman") << QByteArray("{\\rtf1\\mac \\'8e}") << QStringLiteral("é");
    QTest::newRow("1252 upper half") << rtf("\\'93\\'80\\'94") << QStringLiteral("“€”");
    // A code page number with no converter must still give text, here through Windows-1252.
    QTest::newRow("unknown code page falls back to 1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg99999 \\'e9}") << QStringLiteral("é");
    // A font name's bytes are decoded for the font table only and must not appear in the body
    // text.
    QTest::newRow("font name in its code page")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 \\'c0\\'f0\\'e8\\'e0\\'eb;}}\\f0 x}") << QStringLiteral("x");
    QTest::newRow("\\u skips \\uc1 fallback") << rtf("\\uc1\\u1055?\\u1088\\'3fx") << QStringLiteral("Прx");
    QTest::newRow("\\uc0 has no fallback") << rtf("\\uc0\\u1055\\u1088 x") << QStringLiteral("Прx");
    QTest::newRow("\\uc2 skips two bytes") << rtf("\\uc2\\u1055\\'cf\\'cfx") << QStringLiteral("Пx");
    QTest::newRow("\\uc is scoped to its group") << rtf("{\\uc2\\u1055 ab}\\u1088 ?c") << QStringLiteral("Прc");
    // The pending skip of three is cut short by the group's end. Only "a" is skipped, and "bc"
    // outside the group is kept.
    QTest::newRow("fallback skip stops at a group end") << rtf("{\\uc3\\u1055 a}bc") << QStringLiteral("Пbc");
    // Negative values are read as N + 65536. -10179 gives 0xD83D and -8704 gives 0xDE00. These
    // form one surrogate pair, which is the single character in the expected string.
    QTest::newRow("negative \\u, surrogate pair") << rtf("\\u-10179?\\u-8704?") << QStringLiteral("😀");
    // -3913 + 65536 = 61623 = 0xF0B7, a private-use character in the BMP that stays as it is.
    QTest::newRow("negative \\u in the BMP") << rtf("\\u-3913?") << QStringLiteral("\uF0B7");
    // Escaped braces and backslash become literal characters, and \_ becomes U+2011.
    QTest::newRow("escaped symbols") << rtf("a\\{b\\}c\\\\d\\~e\\_f") << QStringLiteral("a{b}c\\d e\u2011f");
}

void TestRtfReader::codePages()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QCOMPARE(RtfReader::toPlainText(input), expected);
    QTextDocument doc;
    RtfReader::read(input, &doc);
    QCOMPARE(doc.toPlainText(), expected);
}

void TestRtfReader::malformedInputGivesADocument_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    // Every row here must still count as RTF and give a document, even when the structure is
    // broken.
    QTest::newRow("empty group") << QByteArray("{\\rtf1}") << QString();
    // Closing braces past the outer group do not stop reading. Later text is still collected.
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}}} b}") << QStringLiteral("a b");
    QTest::newRow("truncated in a group") << QByteArray("{\\rtf1{\\b bol") << QStringLiteral("bol");
    QTest::newRow("truncated after a backslash") << QByteArray("{\\rtf1 x\\") << QStringLiteral("x");
    QTest::newRow("truncated hex escape") << QByteArray("{\\rtf1 x\\'e") << QStringLiteral("x");
    QTest::newRow("bad hex escape") << QByteArray("{\\rtf1 x\\'zzy}") << QStringLiteral("xy");
    QTest::newRow("huge numbers") << QByteArray("{\\rtf1\\fs99999999999999999999 a\\li-99999999999999\\cf99999 b"
                                                "\\u99999999999999 c\\uc999999999 d\\par}")
                                  << QStringLiteral("ab\uFFFFd");
    // \bin with a count past the end consumes the rest of the input, so only "a" remains.
    QTest::newRow("\\bin past the end") << QByteArray("{\\rtf1 a\\bin999999999 xyz") << QStringLiteral("a");
    // \bin3 takes the three bytes after its delimiting space: "{", "}" and the backslash. The "b"
    // that follows is therefore plain text, and the braces do not open or close a group.
    QTest::newRow("\\bin skips its bytes") << QByteArray("{\\rtf1 a\\bin3 {}\\b}") << QStringLiteral("ab");
    // A control word of 5000 letters is dropped as a whole, and its delimiting space is consumed.
    // This leaves "ab".
    QTest::newRow("over-long control word") << QByteArray("{\\rtf1 a\\") + QByteArray(5000, 'x') + " b}"
                                            << QStringLiteral("ab");
    // The explicit length of 13 keeps the NUL inside the byte array. NUL and other control bytes
    // are dropped from the text.
    QTest::newRow("NUL and control bytes") << QByteArray("{\\rtf1 a\0b\x01" "c}", 13) << QStringLiteral("abc");
    // Nesting depth of this size must neither lose the text nor prevent reading from finishing.
    QTest::newRow("100,000 nested groups")
        << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + " end}"
        << QStringLiteral("deep end");
    QTest::newRow("100,000 unclosed groups") << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "x"
                                             << QStringLiteral("x");
    // \* marks a destination to skip. Because it is never closed, everything after it is skipped.
    QTest::newRow("skipped destination never closed") << QByteArray("{\\rtf1 a{\\*\\foo b") << QStringLiteral("a");
    // Picture data that does not decode as PNG adds no object character. The text around it is
    // kept.
    QTest::newRow("picture that is no PNG") << QByteArray("{\\rtf1 a{\\pict\\pngblip 0102030405}b}")
                                            << QStringLiteral("ab");
    QTest::newRow("odd hex digits in a picture") << QByteArray("{\\rtf1 {\\pict\\pngblip 0}x}")
                                                 << QStringLiteral("x");
    // Cells with no row definition still separate with tabs, and \pard leaves the table.
    QTest::newRow("cells without rows") << QByteArray("{\\rtf1\\intbl a\\cell b\\cell\\pard c\\par}")
                                        << QStringLiteral("a\tb\nc");
    QTest::newRow("row ending a paragraph") << QByteArray("{\\rtf1 a\\row b}") << QStringLiteral("a\nb");
    // 300 cells in one row give 299 tabs on one line, then "y" on the next.
    QTest::newRow("a very wide row becomes a line")
        << QByteArray("{\\rtf1\\trowd") + QByteArray("\\intbl x\\cell").repeated(300) + "\\row\\pard y}"
        << (QStringLiteral("x\t").repeated(299) + QStringLiteral("x\ny"));
    // A field with an instruction but no result group contributes no text. The space after the
    // field remains.
    QTest::newRow("field without result") << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}} z}")
                                          << QStringLiteral(" z");
    // Colour indexes past the colour table are ignored without dropping the text they apply to.
    QTest::newRow("colour index past the table") << QByteArray("{\\rtf1{\\colortbl;\\red1;}\\cf7 a\\cb9 b}")
                                                 << QStringLiteral("ab");
    QTest::newRow("list reference to a missing list") << QByteArray("{\\rtf1\\ls42\\ilvl12 a\\par}")
                                                      << QStringLiteral("a");
}

void TestRtfReader::malformedInputGivesADocument()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QCOMPARE(RtfReader::toPlainText(input), expected);
    QTextDocument doc;
    QVERIFY(RtfReader::read(input, &doc));
    // The document is checked to have content after a successful read of broken input.
    QVERIFY(doc.characterCount() >= 1);
}

void TestRtfReader::notRtfIsPlainText_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    // Input that is not RTF makes read return false. The document still receives the input decoded
    // as plain text.
    QTest::newRow("empty") << QByteArray() << QString();
    // Valid UTF-8 is decoded as UTF-8, and CRLF becomes a single newline.
    QTest::newRow("UTF-8") << QByteArray("Zürich\r\nМосква") << QStringLiteral("Zürich\nМосква");
    // These bytes are not valid UTF-8, so they decode as Windows-1252.
    QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x80") << QStringLiteral("café €");
    // The header must match exactly. A near-miss is kept as literal text.
    QTest::newRow("almost RTF") << QByteArray("{\\rtx1 a}") << QStringLiteral("{\\rtx1 a}");
}

void TestRtfReader::notRtfIsPlainText()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QTextDocument doc;
    QVERIFY(!RtfReader::read(input, &doc));
    QCOMPARE(doc.toPlainText(), expected);
    QCOMPARE(RtfReader::toPlainText(input), expected);
}

// Writers end every paragraph with \par, the last one included; that mark
// does not start one more, empty paragraph.
void TestRtfReader::finalParagraphMark()
{
    QTextDocument doc;
    // The same document is read into three times. Each read replaces its contents, as the block
    // counts show.
    RtfReader::read("{\\rtf1 one\\par two\\par}", &doc);
    QCOMPARE(doc.blockCount(), 2);
    // The second \par ends an empty paragraph, and the final mark adds no third block. The text is
    // therefore "one" and a newline.
    RtfReader::read("{\\rtf1 one\\par\\par}", &doc);
    QCOMPARE(doc.blockCount(), 2);
    QCOMPARE(doc.toPlainText(), QStringLiteral("one\n"));
    RtfReader::read("{\\rtf1 one\\par two}", &doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("one\ntwo"));
}

void TestRtfReader::directionAndAlignment_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("direction");   // -1: none given
    QTest::addColumn<int>("alignment");   // Qt's, which is start and end of the line
    // -1 stands for "no LayoutDirection property" and matches the check in directionAndAlignment.
    const int none = -1;
    const int rtl = Qt::RightToLeft;
    const int ltr = Qt::LeftToRight;
    // RTF's \ql and \qr are sides of the page; in a right-to-left paragraph
    // the right side is where its lines start.
    QTest::newRow("rtl, right") << rtf("\\pard\\rtlpar\\qr \\u1605?x\\par") << rtl << int(Qt::AlignLeft);
    QTest::newRow("rtl, left") << rtf("\\pard\\rtlpar\\ql \\u1605?x\\par") << rtl << int(Qt::AlignRight);
    // With no alignment word the paragraph is left-aligned on the page. In a right-to-left
    // paragraph that is the end of the line, hence AlignRight.
    QTest::newRow("rtl, no word") << rtf("\\pard\\rtlpar \\u1605?x\\par") << rtl << int(Qt::AlignRight);
    QTest::newRow("rtl, centred") << rtf("\\pard\\rtlpar\\qc x\\par") << rtl << int(Qt::AlignHCenter);
    QTest::newRow("rtl, justified") << rtf("\\pard\\rtlpar\\qj x\\par") << rtl << int(Qt::AlignJustify);
    QTest::newRow("ltr, right") << rtf("\\pard\\ltrpar\\qr x\\par") << ltr << int(Qt::AlignRight);
    // Only the last block is checked. \pard has reset it, so it carries \qr with no direction
    // property.
    QTest::newRow("\\pard ends the direction") << rtf("\\pard\\rtlpar a\\par\\pard\\qr x\\par") << none
                                                << int(Qt::AlignRight);
    // Bodies saved before directions were written: the alignment reads as it
    // always did, and Qt takes the direction from the text.
    QTest::newRow("no direction, Arabic text") << rtf("\\pard\\qr \\u1605?\\u1585?\\par") << none
                                               << int(Qt::AlignRight);
}

void TestRtfReader::directionAndAlignment()
{
    QFETCH(QByteArray, input);
    QFETCH(int, direction);
    QFETCH(int, alignment);
    QTextDocument doc;
    RtfReader::read(input, &doc);
    const QTextBlockFormat f = doc.lastBlock().blockFormat();
    // hasProperty tells a direction that was never set apart from an explicit left-to-right.
    // layoutDirection() alone would report the default for both.
    QCOMPARE(f.hasProperty(QTextFormat::LayoutDirection) ? int(f.layoutDirection()) : -1, direction);
    // Only the horizontal bits are compared, so vertical alignment flags cannot affect the result.
    QCOMPARE(int(f.alignment() & Qt::AlignHorizontal_Mask), alignment);
}

void TestRtfReader::tableWidths_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QTextLength>("width");
    QTest::addColumn<QList<QTextLength>>("columns");
    const QTextLength variable;
    auto fixed = [](double px) { return QTextLength(QTextLength::FixedLength, px); };
    auto percent = [](double p) { return QTextLength(QTextLength::PercentageLength, p); };
    // Without width words, column widths come from the gaps between \cellx boundaries. 1500 and
    // 4500 − 1500 = 3000 twips give 100 and 200 pixels.
    QTest::newRow("boundaries only, as bodies were saved before")
        << QByteArray("\\trowd\\cellx1500\\cellx4500") << variable << QList{fixed(100), fixed(200)};
    // Width type 2 is in fiftieths of a percent: 2500 is 50% for the table and 1500 is 30% for the
    // first cell. Type 1 leaves the second column variable.
    QTest::newRow("share of the page and of the table")
        << QByteArray("\\trowd\\trftsWidth2\\trwWidth2500\\clftsWidth2\\clwWidth1500\\cellx1350"
                      "\\clftsWidth1\\clwWidth0\\cellx4500")
        << percent(50) << QList{percent(30), variable};
    // A fixed cell width of 3000 twips (200 px) overrides the first boundary at 2000. The second
    // cell has no width, so its boundary gap gives 4500 − 2000 = 2500 twips, which is 166.67 px.
    // The table width of 4500 twips gives 300 px.
    QTest::newRow("fixed widths win over boundaries")
        << QByteArray("\\trowd\\trftsWidth3\\trwWidth4500\\clftsWidth3\\clwWidth3000\\cellx2000"
                      "\\clftsWidth0\\cellx4500")
        << fixed(300) << QList{fixed(200), fixed(166.66666666666666)};
    // The widths inside the nested-table group must not replace the outer row's. The outer columns
    // stay 1500 twips (100 px) and variable.
    QTest::newRow("a nested table's widths stay its own")
        << QByteArray("\\trowd\\clftsWidth3\\clwWidth1500\\cellx1500{\\*\\nesttableprops\\trowd"
                      "\\clftsWidth2\\clwWidth5000\\cellx900}\\clftsWidth1\\cellx3000")
        << variable << QList{fixed(100), variable};
}

void TestRtfReader::tableWidths()
{
    QFETCH(QByteArray, row);
    QFETCH(QTextLength, width);
    QFETCH(QList<QTextLength>, columns);
    QTextDocument doc;
    // The row definition is followed by two cells and a closing paragraph, so every row in the
    // data gives a two-column table.
    RtfReader::read(rtf(row + "\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par"), &doc);
    QTextTable *table = QTextCursor(blockOf(doc, "a")).currentTable();
    QVERIFY(table);
    QCOMPARE(table->format().width(), width);
    QCOMPARE(table->format().columnWidthConstraints(), columns);
}

void TestRtfReader::longListsKeepEveryItem_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<int>("style");
    QTest::newRow("list table bullets") << QByteArray("\\pard\\ls1\\ilvl0 item\\par\n") << int(QTextListFormat::ListDisc);
    QTest::newRow("legacy bullets") << QByteArray("\\pard{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\li600\\fi-360 item\\par\n")
                                    << int(QTextListFormat::ListDisc);
    QTest::newRow("legacy numbers") << QByteArray("\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta.}}\\li600\\fi-360 item\\par\n")
                                    << int(QTextListFormat::ListDecimal);
}

// A long list: every paragraph stays an item of the same look, numbers run
// on through the whole list, and saving writes it back as it was read.
void TestRtfReader::longListsKeepEveryItem()
{
    QFETCH(QByteArray, item);
    QFETCH(int, style);
    // Three times the builder's bullet limit plus seven, so a long list passes that limit several
    // times.
    const int items = 3 * RtfDocumentBuilder::MaxBulletListItems + 7;
    QByteArray input = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard before\\par\n";
    for (int i = 0; i < items; ++i)
        input += item;
    input += "\\pard after\\par}";

    // The codec's own reading: one list of all the items.
    const RtfContent content = RtfParser::parse(input);
    // Two extra items for the paragraphs before and after the list. std::get throws if any of
    // these items is not a paragraph.
    QCOMPARE(int(content.items.size()), items + 2);
    const int listId = std::get<RtfParagraph>(content.items[1]).para.listId;
    // A non-zero listId means the parser put the first item in a list. The loop then requires
    // every item to share that id.
    QVERIFY(listId != 0);
    for (int i = 1; i <= items; ++i)
        QCOMPARE(std::get<RtfParagraph>(content.items[size_t(i)]).para.listId, listId);

    QTextDocument doc;
    RtfReader::read(input, &doc);
    QCOMPARE(doc.blockCount(), items + 2);
    QVERIFY(!doc.firstBlock().textList());
    QVERIFY(!doc.lastBlock().textList());
    int counted = 0;
    const QTextList *last = nullptr;
    // The reader may build several QTextList objects in a row. Each one's count is added once,
    // when it first appears, so the total must still be all the items.
    for (QTextBlock b = doc.firstBlock().next(); b != doc.lastBlock(); b = b.next()) {
        const QTextList *list = b.textList();
        QVERIFY(list);
        QCOMPARE(int(list->format().style()), style);
        QCOMPARE(list->format().indent(), 1);
        if (list != last)
            counted += list->count();
        last = list;
    }
    QCOMPARE(counted, items);
    // Numbered lists must stay one list, so numbering runs on. The last item's marker is the item
    // count followed by a full stop.
    if (style == QTextListFormat::ListDecimal) {
        const QTextBlock lastItem = doc.lastBlock().previous();
        QCOMPARE(lastItem.textList()->count(), items);
        QCOMPARE(lastItem.textList()->itemText(lastItem), QString::number(items) + u'.');
    }

    QTextDocument back;
    RtfReader::read(RtfWriter::write(&doc), &back);
    // describe, from the shared test helpers, is compared before and after the written RTF is read
    // back.
    QCOMPARE(describe(back), describe(doc));
}

// Fonts and styles past their caps lose only their look, never their text.
void TestRtfReader::fontsAndStylesPastTheCapKeepTheirText()
{
    QByteArray input = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    // Three fonts more than the parser keeps.
    for (int i = 0; i < RtfParser::MaxFonts + 3; ++i)
        input += "{\\f" + QByteArray::number(i) + " F" + QByteArray::number(i) + ";}";
    input += "}{\\colortbl;";
    for (int colour = 1; colour <= 30; ++colour)
        input += "\\red" + QByteArray::number(colour) + "\\green0\\blue0;";
    // \f1 and \f(MaxFonts − 1) fall inside the cap. \f(MaxFonts + 2) lies past it and must still
    // give its text.
    input += "}\\f1 first \\f" + QByteArray::number(RtfParser::MaxFonts - 1) + " kept \\f"
        + QByteArray::number(RtfParser::MaxFonts + 2) + " past\\par\\f0 ";
    // More distinct styles than the cap: every size with several colours.
    int styled = 0;
    // Each new pair of colour and size is a distinct style. The loop stops once styled passes
    // MaxStyles, so it writes MaxStyles + 1 runs, one more than the cap.
    for (int colour = 1; styled <= RtfParser::MaxStyles; ++colour)
        for (int halfPoints = 2; halfPoints <= 3276 && styled <= RtfParser::MaxStyles; ++halfPoints, ++styled)
            input += "\\cf" + QByteArray::number(colour) + "\\fs" + QByteArray::number(halfPoints) + " x";
    input += "\\plain end\\par}";

    const RtfContent content = RtfParser::parse(input);
    // Fonts and styles past the caps are dropped, so both tables stop exactly at their caps.
    QCOMPARE(int(content.fonts.size()), RtfParser::MaxFonts);
    QCOMPARE(int(content.styles.size()), RtfParser::MaxStyles);
    const QString text = RtfReader::toPlainText(input);
    QVERIFY(text.startsWith(QStringLiteral("first kept past\n")));
    // Every run's "x" survives, including the one whose style was over the cap.
    QCOMPARE(text.count(u'x'), styled);
    QVERIFY(text.endsWith(QStringLiteral("end")));

    QTextDocument doc;
    RtfReader::read(input, &doc);
    QCOMPARE(family(formatOf(doc, "first")), QStringLiteral("F1"));
    QCOMPARE(family(formatOf(doc, "kept")), QStringLiteral("F%1").arg(RtfParser::MaxFonts - 1));
    // A font past the cap leaves no family on the format.
    QCOMPARE(family(formatOf(doc, "past")), QString());  // the document's own font
    QCOMPARE(doc.toPlainText(), text);
}

// A body switching among a few hundred looks keeps one style per look.
void TestRtfReader::equalStylesAreShared()
{
    QByteArray body;
    for (int round = 0; round < 20; ++round)
        for (int size = 10; size < 310; ++size)
            body += "\\fs" + QByteArray::number(size) + " w";
    // 20 rounds of 300 sizes make 6000 runs, but only 300 distinct looks, so the style table must
    // not grow with each run.
    const RtfContent content = RtfParser::parse(rtf(body.constData()));
    // The plain style, the closing paragraph mark's and one per size.
    QCOMPARE(int(content.styles.size()), 302);
}

// Files may name any code page number; only pages we can decode are kept.
void TestRtfReader::codePageCacheStaysBounded()
{
    // Numbers no code page has fall back to Windows-1252.
    for (int page = 100000; page < 105000; ++page)
        QCOMPARE(CodePage::decode(page, "a\xe9"), QStringLiteral("a\u00e9"));
    // After 5000 unknown pages, a real code page must still decode.
    QCOMPARE(RtfReader::toPlainText("{\\rtf1\\ansi\\ansicpg1251 \\'e0}"), QStringLiteral("\u0430"));
    // The converter cache must stay small however many page numbers were asked for. The message
    // shows the actual count.
    QVERIFY2(CodePage::cachedConverters() <= 20, QByteArray::number(CodePage::cachedConverters()));
}

// QTEST_MAIN provides main(), and the moc include supplies the meta-object code for the Q_OBJECT
// class.
QTEST_MAIN(TestRtfReader)
#include "tst_rtf_reader.moc"
