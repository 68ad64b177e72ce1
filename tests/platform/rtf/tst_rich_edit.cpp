/*
 * Tests the RichEdit widget: line numbers counted by displayed, wrapped lines, caret line and
 * column, scrolling by lines, find, character and paragraph formatting, the modified flag and
 * undo, the length limit, appending lines, CRLF plain text, and RTF, HTML and plain-text clipboard
 * formats. Before each test or data row, init makes a fresh RichEdit, shown at 320x120 in a
 * 10-point monospace font so wrapping repeats from run to run, and cleanup deletes it.
 * lineNumbersFollowEdits uses DisplayedLines::collect and lineOf as a reference and compares the
 * widget's answers with them at every position after each kind of change.
 */
#include "platform/rtf/RichEdit.h"
#include "platform/rtf/DisplayedLines.h"
#include "platform/rtf/RichClipboard.h"
#include "platform/rtf/RtfReader.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace {

// Much wider than the 320-pixel editor, so with wrapping on it spans several displayed lines.
const QString longParagraph = QStringLiteral(
    "The quick brown fox jumps over the lazy dog and keeps running through the field "
    "until the evening comes and the light fades over the quiet hills far away.");

} // namespace

class TestRichEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linesFollowWrapping_data();
    void linesFollowWrapping();
    void lineCountRules_data();
    void lineCountRules();
    void caretLineAndColumn();
    void lineNumbersFollowEdits_data();
    void lineNumbersFollowEdits();
    void firstVisibleLineAndScrolling();
    void findText_data();
    void findText();
    void styleToggleAddsThenRemoves();
    void selectionAttributesAndFont();
    void alignmentAndBulletsTouchSelectedParagraphs();
    void modifiedFlagAndUndo();
    void maxLengthStopsTyping();
    void appendLineGoesToTheEnd();
    void plainTextWithLineEnds();
    void copyOffersThreeFormats();
    void pastePrefersRtfThenHtmlThenText();

private:
    // Replaced in init and deleted in cleanup for every test function and data row.
    RichEdit *edit = nullptr;
};

void TestRichEdit::init()
{
    edit = new RichEdit;
    edit->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    edit->resize(320, 120);
    edit->show();
    // Waiting until the window is exposed gives the layout its real width before any line is
    // queried.
    QVERIFY(QTest::qWaitForWindowExposed(edit));
}

void TestRichEdit::cleanup()
{
    delete edit;
    edit = nullptr;
}

void TestRichEdit::linesFollowWrapping_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::newRow("wrap on") << true;
    QTest::newRow("wrap off") << false;
}

// Every character lies on exactly one line, lines follow each other without
// gaps, and the line index functions agree with each other.
void TestRichEdit::linesFollowWrapping()
{
    QFETCH(bool, wrap);
    edit->setWordWrap(wrap);
    edit->setPlainText(longParagraph + QStringLiteral("\nshort\n") + longParagraph);
    QCOMPARE(edit->wordWrap(), wrap);

    const int count = edit->lineCount();
    // Two wrapped long paragraphs of at least two lines each, plus "short", give at least five
    // lines; without wrapping there is one per paragraph.
    if (wrap)
        QVERIFY2(count >= 5, qPrintable(QString::number(count)));
    else
        QCOMPARE(count, 3);
    QString joined;
    for (int line = 0; line < count; ++line) {
        const int start = edit->lineStartIndex(line);
        // A line's start maps back to that line, and the position just before it to the previous
        // line, so lines neither overlap nor leave gaps.
        QCOMPARE(edit->lineFromIndex(start), line);
        if (line > 0) {
            QVERIFY(start > edit->lineStartIndex(line - 1));
            QCOMPARE(edit->lineFromIndex(start - 1), line - 1);
        }
        joined += edit->lineText(line);
    }
    // The joined text lacks the "\n" breaks, so a paragraph break belongs to no line's text.
    QCOMPARE(joined, longParagraph + QStringLiteral("short") + longParagraph);
    // Out-of-range requests: a start index past the last line is -1, its text is empty, and
    // lineFromIndex clamps to the first or last line.
    QCOMPARE(edit->lineStartIndex(count), -1);
    QCOMPARE(edit->lineText(count), QString());
    QCOMPARE(edit->lineFromIndex(1'000'000), count - 1);
    QCOMPARE(edit->lineFromIndex(-10), 0);
}

void TestRichEdit::lineCountRules_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("lines");
    // An empty document has no lines; a trailing empty paragraph is not counted, but empty
    // paragraphs before text and \line breaks are.
    QTest::newRow("empty") << QByteArray("{\\rtf1 }") << 0;
    QTest::newRow("one line") << QByteArray("{\\rtf1 a}") << 1;
    QTest::newRow("last empty line not counted") << QByteArray("{\\rtf1 a\\par b\\par\\par}") << 2;
    QTest::newRow("empty lines inside count") << QByteArray("{\\rtf1 a\\par\\par\\par b}") << 4;
    QTest::newRow("line break") << QByteArray("{\\rtf1 a\\line b\\line c}") << 3;
    QTest::newRow("leading empty line") << QByteArray("{\\rtf1\\par b}") << 2;
}

void TestRichEdit::lineCountRules()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, lines);
    edit->setRtf(rtf);
    QCOMPARE(edit->lineCount(), lines);
    // These lines are all short, so turning wrapping off must not change the count.
    edit->setWordWrap(false);
    QCOMPARE(edit->lineCount(), lines);
}

void TestRichEdit::caretLineAndColumn()
{
    // U+2028 is a line separator, so "second line" and "after break" share a paragraph but sit on
    // separate lines: "second line" starts at 6 and "after" at 6 + 11 + 1 = 18.
    edit->setPlainText(QStringLiteral("first\nsecond line\u2028after break"));
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(6 + 3);  // "sec|ond"
    edit->setTextCursor(cursor);
    QCOMPARE(edit->caretLine(), 1);
    QCOMPARE(edit->caretColumn(), 3);
    // -1 asks for the caret's own line, which starts at 6.
    QCOMPARE(edit->lineStartIndex(-1), 6);
    cursor.setPosition(6 + 12 + 5);  // "after| break"
    edit->setTextCursor(cursor);
    QCOMPARE(edit->caretLine(), 2);
    QCOMPARE(edit->caretColumn(), 5);
    QCOMPARE(edit->lineText(2), QStringLiteral("after break"));
    QCOMPARE(edit->lineText(1), QStringLiteral("second line"));

    // With wrapping, the column counts from the start of the displayed line.
    edit->setPlainText(longParagraph);
    const int second = edit->lineStartIndex(1);
    QVERIFY(second > 0);
    cursor = edit->textCursor();
    cursor.setPosition(second + 2);
    edit->setTextCursor(cursor);
    QCOMPARE(edit->caretLine(), 1);
    QCOMPARE(edit->caretColumn(), 2);
}

// The caret's line and column are kept per paragraph and brought up to date
// only from where the text changed; after each kind of change they must equal
// what a full walk over the laid-out lines gives, at every position.
void TestRichEdit::lineNumbersFollowEdits_data()
{
    // The change code picks one edit in the switch below, run between the two full checks.
    QTest::addColumn<int>("change");
    QTest::newRow("typing in a paragraph") << 0;
    QTest::newRow("new paragraph at the start") << 1;
    QTest::newRow("paragraphs joined") << 2;
    QTest::newRow("a later cell widens the column of an earlier one") << 3;
    QTest::newRow("narrower editor") << 4;
    QTest::newRow("bigger font") << 5;
    QTest::newRow("larger text in one paragraph") << 6;
    QTest::newRow("undo") << 7;
    QTest::newRow("list made of two paragraphs") << 8;
}

void TestRichEdit::lineNumbersFollowEdits()
{
    QFETCH(int, change);
    QTextDocument *doc = edit->document();
    QTextCursor c(doc);
    // Builds a paragraph with a soft break, a short paragraph, a 2x2 table, another long paragraph
    // and a last one, so each edit meets wrapping, separators and cells.
    c.insertText(longParagraph + QStringLiteral("\u2028after a break"));
    c.insertBlock();
    c.insertText(QStringLiteral("short"));
    c.insertBlock();
    QTextTable *table = c.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("left"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("cell words that wrap when the column narrows"));
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("more"));
    c.movePosition(QTextCursor::End);
    c.insertText(longParagraph);
    c.insertBlock();
    c.insertText(QStringLiteral("last"));

    // characterCount includes the final paragraph separator, so the position after the last
    // character is checked too.
    const auto check = [&](const char *when) {
        const std::vector<DisplayedLines::Line> lines = DisplayedLines::collect(doc);
        for (int p = 0; p < doc->characterCount(); ++p) {
            const int line = DisplayedLines::lineOf(lines, p);
            QTextCursor at(doc);
            at.setPosition(p);
            edit->setTextCursor(at);
            QVERIFY2(edit->lineFromIndex(p) == line && edit->caretLine() == line
                         && edit->caretColumn() == p - lines[size_t(line)].start,
                     qPrintable(QStringLiteral("%1: position %2, line %3 column %4, expected line %5 column %6")
                                    .arg(QLatin1String(when)).arg(p).arg(edit->lineFromIndex(p))
                                    .arg(edit->caretColumn()).arg(line).arg(p - lines[size_t(line)].start)));
        }
    };
    check("before");
    // A failure before any edit would repeat at every position after it, so the test stops there.
    if (QTest::currentTestFailed())
        return;

    QTextCursor e(doc);
    switch (change) {
    case 0: e.setPosition(10); e.insertText(QStringLiteral("some words typed here ")); break;
    case 1: e.insertBlock(); break;
    case 2:
        e = QTextCursor(doc->findBlockByNumber(1));
        e.deletePreviousChar();
        break;
    case 3:
        // A long unbreakable word in cell 1,0 widens its column, which re-wraps cells that come
        // earlier in the document than the edited one.
        table->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("anunbreakablewordthatwidensitscolumn"));
        break;
    // Cases 4 and 5 change the layout without touching the text.
    case 4: edit->resize(200, 120); break;
    case 5: edit->setFont(QFont(QStringLiteral("Liberation Mono"), 14)); break;
    case 6: {
        QTextCursor block(doc->findBlockByNumber(1));
        block.select(QTextCursor::BlockUnderCursor);
        QTextCharFormat big;
        big.setFontPointSize(30);
        block.mergeCharFormat(big);
        break;
    }
    case 7:
        e.setPosition(3);
        e.insertText(QStringLiteral("a few more words that make it wrap again "));
        // The lines are checked while the inserted words are in place and again after undo removes
        // them.
        check("typed");
        doc->undo();
        break;
    case 8: {
        e.setPosition(doc->findBlockByNumber(1).position());
        e.setPosition(doc->lastBlock().position(), QTextCursor::KeepAnchor);
        e.createList(QTextListFormat::ListDisc);
        break;
    }
    }
    // Lets queued events run before the final check.
    QCoreApplication::processEvents();
    check("after");
}

void TestRichEdit::firstVisibleLineAndScrolling()
{
    QStringList lines;
    // Sixty short lines, far more than the 120-pixel editor shows at once.
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("line %1").arg(i);
    edit->setPlainText(lines.join(u'\n'));
    QCOMPARE(edit->firstVisibleLine(), 0);
    edit->scrollLines(10);
    QCOMPARE(edit->firstVisibleLine(), 10);
    edit->scrollLines(-4);
    QCOMPARE(edit->firstVisibleLine(), 6);
    edit->scrollLines(-100);
    QCOMPARE(edit->firstVisibleLine(), 0);
    QCOMPARE(edit->verticalScrollBar()->value(), 0);
    // As far as the text allows: the last lines cannot reach the top.
    edit->scrollLines(1000);
    const int last = edit->firstVisibleLine();
    QVERIFY(last > 40 && last < 59);
    QCOMPARE(edit->verticalScrollBar()->value(), edit->verticalScrollBar()->maximum());

    // Wrapped lines are scrolled one displayed line at a time.
    edit->setPlainText(longParagraph.repeated(6));
    QVERIFY(edit->lineCount() > 10);
    edit->scrollLines(3);
    QCOMPARE(edit->firstVisibleLine(), 3);
}

void TestRichEdit::findText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("expected");
    // Columns give text, needle, start, length, case and whole-word switches, and the expected
    // index or -1.
    QTest::newRow("simple") << "one cat here" << "cat" << 0 << 12 << false << false << 4;
    QTest::newRow("ignoring case") << "one CAT here" << "cat" << 0 << 12 << false << false << 4;
    QTest::newRow("match case skips") << "cat Cat" << "Cat" << 0 << 7 << true << false << 4;
    QTest::newRow("whole word skips category") << "category cat" << "cat" << 0 << 12 << false << true << 9;
    QTest::newRow("whole word, none") << "category scatter" << "cat" << 0 << 16 << false << true << -1;
    QTest::newRow("whole word at punctuation") << "(cat)." << "cat" << 0 << 6 << false << true << 1;
    QTest::newRow("from start") << "cat cat" << "cat" << 1 << 6 << false << false << 4;
    // The range 0..5 covers "ab ca", and "cat" would end at 6, so there is no match.
    QTest::newRow("match must end inside the range") << "ab cat" << "cat" << 0 << 5 << false << false << -1;
    QTest::newRow("negative length: to the end") << "ab cat" << "cat" << 0 << -1 << false << false << 3;
    QTest::newRow("start past the end") << "ab cat" << "cat" << 50 << 10 << false << false << -1;
    QTest::newRow("empty needle") << "ab" << "" << 0 << 2 << false << false << -1;
    // "Привет " is seven characters, so "МИР" starts at 7 and matches "мир" when case is ignored.
    QTest::newRow("Cyrillic ignoring case") << "Привет МИР" << "мир" << 0 << 10 << false << true << 7;
    // The range 4..8 starts inside the first "cd" at 3, so the match is the one at 6.
    QTest::newRow("second paragraph") << "ab\ncd cd" << "cd" << 4 << 4 << true << false << 6;
}

void TestRichEdit::findText()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(int, expected);
    edit->setPlainText(text);
    QCOMPARE(edit->findText(needle, start, length, matchCase, wholeWord), expected);
    if (expected >= 0) {
        // The index is a position the control can select.
        edit->setSelection(expected, int(needle.size()));
        // The compare ignores case because a case-insensitive search may select text whose case
        // differs from the needle.
        QCOMPARE(edit->selectedText().compare(needle, Qt::CaseInsensitive), 0);
    }
}

void TestRichEdit::styleToggleAddsThenRemoves()
{
    edit->setRtf("{\\rtf1 plain {\\b bold} plain}");
    // "plain bold" is only partly bold, which must not count as bold; the first toggle makes all
    // of it bold and the second clears it.
    edit->setSelection(0, 10);  // "plain bold": partly bold
    QVERIFY(!edit->selectionHasStyle(FontStyle::Bold));
    edit->toggleSelectionStyle(FontStyle::Bold);
    QVERIFY(edit->selectionHasStyle(FontStyle::Bold));
    edit->toggleSelectionStyle(FontStyle::Bold);
    QVERIFY(!edit->selectionHasStyle(FontStyle::Bold));
    edit->setSelection(6, 4);
    QVERIFY(!edit->selectionHasStyle(FontStyle::Bold));

    for (FontStyle style : {FontStyle::Italic, FontStyle::Underline, FontStyle::StrikeOut}) {
        edit->setSelection(0, 5);
        edit->toggleSelectionStyle(style);
        QVERIFY(edit->selectionHasStyle(style));
        // 11..15 is the second "plain", which no toggle touched.
        edit->setSelection(11, 5);
        QVERIFY(!edit->selectionHasStyle(style));
    }
    const QByteArray saved = edit->rtf();
    // Each toggled style must reach the RTF output as its control word.
    QVERIFY(saved.contains("\\i") && saved.contains("\\ul") && saved.contains("\\strike"));
}

void TestRichEdit::selectionAttributesAndFont()
{
    // Font 1 is Courier New with charset 204, colour 1 is 200,0,0, and \fs28 is in half points, so
    // "cd" is 14-point italic Courier New.
    edit->setRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Courier New;}}{\\colortbl;\\red200\\green0\\blue0;}"
                 "\\f0\\fs20 ab\\f1\\fs28\\cf1\\i cd}");
    edit->setSelection(2, 2);
    CharAttributes a = edit->selectionAttributes();
    QCOMPARE(a.fontName, QStringLiteral("Courier New"));
    QCOMPARE(a.pointSize, 14.0);
    QCOMPARE(a.color, QColor(200, 0, 0));
    QCOMPARE(a.charset, 204);
    QVERIFY(a.italic && !a.bold);

    a.fontName = QStringLiteral("Liberation Serif");
    a.pointSize = 9;
    a.color = QColor(0, 0, 128);
    a.bold = true;
    a.italic = false;
    a.charset = 161;
    edit->setSelection(0, 2);
    edit->setSelectionFont(a);
    // Writing RTF and reading it back makes the checks below cover the writer and the reader as
    // well as the widget.
    edit->setRtf(edit->rtf());
    edit->setSelection(0, 1);
    const CharAttributes back = edit->selectionAttributes();
    QCOMPARE(back.fontName, a.fontName);
    QCOMPARE(back.pointSize, 9.0);
    QCOMPARE(back.color, a.color);
    QCOMPARE(back.charset, 161);
    QVERIFY(back.bold && !back.italic);
}

void TestRichEdit::alignmentAndBulletsTouchSelectedParagraphs()
{
    edit->setPlainText(QStringLiteral("one\ntwo\nthree\nfour"));
    // Position 5 is inside "two" and the 6 characters reach into "three", so only paragraphs 1 and
    // 2 are selected.
    edit->setSelection(5, 6);  // from "two" into "three"
    edit->setParagraphAlignment(Qt::AlignHCenter);
    QTextDocument *doc = edit->document();
    auto alignmentOf = [&](int block) {
        return doc->findBlockByNumber(block).blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(alignmentOf(0), Qt::AlignLeft);
    QCOMPARE(alignmentOf(1), Qt::AlignHCenter);
    QCOMPARE(alignmentOf(2), Qt::AlignHCenter);
    QCOMPARE(alignmentOf(3), Qt::AlignLeft);
    QCOMPARE(edit->paragraphAlignment(), Qt::AlignHCenter);

    QVERIFY(!edit->paragraphsBulleted());
    edit->toggleBullets();
    QVERIFY(edit->paragraphsBulleted());
    QTextList *list = doc->findBlockByNumber(1).textList();
    QVERIFY(list);
    QCOMPARE(doc->findBlockByNumber(2).textList(), list);
    QVERIFY(!doc->findBlockByNumber(0).textList());
    QVERIFY(!doc->findBlockByNumber(3).textList());
    // The bullet list must be saved with the \pnlvlblt control word.
    QVERIFY(edit->rtf().contains("\\pnlvlblt"));

    // Toggling again on the same selection removes the bullets from every paragraph.
    edit->toggleBullets();
    for (int b = 0; b < 4; ++b)
        QVERIFY(!doc->findBlockByNumber(b).textList());
}

void TestRichEdit::modifiedFlagAndUndo()
{
    edit->setRtf("{\\rtf1 body}");
    QVERIFY(!edit->isModified());
    // Loading leaves no undo step and clears the modified flag.
    QVERIFY(!edit->document()->isUndoAvailable());  // loading is not an edit
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral(" more"));
    QVERIFY(edit->isModified());
    QCOMPARE(edit->toPlainText(), QStringLiteral("body more"));
    edit->undo();
    QCOMPARE(edit->toPlainText(), QStringLiteral("body"));
    edit->setModified(false);
    QVERIFY(!edit->isModified());
    edit->setRtf("{\\rtf1 other}");
    QVERIFY(!edit->isModified());
}

void TestRichEdit::maxLengthStopsTyping()
{
    QCOMPARE(edit->maxLength(), RichEdit::DefaultMaxLength);
    edit->setRtf("{\\rtf1 abc}");
    edit->setMaxLength(6);
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    // Three characters plus a limit of 6 leave room for "def" only.
    QTest::keyClicks(edit, QStringLiteral("defgh"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("abcdef"));

    auto *data = new QMimeData;
    data->setText(QStringLiteral("XYZ"));
    edit->setSelection(1, 1);
    // The clipboard takes ownership of the mime data.
    QApplication::clipboard()->setMimeData(data);
    // The selected "b" is replaced, which frees one character, so only "X" fits.
    edit->paste();
    // Only what fits of the pasted text goes in; the text after it stays.
    QCOMPARE(edit->toPlainText(), QStringLiteral("aXcdef"));
    // One undo takes back the whole paste.
    edit->undo();
    QCOMPARE(edit->toPlainText(), QStringLiteral("abcdef"));
}

void TestRichEdit::appendLineGoesToTheEnd()
{
    edit->setRtf("{\\rtf1 first\\par second}");
    // The caret is in the middle, yet the line still goes to the end after a paragraph break, the
    // caret moves to the end and the document counts as modified.
    edit->setSelection(2, 0);
    edit->appendLine(QStringLiteral("03.03.2024"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("first\nsecond\n03.03.2024"));
    QCOMPARE(edit->textCursor().position(), int(edit->toPlainText().size()));
    QVERIFY(edit->isModified());

    edit->setRtf("{\\rtf1 }");
    // An empty document gets the line with no break before it.
    edit->appendLine(QStringLiteral("42"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("42"));

    edit->setRtf("{\\rtf1 a\\par\\par}");
    // A trailing empty paragraph is filled rather than followed by a new one, giving "a\nb" and
    // not "a\n\nb".
    edit->appendLine(QStringLiteral("b"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("a\nb"));
}

void TestRichEdit::plainTextWithLineEnds()
{
    edit->setRtf("{\\rtf1 ab cd\\par e\\line f\\par}");
    // \par and \line both become CRLF, and a final \par leaves a trailing CRLF.
    QCOMPARE(edit->plainTextWithLineEnds(), QStringLiteral("ab cd\r\ne\r\nf\r\n"));
    edit->setRtf("{\\rtf1 }");
    QCOMPARE(edit->plainTextWithLineEnds(), QString());
    edit->setRtf("{\\rtf1\\par x\\par\\par}");
    // A leading empty paragraph keeps its CRLF, and the two trailing \par give only one CRLF after
    // "x".
    QCOMPARE(edit->plainTextWithLineEnds(), QStringLiteral("\r\nx\r\n"));
}

void TestRichEdit::copyOffersThreeFormats()
{
    edit->setRtf("{\\rtf1 keep {\\b bold} text}");
    // Selects "bold", which is the only bold text.
    edit->setSelection(5, 4);
    edit->copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(data->hasFormat(QStringLiteral("text/rtf")));
    QVERIFY(data->hasHtml());
    QCOMPARE(data->text(), QStringLiteral("bold"));
    QTextDocument fromRtf;
    // Reading the copied RTF into a fresh document checks that the text and its bold weight
    // survive.
    RtfReader::read(data->data(QStringLiteral("text/rtf")), &fromRtf);
    QCOMPARE(fromRtf.toPlainText(), QStringLiteral("bold"));
    QCOMPARE(fromRtf.begin().begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(data->html().contains(QStringLiteral("bold")));
}

void TestRichEdit::pastePrefersRtfThenHtmlThenText()
{
    // Puts only the non-empty formats on the clipboard, pastes into an empty editor, and returns
    // the text with the format of the first pasted character.
    auto pasteFormats = [&](const QByteArray &rtf, const QString &html, const QString &text) {
        auto *data = new QMimeData;
        if (!rtf.isEmpty())
            data->setData(QStringLiteral("text/rtf"), rtf);
        if (!html.isEmpty())
            data->setHtml(html);
        if (!text.isEmpty())
            data->setText(text);
        QApplication::clipboard()->setMimeData(data);
        edit->setRtf("{\\rtf1 }");
        edit->paste();
        QTextCursor cursor(edit->document());
        cursor.setPosition(1);
        return std::make_pair(edit->toPlainText(), cursor.charFormat());
    };
    auto [fromRtf, rtfFormat] = pasteFormats("{\\rtf1 {\\b R}}", QStringLiteral("<i>H</i>"), QStringLiteral("T"));
    QCOMPARE(fromRtf, QStringLiteral("R"));
    QCOMPARE(rtfFormat.fontWeight(), int(QFont::Bold));
    auto [fromHtml, htmlFormat] = pasteFormats({}, QStringLiteral("<i>H</i>"), QStringLiteral("T"));
    QCOMPARE(fromHtml, QStringLiteral("H"));
    QVERIFY(htmlFormat.fontItalic());
    auto [fromText, textFormat] = pasteFormats({}, {}, QStringLiteral("T"));
    QCOMPARE(fromText, QStringLiteral("T"));
    QVERIFY(!textFormat.fontItalic());
    // Empty mime data has nothing to insert.
    QVERIFY(!RichClipboard::canInsert(new QMimeData));
}

// QTEST_MAIN makes a QApplication, which widgets and the clipboard need.
QTEST_MAIN(TestRichEdit)
#include "tst_rich_edit.moc"
