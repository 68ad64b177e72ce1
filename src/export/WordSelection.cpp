/*
 * Turns the calls the exporter makes (insert text, collapse, paste rich text, page break, font and
 * alignment changes) into docx paragraphs for a DocxWriter. WordSelection keeps a queue of pending
 * paragraphs whose last one is open, and marks the selection by paragraph and run index. Collapse
 * applies the selection font to the selected runs, and settle then writes every paragraph but the
 * open one. PasteReader walks a QTextDocument's frames and converts blocks into paragraphs, with
 * cached run formats, lists, links and pictures. It streams tables straight to the writer and
 * hands top-level paragraphs back through callbacks, so the first pasted paragraph can join the
 * open one.
 */
#include "export/WordSelection.h"

#include "export/DocxWriter.h"
#include "export/ExportLog.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <functional>

namespace {

// Rich text lengths are in pixels of a 96 dpi device.
constexpr double TwipsPerPixel = 15;
// A 96 dpi pixel is 914400 / 96 EMU.
constexpr qint64 EmuPerPixel = 9525;
// A twip is 914400 / 1440 EMU.
constexpr qint64 EmuPerTwip = 635;

// Rounds to the nearest twip: 10.5 px gives 157.5, which becomes 158.
int twips(double pixels)
{
    return int(std::lround(pixels * TwipsPerPixel));
}

// Justify is tested before centre; leading, left and absolute alignments all end as Left.
docx::Align alignFrom(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignJustify)
        return docx::Align::Justify;
    if (horizontal & Qt::AlignHCenter)
        return docx::Align::Center;
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing))
        return docx::Align::Right;
    return docx::Align::Left;
}

// Disc, circle, square and any other style become bullets.
docx::ListKind listKind(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal: return docx::ListKind::Decimal;
    case QTextListFormat::ListLowerAlpha: return docx::ListKind::LowerLetter;
    case QTextListFormat::ListUpperAlpha: return docx::ListKind::UpperLetter;
    case QTextListFormat::ListLowerRoman: return docx::ListKind::LowerRoman;
    case QTextListFormat::ListUpperRoman: return docx::ListKind::UpperRoman;
    default: return docx::ListKind::Bullet;
    }
}

// No brush or a fully transparent colour gives an invalid QColor, which the writer side treats as
// automatic.
QColor brushColor(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush || brush.color().alpha() == 0)
        return {};
    return brush.color();
}

// Reads a rich text document into paragraphs and tables. Paragraphs of the
// top level go to `onParagraph` (the selection decides where they land);
// tables and everything inside them stream straight to the writer.
class PasteReader {
public:
    PasteReader(const QTextDocument &doc, DocxWriter &writer) : m_doc(doc), m_writer(writer) {}

    // All three callbacks are called without a check, so they must be set before read().
    std::function<void(docx::Paragraph &&)> onParagraph;
    std::function<void()> beforeTable;
    std::function<void()> afterTable;
    // Page-break runs added while reading, for the caller to add to its own count.
    int pageBreaks = 0;

    void read() { readFrame(m_doc.rootFrame()->begin(), true); }

private:
    // Frames that are not tables are read through with the same topLevel, so their paragraphs
    // count as top level; only top-level tables notify the caller.
    void readFrame(QTextFrame::iterator it, bool topLevel)
    {
        for (; !it.atEnd(); ++it) {
            if (QTextFrame *frame = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(frame)) {
                    if (topLevel)
                        beforeTable();
                    readTable(table);
                    if (topLevel)
                        afterTable();
                } else {
                    readFrame(frame->begin(), topLevel);
                }
            } else if (const QTextBlock block = it.currentBlock(); block.isValid()) {
                docx::Paragraph paragraph = readBlock(block);
                if (topLevel)
                    onParagraph(std::move(paragraph));
                else
                    m_writer.writeParagraph(paragraph);
            }
        }
    }

    void readTable(QTextTable *table)
    {
        const QTextTableFormat format = table->format();
        const int rows = table->rows();
        const int columns = table->columns();
        // An empty table writes nothing, though beforeTable and afterTable are still called around
        // it.
        if (rows <= 0 || columns <= 0)
            return;

        // Variable width uses the full text width, a percentage is clamped to 1..100 % of it, and
        // a fixed width is clamped to between 200 twips and the text width.
        int total = DocxWriter::TextWidthTwips;
        if (format.width().type() == QTextLength::PercentageLength)
            total = int(total * qBound(1.0, format.width().rawValue(), 100.0) / 100);
        else if (format.width().type() == QTextLength::FixedLength)
            total = qBound(200, twips(format.width().rawValue()), DocxWriter::TextWidthTwips);

        docx::TableLayout layout;
        layout.columnWidths.assign(columns, 0);
        const QList<QTextLength> constraints = format.columnWidthConstraints();
        int known = 0;
        int variable = 0;
        for (int c = 0; c < columns; ++c) {
            // QList::value gives a default length past the end of the list, so columns without a
            // constraint count as variable.
            const QTextLength length = constraints.value(c);
            if (length.type() == QTextLength::PercentageLength)
                layout.columnWidths[c] = int(total * length.rawValue() / 100);
            else if (length.type() == QTextLength::FixedLength)
                layout.columnWidths[c] = twips(length.rawValue());
            if (layout.columnWidths[c] > 0)
                known += layout.columnWidths[c];
            else
                ++variable;
        }
        // Variable columns split what the known ones leave, at least 300 twips each: for a total
        // of 9000 with one column fixed at 3000, two variable columns get 3000 each.
        const int share = variable ? qMax(300, (total - known) / variable) : 0;
        for (int &width : layout.columnWidths)
            if (width <= 0)
                width = share;

        if (format.border() <= 0 || format.borderStyle() == QTextFrameFormat::BorderStyle_None) {
            layout.border = docx::BorderStyle::None;
        } else {
            switch (format.borderStyle()) {
            case QTextFrameFormat::BorderStyle_Dotted: layout.border = docx::BorderStyle::Dotted; break;
            case QTextFrameFormat::BorderStyle_Dashed:
            case QTextFrameFormat::BorderStyle_DotDash:
            case QTextFrameFormat::BorderStyle_DotDotDash: layout.border = docx::BorderStyle::Dashed; break;
            case QTextFrameFormat::BorderStyle_Double: layout.border = docx::BorderStyle::Double; break;
            default: layout.border = docx::BorderStyle::Single; break;
            }
            // The writer's unit is eighths of a point, so 2 px gives 1.5 pt, which is 12 eighths.
            layout.borderEighths = int(std::lround(format.border() * 6)); // 1 px = 0.75 pt
            layout.borderColor = brushColor(format.borderBrush());
        }

        m_writer.beginTable(layout);
        for (int r = 0; r < rows; ++r) {
            m_writer.beginRow();
            for (int c = 0; c < columns;) {
                const QTextTableCell cell = table->cellAt(r, c);
                docx::CellLayout cellLayout;
                // A span is clamped to the columns left in the row, and c advances by it below, so
                // spanned columns are not emitted twice.
                cellLayout.gridSpan = qBound(1, cell.isValid() ? cell.columnSpan() : 1, columns - c);
                for (int i = c; i < c + cellLayout.gridSpan; ++i)
                    cellLayout.width += layout.columnWidths[i];
                // A covered position still gets an empty cell so the row keeps its column count; a
                // position with no valid cell gets a plain empty one.
                if (!cell.isValid() || cell.row() != r) {
                    // Covered by a cell spanning rows from above.
                    cellLayout.verticalMerge = cell.isValid() ? docx::CellLayout::Merge::Continue
                                                              : docx::CellLayout::Merge::None;
                    m_writer.beginCell(cellLayout);
                } else {
                    if (cell.rowSpan() > 1)
                        cellLayout.verticalMerge = docx::CellLayout::Merge::Restart;
                    cellLayout.background = brushColor(cell.format().background());
                    m_writer.beginCell(cellLayout);
                    // Cell content is read as not top level, so its paragraphs and nested tables
                    // go straight into this cell.
                    readFrame(cell.begin(), false);
                }
                m_writer.endCell();
                c += cellLayout.gridSpan;
            }
            m_writer.endRow();
        }
        m_writer.endTable();
    }

    docx::Paragraph readBlock(const QTextBlock &block)
    {
        const QTextBlockFormat format = block.blockFormat();
        docx::Paragraph p;
        p.align = alignFrom(format.alignment());
        if (QTextList *list = block.textList()) {
            const QTextListFormat listFormat = list->format();
            // Qt list indents start at 1, so indent 1 maps to level 0; the level is clamped to
            // 0..8.
            p.level = qBound(0, listFormat.indent() - 1, 8);
            // One numbering per QTextList, created on its first item, so all items of a list share
            // a numId and keep counting.
            auto it = m_lists.find(list);
            if (it == m_lists.end())
                it = m_lists.insert(list, m_writer.addList(listKind(listFormat.style()), p.level));
            p.numId = *it;
        } else {
            // Lists indent through their numbering; other paragraphs here.
            p.indentLeft = twips(format.leftMargin() + format.indent() * m_doc.indentWidth());
            p.firstLine = twips(format.textIndent());
        }
        // Negative margins are written as zero spacing.
        p.spaceBefore = qMax(0, twips(format.topMargin()));
        p.spaceAfter = qMax(0, twips(format.bottomMargin()));
        // The paragraph mark takes the block's own character format.
        p.mark = runFormat(block.charFormat(), block.charFormatIndex());

        // A break requested before the block goes ahead of its runs; one requested after goes at
        // the end.
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            addPageBreak(p);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat charFormat = fragment.charFormat();
            if (charFormat.isImageFormat()) {
                // One replacement character per picture.
                for (QChar c : fragment.text())
                    if (c == QChar::ObjectReplacementCharacter)
                        addImage(p, charFormat.toImageFormat());
                // Picture fragments add no text run of their own.
                continue;
            }
            docx::Run run;
            run.text = fragment.text();
            run.format = runFormat(charFormat, fragment.charFormatIndex());
            if (charFormat.isAnchor()) {
                const QString href = charFormat.anchorHref();
                // Links within the document have no bookmark to go to here.
                if (!href.isEmpty() && !href.startsWith(u'#'))
                    run.linkRel = m_writer.hyperlinkRel(href);
            }
            // Adjacent text fragments with equal format and link are joined into one run.
            if (!p.runs.empty()) {
                docx::Run &last = p.runs.back();
                if (last.kind == docx::Run::Kind::Text && last.format == run.format && last.linkRel == run.linkRel) {
                    last.text += run.text;
                    continue;
                }
            }
            p.runs.push_back(std::move(run));
        }
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            addPageBreak(p);
        return p;
    }

    void addPageBreak(docx::Paragraph &p)
    {
        docx::Run run;
        run.kind = docx::Run::Kind::PageBreak;
        p.runs.push_back(std::move(run));
        ++pageBreaks;
    }

    docx::RunFormat runFormat(const QTextCharFormat &format, int index)
    {
        // Cached by format index, which identifies a format only within this reader's document.
        if (const auto it = m_formats.constFind(index); it != m_formats.cend())
            return *it;
        // Resolving against the document's default font fills properties the fragment leaves
        // unset.
        const QFont font = format.font().resolve(m_doc.defaultFont());
        docx::RunFormat f;
        f.font = font.family();
        // A font sized in pixels is converted at 0.75 pt per pixel: 16 px gives 12 pt.
        f.size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
        f.bold = font.bold();
        f.italic = font.italic();
        if (format.hasProperty(QTextFormat::TextUnderlineStyle)) {
            const auto style = format.underlineStyle();
            // An explicit underline style takes precedence over the font flag; spell-check
            // underlines are not exported.
            f.underline = style != QTextCharFormat::NoUnderline && style != QTextCharFormat::SpellCheckUnderline;
        } else {
            f.underline = font.underline();
        }
        f.strike = font.strikeOut();
        f.color = brushColor(format.foreground());
        f.background = brushColor(format.background());
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            f.vertical = docx::VerticalAlign::Super;
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            f.vertical = docx::VerticalAlign::Sub;
        m_formats.insert(index, f);
        return f;
    }

    void addImage(docx::Paragraph &p, const QTextImageFormat &format)
    {
        const QString name = format.name();
        QVariant resource = m_doc.resource(QTextDocument::ImageResource, QUrl(name));
        QString rel;
        QSize pixels;
        // Pixmaps are converted so both kinds take the QImage path.
        if (resource.typeId() == QMetaType::QPixmap)
            resource = resource.value<QPixmap>().toImage();
        if (resource.typeId() == QMetaType::QImage) {
            const QImage image = resource.value<QImage>();
            if (image.isNull())
                return;
            // The same image met again reuses its relationship, so it is encoded as PNG and stored
            // once.
            if (const auto it = m_imagesByKey.constFind(image.cacheKey()); it != m_imagesByKey.cend()) {
                rel = *it;
            } else {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                image.save(&buffer, "PNG");
                rel = m_writer.imageRel(png);
                m_imagesByKey.insert(image.cacheKey(), rel);
            }
            // The device-independent size takes the image's device pixel ratio into account.
            pixels = image.deviceIndependentSize().toSize();
        } else {
            QByteArray bytes = resource.toByteArray();
            // With no resource, a base64 data URL in the name supplies the bytes; other data URLs
            // are left out.
            if (bytes.isEmpty() && name.startsWith(u"data:")) {
                const qsizetype comma = name.indexOf(u',');
                if (comma > 0 && name.left(comma).endsWith(u";base64"))
                    bytes = QByteArray::fromBase64(name.mid(comma + 1).toLatin1());
            }
            if (bytes.isEmpty()) {
                qCDebug(lcExport) << "picture without data left out:" << name.left(80);
                return;
            }
            QBuffer buffer(&bytes);
            // The size is read through QImageReader; an unreadable size leaves pixels empty and
            // the picture is left out below.
            pixels = QImageReader(&buffer).size();
            rel = m_writer.imageRel(bytes);
        }
        if (rel.isEmpty() || pixels.isEmpty())
            return;

        double width = format.width();
        double height = format.height();
        // Missing dimensions keep the aspect ratio: for a 200×100 picture with only a height of 50
        // set, the width becomes 100.
        if (width <= 0 && height <= 0) {
            width = pixels.width();
            height = pixels.height();
        } else if (width <= 0) {
            width = height * pixels.width() / pixels.height();
        } else if (height <= 0) {
            height = width * pixels.height() / pixels.width();
        }
        qint64 cx = std::llround(width * EmuPerPixel);
        qint64 cy = std::llround(height * EmuPerPixel);
        // A picture wider than the page is shrunk to the text width.
        const qint64 maxWidth = qint64(DocxWriter::TextWidthTwips) * EmuPerTwip;
        if (cx > maxWidth) {
            // Height is scaled by the same factor: a picture twice the text width keeps half its
            // height.
            cy = cy * maxWidth / cx;
            cx = maxWidth;
        }
        docx::Run run;
        run.kind = docx::Run::Kind::Image;
        run.imageRel = rel;
        // Each dimension is at least 1 EMU.
        run.widthEmu = qMax<qint64>(cx, 1);
        run.heightEmu = qMax<qint64>(cy, 1);
        run.drawingId = m_writer.nextDrawingId();
        p.runs.push_back(std::move(run));
    }

    const QTextDocument &m_doc;
    DocxWriter &m_writer;
    // Numbering ids by list, so every item of one list gets the same id.
    QHash<QTextList *, int> m_lists;
    QHash<int, docx::RunFormat> m_formats;
    // Only pictures that came as QImage or QPixmap are looked up here.
    QHash<qint64, QString> m_imagesByKey;
};

} // namespace

// m_pending starts with one empty open paragraph in the default font, which keeps it from ever
// being empty.
WordSelection::WordSelection(DocxWriter &writer) : m_writer(writer)
{
    docx::Paragraph first;
    first.mark = currentFormat();
    m_pending.push_back(std::move(first));
}

// The selection font carries no background or vertical alignment; an invalid colour stays
// automatic.
docx::RunFormat WordSelection::currentFormat() const
{
    docx::RunFormat f;
    f.font = m_font.name;
    f.size = m_font.size;
    f.bold = m_font.bold;
    f.italic = m_font.italic;
    f.underline = m_font.underline;
    f.strike = m_font.strikeOut;
    f.color = m_font.color;
    return f;
}

void WordSelection::InsertAfter(const QString &text)
{
    // With nothing selected, the selection starts after the open paragraph's last run; later calls
    // extend it until Collapse.
    if (!m_selection.active)
        m_selection = {true, m_pending.size() - 1, m_pending.back().runs.size()};
    QString segment;
    // Gathered text is appended before each break, so every segment lands in the paragraph it
    // belongs to.
    const auto flush = [&] {
        if (!segment.isEmpty())
            appendText(segment);
        segment.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            // "\r\n" counts as one break, and a lone '\r' as one too.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            flush();
            startParagraph();
        } else if (c == u'\f') {
            flush();
            pageBreak();
        } else {
            segment += c;
        }
    }
    flush();
}

void WordSelection::appendText(const QString &text)
{
    docx::Paragraph &open = m_pending.back();
    // In the paragraph where the selection starts, only runs from its start run on are selected; a
    // later open paragraph began inside the selection, so all its runs are.
    const std::size_t selectedFrom = m_pending.size() - 1 == m_selection.paragraph ? m_selection.run : 0;
    // Selected runs all take the selection's font, so they can be one run.
    if (open.runs.size() > selectedFrom && open.runs.back().kind == docx::Run::Kind::Text) {
        open.runs.back().text += text;
        return;
    }
    docx::Run run;
    run.text = text;
    run.format = currentFormat();
    open.runs.push_back(std::move(run));
}

void WordSelection::startParagraph()
{
    // Like Enter: the new paragraph keeps the alignment; it does not carry
    // on a pasted list.
    docx::Paragraph next;
    next.align = m_pending.back().align;
    next.mark = currentFormat();
    m_pending.push_back(std::move(next));
}

// The break run ends the open paragraph and the text after it goes into a new one; each break is
// counted for pageCount().
void WordSelection::pageBreak()
{
    docx::Run run;
    run.kind = docx::Run::Kind::PageBreak;
    m_pending.back().runs.push_back(std::move(run));
    ++m_pageBreaks;
    startParagraph();
}

// Takes the vector as a parameter so pendingParagraphs() can format a copy without touching
// m_pending.
void WordSelection::applySelectionFormat(std::vector<docx::Paragraph> &paragraphs) const
{
    if (!m_selection.active)
        return;
    const docx::RunFormat format = currentFormat();
    for (std::size_t i = m_selection.paragraph; i < paragraphs.size(); ++i) {
        docx::Paragraph &p = paragraphs[i];
        const std::size_t from = i == m_selection.paragraph ? m_selection.run : 0;
        // The mark of a paragraph begun within the selection is selected too.
        if (from == 0)
            p.mark = format;
        for (std::size_t r = from; r < p.runs.size(); ++r)
            p.runs[r].format = format;
    }
}

void WordSelection::Collapse()
{
    // The font must be applied before settle writes the paragraphs, as written paragraphs can no
    // longer change.
    applySelectionFormat(m_pending);
    m_selection = {};
    settle();
}

void WordSelection::settle()
{
    // While a selection is active its paragraphs may still be formatted, and its indices point
    // into m_pending, so nothing is written or erased.
    if (m_selection.active || m_pending.size() < 2)
        return;
    for (std::size_t i = 0; i + 1 < m_pending.size(); ++i)
        m_writer.writeParagraph(m_pending[i]);
    m_pending.erase(m_pending.begin(), m_pending.end() - 1);
}

void WordSelection::setAlignment(WordAlignment alignment)
{
    // Converts by underlying value, so both enums must list their alignments in the same order.
    const auto align = docx::Align(int(alignment));
    std::size_t first = m_pending.size() - 1;
    std::size_t last = first;
    if (m_selection.active) {
        const docx::Paragraph &open = m_pending.back();
        const std::size_t openFrom = last == m_selection.paragraph ? m_selection.run : 0;
        // A selection ending in a paragraph break leaves the new paragraph out.
        if (open.runs.size() <= openFrom && last > m_selection.paragraph)
            --last;
        first = m_selection.paragraph;
    }
    for (std::size_t i = first; i <= last; ++i)
        m_pending[i].align = align;
}

void WordSelection::InsertBreak()
{
    // Collapsing first keeps the break out of the selection and lets settle write the paragraph it
    // ends.
    Collapse();
    pageBreak();
    settle();
}

void WordSelection::Paste(const QTextDocument &richText)
{
    // Collapsing first means pasted runs keep their own formats and are never restyled by the
    // selection font.
    Collapse();
    m_mergeNextPasted = true;
    PasteReader reader(richText, m_writer);
    reader.onParagraph = [this](docx::Paragraph &&p) { pasteParagraph(std::move(p)); };
    reader.beforeTable = [this] { beforePastedTable(); };
    // After a table, the next top-level paragraph joins the fresh open paragraph instead of
    // pushing it out.
    reader.afterTable = [this] { m_mergeNextPasted = true; };
    reader.read();
    m_pageBreaks += reader.pageBreaks;
    m_mergeNextPasted = false;
}

void WordSelection::pasteParagraph(docx::Paragraph &&paragraph)
{
    docx::Paragraph &open = m_pending.back();
    // A joining paragraph replaces an empty open one whole, taking its alignment and mark;
    // otherwise only its runs are added and the open paragraph keeps its own properties.
    if (m_mergeNextPasted) {
        m_mergeNextPasted = false;
        if (open.runs.empty()) {
            open = std::move(paragraph);
        } else {
            for (docx::Run &run : paragraph.runs)
                open.runs.push_back(std::move(run));
        }
        return;
    }
    // The pasted paragraph becomes the open one, so the last pasted paragraph stays open for more
    // text.
    m_writer.writeParagraph(open);
    open = std::move(paragraph);
}

void WordSelection::beforePastedTable()
{
    // A table goes after the text of the current paragraph; an empty
    // current paragraph moves below the table.
    docx::Paragraph &open = m_pending.back();
    // The open paragraph is written before the table only if it holds text; the fresh or empty
    // open paragraph stays pending and so ends up after the table.
    if (!open.runs.empty()) {
        m_writer.writeParagraph(open);
        docx::Paragraph next;
        next.mark = currentFormat();
        open = std::move(next);
    }
}

std::vector<docx::Paragraph> WordSelection::pendingParagraphs() const
{
    // Works on a copy, so m_pending and the selection stay as they are.
    std::vector<docx::Paragraph> paragraphs = m_pending;
    applySelectionFormat(paragraphs);
    return paragraphs;
}
