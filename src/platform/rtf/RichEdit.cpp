/*
 * Wraps a QTextEdit so the program's commands can load and save RTF, read and set selections by
 * character index, ask about displayed lines, and change character and paragraph formatting. Two
 * contentsChange handlers run on every edit: the first brings the per-paragraph line counts up to
 * date from the changed position, then enforceMaxLength trims typed or pasted text beyond the
 * limit. The m_loading flag, set only inside setRtf, keeps the limit from cutting a loaded
 * document. Line queries use one of two sources: the caret's line and column come from
 * m_lineNumbers, while the commands that look at or scroll to a given line use the cached full
 * list from lines().
 */
#include "platform/rtf/RichEdit.h"

#include "platform/rtf/RichClipboard.h"
#include "platform/rtf/RtfFormats.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/rtf/TextSearch.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

#include <cmath>

RichEdit::RichEdit(QWidget *parent) : QTextEdit(parent), m_lineNumbers(document())
{
    setAcceptRichText(true);
    // Connected before enforceMaxLength, so the line counts are updated first; a trim then raises
    // its own contentsChange and updates them again.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int) { m_lineNumbers.changedFrom(position); });
    connect(document(), &QTextDocument::contentsChange, this, &RichEdit::enforceMaxLength);
}

// ---- Content

void RichEdit::setRtf(const QByteArray &rtf)
{
    // Holds m_loading true until the method returns, so enforceMaxLength ignores everything the
    // load inserts, however long.
    QScopedValueRollback loading(m_loading, true);
    // A long body is laid out where it is shown and the rest in the
    // background, as long as nothing asks for its end first. So the caret
    // is taken out while the text goes in (it would ride along to the end,
    // and placing it afterwards would lay out every paragraph), and one edit
    // block from before the old content goes makes the layout see a whole
    // new document rather than an edit of the old one.
    setTextCursor(QTextCursor());
    QTextCursor whole(document());
    whole.beginEditBlock();
    RtfReader::read(rtf, document());
    whole.endEditBlock();
    setTextCursor(QTextCursor(document()));
    // Loading is not a user edit, so the document starts out unmodified.
    document()->setModified(false);
}

QByteArray RichEdit::rtf() const
{
    return RtfWriter::write(document());
}

bool RichEdit::isModified() const
{
    return document()->isModified();
}

void RichEdit::setModified(bool modified)
{
    document()->setModified(modified);
}

QString RichEdit::text() const
{
    return document()->toRawText();
}

QString RichEdit::plainTextWithLineEnds() const
{
    // Hard lines become CR LF lines, so "a", "b" gives "a\r\nb\r\n", and a document ending in a
    // paragraph break gives "a\r\n" rather than a trailing empty line.
    QString out;
    const QTextDocument *doc = document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const bool last = block == doc->lastBlock();
        QString text = block.text();
        // An empty document is one empty last block, so it yields an empty string.
        if (last && text.isEmpty())
            break;  // the empty line after a final paragraph break is no line
        // Soft line breaks inside a paragraph count as line ends too.
        text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
        out += text;
        out += QLatin1String("\r\n");
    }
    return out;
}

void RichEdit::appendLine(const QString &line)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // A document that is empty or ends with an empty line gets the text on
    // that line; otherwise a new line is started.
    if (cursor.block().length() > 1)
        cursor.insertBlock();
    cursor.insertText(line);
    cursor.endEditBlock();
    // Leaves the caret after the appended text.
    setTextCursor(cursor);
}

void RichEdit::setMaxLength(int length)
{
    // Zero or a negative length restores the default rather than forbidding all input.
    m_maxLength = length <= 0 ? DefaultMaxLength : length;
}

void RichEdit::enforceMaxLength(int position, int /*removed*/, int added)
{
    // Removals (added 0) never trim, and neither do loads nor the trim's own change.
    if (m_trimming || m_loading || added <= 0)
        return;
    // The document always ends in a paragraph separator that is not text, hence the minus one.
    const int excess = document()->characterCount() - 1 - m_maxLength;
    if (excess <= 0)
        return;
    QScopedValueRollback guard(m_trimming, true);
    // Cut what was just inserted, from its end, so earlier text stays.
    const int end = std::min(position + added, document()->characterCount() - 1);
    QTextCursor cursor(document());
    cursor.setPosition(std::max(position, end - excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // Joining the insertion's edit block makes one undo step take back the insertion and its trim
    // together.
    cursor.joinPreviousEditBlock();
    cursor.removeSelectedText();
    cursor.endEditBlock();
}

// ---- Selection

int RichEdit::selectionStart() const
{
    return textCursor().selectionStart();
}

int RichEdit::selectionLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

QString RichEdit::selectedText() const
{
    return textCursor().selection().toPlainText();
}

void RichEdit::setSelection(int start, int length)
{
    // The last valid position excludes the final paragraph separator.
    const int last = document()->characterCount() - 1;
    const int from = std::clamp(start, 0, last);
    // A negative length selects to the end; anything past the end is cut there. With 10
    // characters, setSelection(8, 5) selects 8..10.
    const int to = std::clamp(length < 0 ? last : from + length, from, last);
    QTextCursor cursor(document());
    cursor.setPosition(from);
    // The anchor is the start and the position the end, so the caret sits at the end of the
    // selection.
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

// ---- Lines

const std::vector<DisplayedLines::Line> &RichEdit::lines() const
{
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const double width = document()->textWidth();
    const QSizeF size = layout->documentSize();
    // The list is rebuilt when the text changes, when the wrap width changes, or when the layout's
    // height changes, which covers layout work that finishes later or font changes that keep the
    // revision.
    if (m_linesRevision != document()->revision() || m_linesWidth != width
        || m_linesHeight != size.height()) {
        m_lines = DisplayedLines::collect(document());
        m_linesRevision = document()->revision();
        m_linesWidth = width;
        // The height is read again after collecting, not taken from size, so it matches the layout
        // as it stands after the rebuild.
        m_linesHeight = layout->documentSize().height();
    }
    return m_lines;
}

int RichEdit::lineCount() const
{
    return DisplayedLines::countedLines(lines(), document());
}

int RichEdit::lineFromIndex(int index) const
{
    // Answered from the per-paragraph counts rather than the full line list, so it stays cheap.
    return m_lineNumbers.lineOf(std::max(0, index));
}

int RichEdit::caretLine() const
{
    return lineFromIndex(textCursor().position());
}

int RichEdit::caretColumn() const
{
    const int position = textCursor().position();
    // The column is the offset from the start of the displayed line, not from the paragraph.
    return position - m_lineNumbers.lineStartOf(position);
}

int RichEdit::lineStartIndex(int line) const
{
    // A negative line asks for the start of the caret's line, again from the per-paragraph counts.
    if (line < 0)
        return m_lineNumbers.lineStartOf(textCursor().position());
    const auto &all = lines();
    if (line >= int(all.size()))
        return -1;
    return all[size_t(line)].start;
}

QString RichEdit::lineText(int line) const
{
    const auto &all = lines();
    if (line < 0 || line >= int(all.size()))
        return {};
    const DisplayedLines::Line &l = all[size_t(line)];
    // Start and length are indices into the raw text, so mid returns exactly the line's
    // characters.
    return document()->toRawText().mid(l.start, l.length);
}

int RichEdit::firstVisibleLine() const
{
    const auto &all = lines();
    const int top = verticalScrollBar()->value();
    // The first line whose bottom reaches more than half a pixel below the scroll position; a line
    // with less than that showing counts as scrolled off.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].top + all[i].height > top + 0.5)
            return int(i);
    // When nothing qualifies this is the last line, or 0 with no lines.
    return std::max(0, int(all.size()) - 1);
}

void RichEdit::scrollLines(int count)
{
    const auto &all = lines();
    if (all.empty() || count == 0)
        return;
    const int target = std::clamp(firstVisibleLine() + count, 0, int(all.size()) - 1);
    // The first line's top is the document margin; scrolling there is scrolling home.
    const int value = target == 0 ? 0 : int(std::ceil(all[size_t(target)].top));
    verticalScrollBar()->setValue(value);
}

void RichEdit::setWordWrap(bool wrap)
{
    setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

bool RichEdit::wordWrap() const
{
    return lineWrapMode() != QTextEdit::NoWrap;
}

int RichEdit::findText(const QString &needle, int start, int length, bool matchCase, bool wholeWord) const
{
    return TextSearch::find(document()->toRawText(), needle, start, length, matchCase, wholeWord);
}

// ---- Character attributes

namespace {

bool hasStyle(const QFont &font, FontStyle style)
{
    switch (style) {
    case FontStyle::Bold: return font.bold();
    case FontStyle::Italic: return font.italic();
    case FontStyle::Underline: return font.underline();
    case FontStyle::StrikeOut: return font.strikeOut();
    }
    // Reached only for a value outside the enumerators.
    return false;
}

} // namespace

CharAttributes RichEdit::selectionAttributes() const
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        // The attributes of the first selected character.
        cursor.setPosition(cursor.selectionStart() + 1);
    }
    const QTextCharFormat format = cursor.charFormat();
    // Resolving against the document font fills in what the run leaves unset, so a plain run still
    // reports a name and size.
    const QFont font = format.font().resolve(document()->defaultFont());
    CharAttributes a;
    a.fontName = font.families().isEmpty() ? font.family() : font.families().first();
    a.pointSize = font.pointSizeF();
    a.color = format.foreground().style() != Qt::NoBrush ? format.foreground().color()
                                                         : palette().color(QPalette::Text);
    a.charset = format.hasProperty(RtfFormats::CharsetProperty)
        ? format.intProperty(RtfFormats::CharsetProperty) : 1;
    a.bold = font.bold();
    a.italic = font.italic();
    a.underline = font.underline();
    a.strikeOut = font.strikeOut();
    return a;
}

bool RichEdit::selectionHasStyle(FontStyle style) const
{
    const QTextCursor cursor = textCursor();
    const QFont base = document()->defaultFont();
    if (!cursor.hasSelection())
        return hasStyle(cursor.charFormat().font().resolve(base), style);
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int fStart = fragment.position();
            const int fEnd = fStart + fragment.length();
            // Fragments wholly outside [start, end) are skipped; one that only overlaps the
            // selection still counts.
            if (fEnd <= start || fStart >= end)
                continue;
            // Any selected fragment without the style makes the answer false.
            if (!hasStyle(fragment.charFormat().font().resolve(base), style))
                return false;
        }
    }
    return true;
}

void RichEdit::setSelectionStyle(FontStyle style, bool on)
{
    QTextCharFormat format;
    switch (style) {
    case FontStyle::Bold: format.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case FontStyle::Italic: format.setFontItalic(on); break;
    case FontStyle::Underline: format.setFontUnderline(on); break;
    case FontStyle::StrikeOut: format.setFontStrikeOut(on); break;
    }
    // Merging only the one property changes just that style; with no selection it applies to what
    // is typed next.
    mergeCurrentCharFormat(format);
}

void RichEdit::toggleSelectionStyle(FontStyle style)
{
    // If every selected character has the style it is removed from all of them, otherwise it is
    // set on all.
    setSelectionStyle(style, !selectionHasStyle(style));
}

void RichEdit::setSelectionFont(const CharAttributes &a, CharAttributeFields fields)
{
    // Merging a format that carries only the named properties leaves the
    // others of every run as they are.
    QTextCharFormat format;
    // Named fields still drop out when their value is unusable: an empty name, a size of zero or
    // less, or an invalid colour.
    if ((fields & CharAttributeField::FontName) && !a.fontName.isEmpty())
        format.setFontFamilies({a.fontName});
    if ((fields & CharAttributeField::PointSize) && a.pointSize > 0)
        format.setFontPointSize(a.pointSize);
    if ((fields & CharAttributeField::Color) && a.color.isValid())
        format.setForeground(a.color);
    if (fields & CharAttributeField::Charset)
        format.setProperty(RtfFormats::CharsetProperty, a.charset);
    if (fields & CharAttributeField::Bold)
        format.setFontWeight(a.bold ? QFont::Bold : QFont::Normal);
    if (fields & CharAttributeField::Italic)
        format.setFontItalic(a.italic);
    if (fields & CharAttributeField::Underline)
        format.setFontUnderline(a.underline);
    if (fields & CharAttributeField::StrikeOut)
        format.setFontStrikeOut(a.strikeOut);
    mergeCurrentCharFormat(format);
}

// ---- Paragraphs

Qt::Alignment RichEdit::paragraphAlignment() const
{
    const QTextBlock block = document()->findBlock(selectionStart());
    // The mask drops vertical alignment flags so only the horizontal one is returned.
    return block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

void RichEdit::setParagraphAlignment(Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    // textCursor() returns a copy, but merging through it still changes every paragraph the
    // selection touches.
    textCursor().mergeBlockFormat(format);
}

bool RichEdit::paragraphsBulleted() const
{
    return document()->findBlock(selectionStart()).textList() != nullptr;
}

void RichEdit::setParagraphBullets(bool on)
{
    QTextCursor cursor = textCursor();
    // One edit block, so turning bullets on or off is a single undo step.
    cursor.beginEditBlock();
    if (on) {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        format.setIndent(1);
        // Every paragraph in the selection joins one new disc list at indent 1.
        cursor.createList(format);
    } else {
        const int end = cursor.selectionEnd();
        for (QTextBlock block = document()->findBlock(cursor.selectionStart());
             block.isValid() && block.position() <= end; block = block.next()) {
            if (QTextList *list = block.textList()) {
                list->remove(block);
                QTextCursor blockCursor(block);
                QTextBlockFormat format = block.blockFormat();
                format.setIndent(0);
                // Resetting the indent keeps the paragraph from staying indented once it is out of
                // the list.
                blockCursor.setBlockFormat(format);
            }
        }
    }
    cursor.endEditBlock();
}

void RichEdit::toggleBullets()
{
    setParagraphBullets(!paragraphsBulleted());
}

// ---- Clipboard

QMimeData *RichEdit::createMimeDataFromSelection() const
{
    return RichClipboard::mimeDataFor(textCursor());
}

bool RichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return RichClipboard::canInsert(source);
}

void RichEdit::insertFromMimeData(const QMimeData *source)
{
    QTextCursor cursor = textCursor();
    // The edited cursor is adopted and scrolled into view only when the insert reports success.
    if (RichClipboard::insert(source, cursor, acceptRichText())) {
        setTextCursor(cursor);
        ensureCursorVisible();
    }
}
