/*
 * Turns the parsed RTF content into QTextDocument content. build() clears the document with undo
 * turned off and lets one Builder walk the items in order, using a single cursor and the
 * m_blockUsed flag: the first paragraph fills the document's existing empty block, later ones
 * insert new blocks. Character formats are made once per style index and cached; list paragraphs
 * continue an open list found by list id and level. A table becomes a QTextTable when keepsAsTable
 * allows it, otherwise one tab-separated line per row; after a real table the cursor moves to the
 * empty block Qt leaves behind it, which the next paragraph fills.
 */
#include "platform/rtf/RtfDocumentBuilder.h"

#include "platform/rtf/RtfFormats.h"

#include <QCryptographicHash>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <map>

namespace {

QTextListFormat::Style listStyle(RtfListKind kind)
{
    switch (kind) {
    case RtfListKind::Circle: return QTextListFormat::ListCircle;
    case RtfListKind::Square: return QTextListFormat::ListSquare;
    case RtfListKind::Decimal: return QTextListFormat::ListDecimal;
    case RtfListKind::LowerAlpha: return QTextListFormat::ListLowerAlpha;
    case RtfListKind::UpperAlpha: return QTextListFormat::ListUpperAlpha;
    case RtfListKind::LowerRoman: return QTextListFormat::ListLowerRoman;
    case RtfListKind::UpperRoman: return QTextListFormat::ListUpperRoman;
    // None and Bullet both end up here as a disc.
    default: return QTextListFormat::ListDisc;
    }
}

bool isNumbered(RtfListKind kind)
{
    // Everything that is not a bullet shape counts as numbered, None included.
    return kind != RtfListKind::Bullet && kind != RtfListKind::Circle && kind != RtfListKind::Square;
}

// RTF names sides of the page; Qt's left and right are the start and end of
// the line, so in a right-to-left paragraph they swap.
Qt::Alignment alignment(RtfAlignment a, RtfDirection direction)
{
    const bool rtl = direction == RtfDirection::RightToLeft;
    switch (a) {
    case RtfAlignment::Center: return Qt::AlignHCenter;
    // For example, a right-aligned right-to-left paragraph becomes Qt::AlignLeft, which is the end
    // of its lines.
    case RtfAlignment::Right: return rtl ? Qt::AlignLeft : Qt::AlignRight;
    case RtfAlignment::Justify: return Qt::AlignJustify;
    default: return rtl ? Qt::AlignRight : Qt::AlignLeft;
    }
}

QTextLength columnWidth(const RtfWidth &width, int fromCellx)
{
    switch (width.unit) {
    case RtfWidth::Auto:
        return QTextLength(QTextLength::VariableLength, 0);
    case RtfWidth::Percent:
        if (width.value > 0)
            return QTextLength(QTextLength::PercentageLength, std::min(width.value, 5000) / 50.0);
        break;
    case RtfWidth::Twips:
        if (width.value > 0)
            return QTextLength(QTextLength::FixedLength, width.value / RtfFormats::TwipsPerPixel);
        break;
    default:
        break;
    }
    // When the preferred width gives nothing usable, the \cellx span is used, and failing that the
    // column sizes to its content.
    if (fromCellx > 0)
        return QTextLength(QTextLength::FixedLength, fromCellx / RtfFormats::TwipsPerPixel);
    return QTextLength(QTextLength::VariableLength, 0);
}

double px(int twips)
{
    return twips / RtfFormats::TwipsPerPixel;
}

class Builder
{
public:
    Builder(const RtfContent &content, QTextDocument *document)
        : m_content(content), m_document(document), m_cursor(document),
          m_formats(content.styles.size()), m_formatReady(content.styles.size(), false)
    {
    }

    void run()
    {
        // One edit block: the layout hears of the change once, not per run.
        m_cursor.beginEditBlock();
        for (const RtfContent::Item &item : m_content.items) {
            if (const auto *paragraph = std::get_if<RtfParagraph>(&item))
                addParagraph(m_cursor, *paragraph, m_blockUsed);
            else
                addTable(std::get<RtfTable>(item));
        }
        m_cursor.endEditBlock();
    }

private:
    const QTextCharFormat &charFormat(int style)
    {
        // A style index outside the table falls back to the plain style 0.
        const size_t i = size_t(style) < m_formats.size() ? size_t(style) : 0;
        // Formats are made on first use; a separate ready flag is needed because an empty format
        // is also a valid cached value.
        if (m_formatReady[i])
            return m_formats[i];
        const RtfCharStyle &s = m_content.styles[i];
        QTextCharFormat f;
        if (s.font >= 0 && size_t(s.font) < m_content.fonts.size()) {
            const RtfFont &font = m_content.fonts[size_t(s.font)];
            if (!font.family.isEmpty()) {
                f.setFontFamilies({font.family});
                // Keeps the family name exactly as the file gave it, alongside the font families
                // Qt uses.
                f.setProperty(RtfFormats::FamilyKeyProperty, font.family);
            }
            f.setProperty(RtfFormats::CharsetProperty, font.charset);
        }
        if (s.halfPoints > 0)
            f.setFontPointSize(s.halfPoints / 2.0);
        if (s.bold)
            f.setFontWeight(QFont::Bold);
        if (s.italic)
            f.setFontItalic(true);
        if (s.underline)
            f.setFontUnderline(true);
        if (s.strike)
            f.setFontStrikeOut(true);
        if (s.foreground >= 0)
            f.setForeground(m_content.colors[size_t(s.foreground)]);
        if (s.background >= 0)
            f.setBackground(m_content.colors[size_t(s.background)]);
        if (s.vertical == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (s.vertical == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        // Runs with a link become anchors pointing at that link's text.
        if (s.link >= 0 && s.link < m_content.links.size()) {
            f.setAnchor(true);
            f.setAnchorHref(m_content.links[s.link]);
        }
        m_formats[i] = f;
        m_formatReady[i] = true;
        // Returns a reference into m_formats, whose size is fixed in the constructor, so the
        // reference stays valid while the Builder lives.
        return m_formats[i];
    }

    QTextBlockFormat blockFormat(const RtfParaStyle &p)
    {
        QTextBlockFormat f;
        f.setAlignment(alignment(p.alignment, p.direction));
        if (p.direction == RtfDirection::RightToLeft)
            f.setLayoutDirection(Qt::RightToLeft);
        else if (p.direction == RtfDirection::LeftToRight)
            f.setLayoutDirection(Qt::LeftToRight);
        int left = p.leftIndent;
        int first = p.firstIndent;
        if (p.listKind != RtfListKind::None) {
            // The list supplies the indent of its level and the marker sits
            // in the hanging indent, so only the rest is the block's own.
            left = std::max(0, left - p.listLevel * RtfFormats::ListIndentTwips);
            first = 0;
        }
        left = std::max(0, left);
        // A negative first-line indent may hang no further left than the left margin: left 200 and
        // first -500 give first -200.
        first = std::max(first, -left);
        // Zero values are left unset, so a plain paragraph keeps an empty block format.
        if (left)
            f.setLeftMargin(px(left));
        if (p.rightIndent > 0)
            f.setRightMargin(px(p.rightIndent));
        if (first)
            f.setTextIndent(px(first));
        if (p.spaceBefore)
            f.setTopMargin(px(p.spaceBefore));
        if (p.spaceAfter)
            f.setBottomMargin(px(p.spaceAfter));
        if (p.pageBreakBefore)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        return f;
    }

    void startBlock(QTextCursor &cursor, const RtfParagraph &paragraph, bool &blockUsed)
    {
        const RtfParaStyle &p = paragraph.para;
        QTextBlockFormat bf = blockFormat(p);
        const QTextCharFormat &cf = charFormat(paragraph.markStyle);
        // A block that continues a list is made in it, rather than made and
        // then moved into it, which would mark the list changed twice.
        OpenList *open = nullptr;
        bool newList = false;
        if (p.listKind != RtfListKind::None) {
            // Lists are keyed by list id and level, so each level of one list numbers on its own.
            open = &m_lists[std::make_pair(p.listId, p.listLevel)];
            // A new list starts when none is open for the key, when the kind changes, or when a
            // bullet list has reached MaxBulletListItems; numbered lists never split on count.
            newList = !open->list || open->kind != p.listKind
                || (!isNumbered(p.listKind) && open->items >= RtfDocumentBuilder::MaxBulletListItems);
            if (!newList) {
                // Setting the object index before inserting makes the new block a member of the
                // open list straight away.
                bf.setObjectIndex(open->list->objectIndex());
                ++open->items;
            }
        }
        // When the current block is still unused (the document's first block, a fresh table cell,
        // or the block after a table) it is reused instead of adding an empty one.
        if (blockUsed) {
            cursor.insertBlock(bf, cf);
        } else {
            cursor.setBlockFormat(bf);
            cursor.setBlockCharFormat(cf);
            blockUsed = true;
        }
        if (newList) {
            QTextListFormat lf;
            lf.setStyle(listStyle(p.listKind));
            lf.setIndent(p.listLevel);
            *open = OpenList{cursor.createList(lf), p.listKind, 1};
        }
    }

    void addRuns(QTextCursor &cursor, const RtfParagraph &paragraph)
    {
        for (const RtfRun &run : paragraph.runs) {
            if (run.picture >= 0)
                addPicture(cursor, run);
            else
                cursor.insertText(paragraph.text.mid(run.start, run.length), charFormat(run.style));
        }
    }

    void addParagraph(QTextCursor &cursor, const RtfParagraph &paragraph, bool &blockUsed)
    {
        startBlock(cursor, paragraph, blockUsed);
        addRuns(cursor, paragraph);
    }

    void addPicture(QTextCursor &cursor, const RtfRun &run)
    {
        // A run naming a picture that was not read is dropped.
        if (size_t(run.picture) >= m_content.pictures.size())
            return;
        const RtfPicture &picture = m_content.pictures[size_t(run.picture)];
        const QString name = RtfDocumentBuilder::pictureResourceName(picture.data, picture.format);
        // Identical picture bytes get the same resource name, so they end up under a single
        // resource.
        m_document->addResource(QTextDocument::ImageResource, QUrl(name), picture.data);
        QTextImageFormat f;
        // Merging the run's format keeps attributes such as a link on the image.
        f.merge(charFormat(run.style));
        f.setName(name);
        // The shown size is set only when both dimensions are known.
        if (picture.widthTwips > 0 && picture.heightTwips > 0) {
            f.setWidth(px(picture.widthTwips));
            f.setHeight(px(picture.heightTwips));
        }
        cursor.insertImage(f);
    }

    void addTable(const RtfTable &table)
    {
        if (!RtfDocumentBuilder::keepsAsTable(table)) {
            addTableAsLines(table);
            return;
        }
        int columns = 1;
        // Rows may have different cell counts; the table takes the widest, and shorter rows leave
        // their last cells empty.
        for (const RtfTableRow &row : table.rows)
            columns = std::max(columns, int(row.cells.size()));

        QTextTableFormat tf;
        tf.setBorder(1);
        tf.setCellPadding(2);
        tf.setCellSpacing(0);
        tf.setBorderCollapse(true);
        // Overall width and column widths come from the first row only.
        const RtfTableRow &first = table.rows.front();
        const std::vector<int> &bounds = first.cellRight;
        if (first.width.unit == RtfWidth::Percent && first.width.value > 0)
            tf.setWidth(QTextLength(QTextLength::PercentageLength, std::min(first.width.value, 5000) / 50.0));
        else if (first.width.unit == RtfWidth::Twips && first.width.value > 0)
            tf.setWidth(QTextLength(QTextLength::FixedLength, px(first.width.value)));
        const bool widthsGiven = std::any_of(first.cellWidth.begin(), first.cellWidth.end(),
                                             [](const RtfWidth &w) { return w.unit != RtfWidth::None; });
        // Preferred widths are used only when some are given and there is one per column and per
        // boundary.
        if (widthsGiven && int(bounds.size()) == columns && first.cellWidth.size() == bounds.size()) {
            // Preferred widths say what \cellx cannot: a share of the table
            // or "as wide as the content".
            QList<QTextLength> widths;
            int previous = 0;
            for (int c = 0; c < columns; ++c) {
                widths << columnWidth(first.cellWidth[size_t(c)], bounds[size_t(c)] - previous);
                previous = bounds[size_t(c)];
            }
            tf.setColumnWidthConstraints(widths);
        } else if (int(bounds.size()) == columns) {
            QList<QTextLength> widths;
            int previous = 0;
            for (int right : bounds) {
                if (right <= previous)
                    break;
                widths << QTextLength(QTextLength::FixedLength, px(right - previous));
                previous = right;
            }
            if (widths.size() == columns)
                tf.setColumnWidthConstraints(widths);
        }

        // Qt puts the table after the cursor's block and leaves an empty
        // block after the table, which the next paragraph then fills.
        QTextTable *qtable = m_cursor.insertTable(int(table.rows.size()), columns, tf);
        for (int r = 0; r < int(table.rows.size()); ++r) {
            const RtfTableRow &row = table.rows[size_t(r)];
            for (int c = 0; c < int(row.cells.size()); ++c) {
                QTextCursor cellCursor = qtable->cellAt(r, c).firstCursorPosition();
                // Each cell starts with one empty block, so each cell's first paragraph fills it.
                bool used = false;
                for (const RtfParagraph &paragraph : row.cells[size_t(c)].paragraphs)
                    addParagraph(cellCursor, paragraph, used);
            }
        }
        m_cursor.movePosition(QTextCursor::End);
        // The next paragraph fills the empty block after the table instead of adding another.
        m_blockUsed = false;
    }

    // One line per row, cells separated by tabs, a cell's paragraphs by spaces.
    void addTableAsLines(const RtfTable &table)
    {
        for (const RtfTableRow &row : table.rows) {
            RtfParagraph line;
            if (!row.cells.empty() && !row.cells.front().paragraphs.empty())
                line.markStyle = row.cells.front().paragraphs.front().markStyle;
            // A row with no cells still becomes an empty line.
            startBlock(m_cursor, line, m_blockUsed);
            for (size_t c = 0; c < row.cells.size(); ++c) {
                if (c > 0)
                    m_cursor.insertText(QStringLiteral("\t"));
                const auto &paragraphs = row.cells[c].paragraphs;
                for (size_t p = 0; p < paragraphs.size(); ++p) {
                    if (p > 0)
                        m_cursor.insertText(QStringLiteral(" "));
                    addRuns(m_cursor, paragraphs[p]);
                }
            }
        }
    }

    const RtfContent &m_content;
    QTextDocument *m_document;
    QTextCursor m_cursor;
    bool m_blockUsed = false;
    std::vector<QTextCharFormat> m_formats;
    std::vector<bool> m_formatReady;
    // The list that paragraphs of a list id and level continue.
    struct OpenList
    {
        QTextList *list = nullptr;
        RtfListKind kind = RtfListKind::None;
        int items = 0;
    };
    std::map<std::pair<int, int>, OpenList> m_lists;
};

} // namespace

void RtfDocumentBuilder::build(const RtfContent &content, QTextDocument *document)
{
    // The previous undo setting is saved so it can be put back after loading.
    const bool undo = document->isUndoRedoEnabled();
    // Loading is not an edit the user could undo; building without the undo
    // stack is also several times faster.
    document->setUndoRedoEnabled(false);
    document->clear();
    Builder(content, document).run();
    document->setUndoRedoEnabled(undo);
}

QString RtfDocumentBuilder::pictureResourceName(const QByteArray &data, const QByteArray &format)
{
    const QByteArray hash = QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex();
    // For example "rtfimage:" followed by the 40 hex digits of the SHA-1 and ".png".
    return QStringLiteral("rtfimage:%1.%2").arg(QString::fromLatin1(hash), QString::fromLatin1(format));
}

bool RtfDocumentBuilder::keepsAsTable(const RtfTable &table)
{
    // An empty table is never kept; addTable relies on this when it reads rows.front(), and
    // addTableAsLines then adds nothing.
    if (table.rows.empty())
        return false;
    for (const RtfTableRow &row : table.rows)
        if (int(row.cells.size()) > MaxTableColumns)
            return false;
    return true;
}
