/*
 * Converts a QTextDocument into an RTF byte string. A Writer walks the root frame in document
 * order and appends paragraph properties, character-format changes, escaped text, hyperlink fields
 * and hex-encoded pictures to a body buffer, registering each font and colour it meets. When the
 * walk ends, run builds the header with the font and colour tables, because writing the body can
 * still add entries to them. Character formatting is tracked as a CharState: switchTo writes only
 * what differs from the last state written, and closeLink restores the state saved when a link's
 * groups opened. Font 0 is the document's default font, and colour 0 is the colour table's empty
 * auto entry.
 */
#include "platform/rtf/RtfWriter.h"

#include "platform/rtf/CodePage.h"
#include "platform/rtf/RtfFormats.h"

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

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Characters Windows-1252 has above ASCII, written as \'hh so that even
// readers without \u support show them.
const std::array<char16_t, 128> &ansiUpperHalf()
{
    // Built once, on first use, by decoding the bytes 0x80 to 0xFF through the Ansi code page;
    // entries past the decoded length stay 0.
    static const std::array<char16_t, 128> table = [] {
        std::array<char16_t, 128> t{};
        QByteArray bytes(128, Qt::Uninitialized);
        for (int i = 0; i < 128; ++i)
            bytes[i] = char(0x80 + i);
        const QString decoded = CodePage::decode(CodePage::Ansi, bytes);
        for (int i = 0; i < 128 && i < decoded.size(); ++i)
            t[size_t(i)] = decoded[i].unicode();
        return t;
    }();
    return table;
}

// Returns the Windows-1252 byte for c, or -1 when it has none; for example U+00E9 takes the
// Latin-1 shortcut and returns 0xE9.
int ansiByte(char16_t c)
{
    if (c >= 0xA0 && c <= 0xFF)
        return c;  // Windows-1252 equals Latin-1 there
    if (c < 0x152 || c > 0x2122)
        return -1;  // outside the range of the other Windows-1252 characters
    // Only the first 32 entries (bytes 0x80 to 0x9F) can map from characters at or above U+0100;
    // undecodable bytes (U+FFFD) are left out.
    static const QHash<char16_t, int> upper = [] {
        QHash<char16_t, int> map;
        const auto &t = ansiUpperHalf();
        for (int i = 0; i < 32; ++i)
            if (t[size_t(i)] != 0xFFFD && t[size_t(i)] >= 0x100)
                map.insert(t[size_t(i)], 0x80 + i);
        return map;
    }();
    return upper.value(c, -1);
}

// Rounds to the nearest twip rather than truncating.
int twips(double pixels)
{
    return int(std::lround(pixels * RtfFormats::TwipsPerPixel));
}

const char hexDigits[] = "0123456789abcdef";

// font is an index into the font table; foreground and background index the colour table;
// halfPoints is in \fs units (24 is 12 pt); vertical is 0 for none, 1 for superscript and 2 for
// subscript. The defaults are the state assumed at the start of the body, so fields still at their
// default produce no control word.
struct CharState
{
    int font = 0;
    int halfPoints = 24;
    int foreground = 0;
    int background = 0;
    int vertical = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Right-to-left text (\rtlch) takes its font, size, bold and italic from
    // the associated properties in other readers, so those follow the run.
    bool rtl = false;
    int rtlFont = 0;
    int rtlHalfPoints = 24;
    bool rtlBold = false;
    bool rtlItalic = false;
};

// The sizes Qt gives a heading's text, relative to the document's font.
constexpr double HeadingScale[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};

// The point size the editor shows a run in. Headings pasted as HTML carry a
// size step that Qt applies against the document's font when it lays the
// text out; sizes in pixels are shown at 96 dpi.
double shownPoints(const QTextCharFormat &format, const QFont &resolved, const QFont &documentFont)
{
    // Falls back to the pixel size converted to points, and to 12 pt when the font has neither
    // size.
    auto points = [](const QFont &font) {
        if (font.pointSizeF() > 0)
            return font.pointSizeF();
        if (font.pixelSize() > 0)
            return font.pixelSize() * RtfFormats::TwipsPerPixel / 20.0;  // twips per point
        return 12.0;
    };
    if (format.hasProperty(QTextFormat::FontSizeAdjustment)) {
        // The adjustment is shifted by 2 and clamped into the table's 0 to 6 range; for example
        // adjustment 1 gives step 3, so a 12 pt document font shows the heading at 14.4 pt.
        const int step = std::clamp(format.intProperty(QTextFormat::FontSizeAdjustment) + 2, 0, 6);
        return points(documentFont) * HeadingScale[step];
    }
    return points(resolved);
}

// Collects the output for one document: the constructor seeds font 0, and run walks the document
// once and returns the full RTF.
class Writer
{
public:
    explicit Writer(const QTextDocument *document) : m_document(document)
    {
        m_defaultFont = document->defaultFont();
        // Registering the default font first gives it index 0, which matches \deff0 in the header
        // and the \f0 used for list marker text.
        fontIndex(familyOf(m_defaultFont), 0);
    }

    QByteArray run()
    {
        m_body.reserve(4096);
        writeFrame(m_document->rootFrame(), false);
        // Guarantees that no field group is left open at the end of the body.
        closeLink();

        QByteArray out;
        out.reserve(m_body.size() + 256);
        out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i) {
            // Each entry pairs the family with the charset it was registered under; appendText
            // escapes the family name.
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset"
                + QByteArray::number(m_fonts[i].second) + ' ';
            appendText(out, m_fonts[i].first);
            out += ";}";
        }
        out += '}';
        // The table appears only if some colour was used; the leading ';' is entry 0, the auto
        // colour, so the real colours start at index 1.
        if (!m_colors.isEmpty()) {
            out += "{\\colortbl ;";
            for (const QColor &c : m_colors)
                out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
                    + "\\blue" + QByteArray::number(c.blue()) + ';';
            out += '}';
        }
        out += '\n';
        out += m_body;
        out += "}\n";
        return out;
    }

private:
    static QString familyOf(const QFont &font)
    {
        const QStringList families = font.families();
        return families.isEmpty() ? font.family() : families.first();
    }

    int fontIndex(const QString &family, int charset)
    {
        // The charset is part of the key, so one family used with two charsets gets two entries.
        const QString key = family + u'\x01' + QString::number(charset);
        const auto found = m_fontIndex.constFind(key);
        if (found != m_fontIndex.constEnd())
            return *found;
        m_fonts.append({family, charset});
        m_fontIndex.insert(key, int(m_fonts.size() - 1));
        return int(m_fonts.size() - 1);
    }

    int colorIndex(const QBrush &brush)
    {
        // No brush means the auto colour, so \cf0 or \highlight0 is written.
        if (brush.style() == Qt::NoBrush)
            return 0;
        // rgb() makes the value opaque, so colours that differ only in alpha share one entry.
        const QRgb rgb = brush.color().rgb();
        const auto found = m_colorIndex.constFind(rgb);
        if (found != m_colorIndex.constEnd())
            return *found;
        m_colors.append(QColor(rgb));
        // The index stored is the list size after appending, which is 1-based to match the auto
        // entry in front.
        m_colorIndex.insert(rgb, int(m_colors.size()));
        return int(m_colors.size());
    }

    // Formats repeat across a document; working one out means building a
    // QFont, so each format index is worked out once.
    CharState stateFor(int formatIndex, const QTextCharFormat &format)
    {
        // Cached states always have the right-to-left fields at their defaults; withDirection
        // fills them in for each run.
        const auto found = m_stateCache.constFind(formatIndex);
        if (found != m_stateCache.constEnd())
            return *found;
        const CharState state = stateFor(format);
        m_stateCache.insert(formatIndex, state);
        return state;
    }

    CharState stateFor(const QTextCharFormat &format)
    {
        // Resolving against the document's default font fills in every property the format leaves
        // unset.
        const QFont font = format.font().resolve(m_defaultFont);
        CharState s;
        // The charset comes from the custom property when the format has one, and is 0 otherwise.
        const int charset = format.hasProperty(RtfFormats::CharsetProperty)
            ? format.intProperty(RtfFormats::CharsetProperty) : 0;
        s.font = fontIndex(familyOf(font), charset);
        const double points = shownPoints(format, font, m_defaultFont);
        // Rounds to whole half-points and clamps them to 2 through 3276; for example 10.3 pt gives
        // 20.6, which rounds to 21.
        s.halfPoints = std::clamp(int(std::lround(points * 2)), 2, 3276);
        s.bold = font.bold();
        s.italic = font.italic();
        s.underline = font.underline();
        s.strike = font.strikeOut();
        s.foreground = colorIndex(format.foreground());
        s.background = colorIndex(format.background());
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            s.vertical = 1;
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            s.vertical = 2;
        return s;
    }

    // Emits only what changed since the last run; RTF character formatting
    // carries across paragraphs, so this keeps the output compact.
    void switchTo(const CharState &s)
    {
        // The size before writing tells whether any control word was added, and so whether a
        // delimiting space is needed.
        const qsizetype before = m_body.size();
        auto word = [&](const char *w, int value, bool withValue = true) {
            m_body += w;
            if (withValue)
                m_body += QByteArray::number(value);
        };
        if (s.font != m_state.font) word("\\f", s.font);
        if (s.halfPoints != m_state.halfPoints) word("\\fs", s.halfPoints);
        if (s.bold != m_state.bold) word(s.bold ? "\\b" : "\\b0", 0, false);
        if (s.italic != m_state.italic) word(s.italic ? "\\i" : "\\i0", 0, false);
        if (s.underline != m_state.underline) word(s.underline ? "\\ul" : "\\ulnone", 0, false);
        if (s.strike != m_state.strike) word(s.strike ? "\\strike" : "\\strike0", 0, false);
        if (s.foreground != m_state.foreground) word("\\cf", s.foreground);
        if (s.background != m_state.background) word("\\highlight", s.background);
        if (s.vertical != m_state.vertical)
            word(s.vertical == 1 ? "\\super" : s.vertical == 2 ? "\\sub" : "\\nosupersub", 0, false);
        if (s.rtl != m_state.rtl) word(s.rtl ? "\\rtlch" : "\\ltrch", 0, false);
        if (s.rtlFont != m_state.rtlFont) word("\\af", s.rtlFont);
        if (s.rtlHalfPoints != m_state.rtlHalfPoints) word("\\afs", s.rtlHalfPoints);
        if (s.rtlBold != m_state.rtlBold) word(s.rtlBold ? "\\ab" : "\\ab0", 0, false);
        if (s.rtlItalic != m_state.rtlItalic) word(s.rtlItalic ? "\\ai" : "\\ai0", 0, false);
        // The space ends the last control word so that text after it is not read as part of the
        // word or its number.
        if (m_body.size() != before)
            m_body += ' ';
        // Becomes the baseline for the next call, so each change is written only once.
        m_state = s;
    }

    // The state for a run of text: right-to-left text is marked so, and its
    // associated properties follow its look; other text leaves them alone.
    CharState withDirection(CharState s, bool rtl) const
    {
        s.rtl = rtl;
        if (rtl) {
            s.rtlFont = s.font;
            s.rtlHalfPoints = s.halfPoints;
            s.rtlBold = s.bold;
            s.rtlItalic = s.italic;
        } else {
            // Left-to-right runs keep the associated values already written, so switchTo writes
            // nothing for them.
            s.rtlFont = m_state.rtlFont;
            s.rtlHalfPoints = m_state.rtlHalfPoints;
            s.rtlBold = m_state.rtlBold;
            s.rtlItalic = m_state.rtlItalic;
        }
        return s;
    }

    static void appendText(QByteArray &out, QStringView text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            switch (c) {
            case u'\\': out += "\\\\"; continue;
            case u'{': out += "\\{"; continue;
            case u'}': out += "\\}"; continue;
            case u'\t': out += "\\tab "; continue;
            case QChar::LineSeparator: out += "\\line "; continue;
            case QChar::Nbsp: out += "\\~"; continue;
            case QChar::SoftHyphen: out += "\\-"; continue;
            case 0x2011: out += "\\_"; continue;
            default: break;
            }
            // Printable ASCII is written as it stands; backslash and braces were already escaped
            // above.
            if (c >= 0x20 && c < 0x7F) {
                out += char(c);
            } else if (c < 0x20 || c == QChar::ObjectReplacementCharacter) {
                // Control characters and stray object marks have no text form.
            } else if (const int byte = ansiByte(c); byte >= 0) {
                // Written as \'hh with lowercase hex digits.
                const char escape[4] = {'\\', '\'', hexDigits[byte >> 4], hexDigits[byte & 15]};
                out.append(escape, 4);
            } else {
                char buffer[16] = {'\\', 'u'};
                const auto end = std::to_chars(buffer + 2, buffer + 14, int(qint16(c))).ptr;
                *end = '?';
                out.append(buffer, end + 1 - buffer);
            }
        }
    }

    void writeFrame(const QTextFrame *frame, bool inTable)
    {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            // Each top-level table becomes an RTF table. Other child frames are descended into
            // with the same flag, so their blocks are written as ordinary paragraphs.
            if (const QTextFrame *child = it.currentFrame()) {
                const auto *table = qobject_cast<const QTextTable *>(child);
                if (table && !inTable)
                    writeTable(table);
                else
                    writeFrame(child, inTable);  // nested tables and frames flatten
            } else {
                writeBlock(it.currentBlock(), inTable, false);
            }
        }
    }

    void writeTable(const QTextTable *table)
    {
        // A link left open by the previous block is closed so that the table is not written inside
        // the field.
        closeLink();
        const int rows = table->rows();
        const int columns = table->columns();
        // A table with no rows or columns writes nothing at all.
        if (rows <= 0 || columns <= 0)
            return;
        // The row definition is computed once and repeated before every row, so every row has the
        // same cell boundaries.
        QByteArray rowDef = "\\trowd\\trgaph108" + tableWidths(table->format(), columns);
        for (int r = 0; r < rows; ++r) {
            m_body += rowDef;
            m_body += '\n';
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt returns the spanning cell for positions that a merge covers, so a
                // differing row or column marks a covered position.
                if (cell.row() != r || cell.column() != c) {
                    // The covered part of a merged cell: an empty cell keeps the grid.
                    m_body += "\\pard\\intbl\\cell ";
                    continue;
                }
                QList<QTextBlock> blocks;
                // Every block in the cell, including blocks inside nested frames or tables, is
                // written flat; only the last one ends with \cell, and the others end with \par.
                collectBlocks(cell.begin(), cell.end(), blocks);
                for (qsizetype b = 0; b < blocks.size(); ++b)
                    writeBlock(blocks[b], true, b + 1 == blocks.size());
                // An empty cell still writes \cell, so the number of cells in each row matches the
                // \cellx count.
                if (blocks.isEmpty())
                    m_body += "\\pard\\intbl\\cell ";
            }
            m_body += "\\row\n";
        }
    }

    // The row's widths: preferred widths as the editor has them (a share of
    // the table, fixed, or as wide as the content), and \cellx boundaries
    // for readers that know only those. A table without a width is taken
    // to be 9000 twips wide, the text width of a Letter or A4 page.
    static QByteArray tableWidths(const QTextTableFormat &format, int columns)
    {
        constexpr int PageText = 9000;
        QByteArray row;
        QByteArray cells;
        const QTextLength width = format.width();
        int tableTwips = 0;
        // A fixed width is written in twips with width type 3.
        if (width.type() == QTextLength::FixedLength && width.rawValue() > 0) {
            tableTwips = twips(width.rawValue());
            row += "\\trftsWidth3\\trwWidth" + QByteArray::number(tableTwips);
        } else if (width.type() == QTextLength::PercentageLength && width.rawValue() > 0) {
            // A percentage is capped at 100 and stands for that share of 9000 twips, and \trwWidth
            // is written in fiftieths of a percent; for example 50% gives 4500 twips and
            // \trwWidth2500.
            tableTwips = int(std::lround(PageText * std::min(width.rawValue(), 100.0) / 100));
            row += "\\trftsWidth2\\trwWidth" + QByteArray::number(std::lround(std::min(width.rawValue(), 100.0) * 50));
        }
        const QList<QTextLength> constraints = format.columnWidthConstraints();
        // Column percentages are taken of the table's twips when the table has a width, and of
        // 9000 otherwise.
        const int base = tableTwips > 0 ? tableTwips : PageText;
        std::vector<int> widths(size_t(columns), 0);
        int known = 0;
        int variable = 0;
        for (int c = 0; c < columns; ++c) {
            // Columns beyond the constraint list count as sized by their content.
            const QTextLength l = c < constraints.size() ? constraints[c] : QTextLength();
            if (l.type() == QTextLength::FixedLength && l.rawValue() > 0)
                widths[size_t(c)] = twips(l.rawValue());
            else if (l.type() == QTextLength::PercentageLength && l.rawValue() > 0)
                widths[size_t(c)] = int(std::lround(base * std::min(l.rawValue(), 100.0) / 100));
            else
                ++variable;
            known += widths[size_t(c)];
        }
        // Columns sized by their content share what the others leave.
        const int share = tableTwips > 0 && variable > 0 ? (tableTwips - known) / variable : PageText / columns;
        int right = 0;
        for (int c = 0; c < columns; ++c) {
            const QTextLength l = c < constraints.size() ? constraints[c] : QTextLength();
            int w = widths[size_t(c)];
            // The preferred width type is 2 for a percentage, 3 for twips and 1 for auto.
            if (w > 0 && l.type() == QTextLength::PercentageLength)
                cells += "\\clftsWidth2\\clwWidth" + QByteArray::number(std::lround(std::min(l.rawValue(), 100.0) * 50));
            else if (w > 0)
                cells += "\\clftsWidth3\\clwWidth" + QByteArray::number(w);
            else
                cells += "\\clftsWidth1";
            if (w <= 0)
                w = share;
            // Each boundary lies at least 60 twips right of the previous one, so the \cellx values
            // always increase; three unconstrained columns give 3000, 6000 and 9000.
            right += std::max(w, 60);
            cells += "\\cellx" + QByteArray::number(right);
        }
        // Tells readers that the content-sized columns may be resized to fit.
        if (variable > 0)
            row += "\\trautofit1";
        return row + cells;
    }

    static void collectBlocks(QTextFrame::iterator it, QTextFrame::iterator end, QList<QTextBlock> &blocks)
    {
        for (; it != end; ++it) {
            // Recurses so that blocks of nested frames come out in document order.
            if (const QTextFrame *child = it.currentFrame())
                collectBlocks(child->begin(), child->end(), blocks);
            else
                blocks << it.currentBlock();
        }
    }

    void writeParagraphProperties(const QTextBlock &block, bool inTable)
    {
        const QTextBlockFormat f = block.blockFormat();
        // \pard resets all paragraph properties, so each paragraph restates everything it needs.
        m_body += "\\pard";
        if (inTable)
            m_body += "\\intbl";
        // Only a direction the paragraph was given is written; without one
        // Qt takes it from the text, and so does the reader.
        const bool rtl = f.hasProperty(QTextFormat::LayoutDirection) && f.layoutDirection() == Qt::RightToLeft;
        if (rtl)
            m_body += "\\rtlpar";
        else if (f.hasProperty(QTextFormat::LayoutDirection) && f.layoutDirection() == Qt::LeftToRight)
            m_body += "\\ltrpar";
        Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        // Qt's left and right are the line's start and end unless marked
        // absolute; RTF's are sides of the page.
        if (rtl && !(a & Qt::AlignAbsolute) && (a & (Qt::AlignLeft | Qt::AlignRight)))
            a ^= Qt::AlignLeft | Qt::AlignRight;
        // Left or leading alignment writes nothing, because left is the RTF default.
        if (a & Qt::AlignHCenter)
            m_body += "\\qc";
        else if (a & (Qt::AlignRight | Qt::AlignTrailing))
            m_body += "\\qr";
        else if (a & Qt::AlignJustify)
            m_body += "\\qj";

        // The left indent is the margin in twips plus one ListIndentTwips step per indent level.
        int left = twips(f.leftMargin()) + f.indent() * RtfFormats::ListIndentTwips;
        int first = twips(f.textIndent());
        const QTextList *list = block.textList();
        if (list) {
            // A list item is indented at least one level more, and its first line hangs 360 twips
            // to the left so the marker sits before the text.
            left += std::max(1, list->format().indent()) * RtfFormats::ListIndentTwips;
            first = -360;
        }
        // Zero values are left out, since \pard already reset them to zero.
        if (left) m_body += "\\li" + QByteArray::number(left);
        if (first) m_body += "\\fi" + QByteArray::number(first);
        if (const int ri = twips(f.rightMargin())) m_body += "\\ri" + QByteArray::number(ri);
        if (const int sb = twips(f.topMargin())) m_body += "\\sb" + QByteArray::number(sb);
        if (const int sa = twips(f.bottomMargin())) m_body += "\\sa" + QByteArray::number(sa);
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            m_body += "\\pagebb";
        // The numbering groups end with '}', so no delimiting space is needed after them.
        if (list)
            writeNumbering(block, list);
        else
            m_body += ' ';  // ends the last control word; after a group nothing is needed
    }

    // Legacy numbering: the marker as text for readers that ignore
    // numbering, then the numbering itself.
    void writeNumbering(const QTextBlock &block, const QTextList *list)
    {
        const QTextListFormat::Style style = list->format().style();
        const char *kind = nullptr;
        switch (style) {
        case QTextListFormat::ListDecimal: kind = "\\pndec"; break;
        case QTextListFormat::ListLowerAlpha: kind = "\\pnlcltr"; break;
        case QTextListFormat::ListUpperAlpha: kind = "\\pnucltr"; break;
        case QTextListFormat::ListLowerRoman: kind = "\\pnlcrm"; break;
        case QTextListFormat::ListUpperRoman: kind = "\\pnucrm"; break;
        default: break;
        }
        if (kind) {
            // The marker text that Qt shows for this item, in font 0 and followed by a tab, is
            // what readers that ignore numbering display.
            m_body += "{\\pntext\\f0 ";
            appendText(m_body, list->itemText(block));
            // \pnstart1 starts every list at 1; the item's own number is carried only in the
            // \pntext above.
            m_body += "\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1";
            m_body += kind;
            // The text after each number is a period.
            m_body += "{\\pntxta.}}";
            return;
        }
        int font;
        const char *marker;
        // Circle bullets use "o" in Courier New, square bullets byte a7 in Wingdings, and every
        // other style byte b7 in Symbol.
        if (style == QTextListFormat::ListCircle) {
            font = fontIndex(QStringLiteral("Courier New"), 0);
            marker = "o";
        } else if (style == QTextListFormat::ListSquare) {
            font = fontIndex(QStringLiteral("Wingdings"), 2);
            marker = "\\'a7";
        } else {
            font = fontIndex(QStringLiteral("Symbol"), 2);
            marker = "\\'b7";
        }
        const QByteArray f = QByteArray::number(font);
        m_body += "{\\pntext\\f" + f + ' ' + marker + "\\tab}{\\*\\pn\\pnlvlblt\\pnf" + f
            + "\\pnindent0{\\pntxtb" + (marker[0] == 'o' ? QByteArray(" o") : QByteArray(marker)) + "}}";
    }

    void writeBlock(const QTextBlock &block, bool inTable, bool lastInCell)
    {
        // Links are closed at each paragraph start, so a link never spans paragraphs; a link that
        // continues is reopened for the new paragraph.
        closeLink();
        writeParagraphProperties(block, inTable);
        bool empty = true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            empty = false;
            const QTextCharFormat format = fragment.charFormat();
            const QString href = format.isAnchor() ? format.anchorHref() : QString();
            // A change of target closes the current field and opens a new one only when the new
            // fragment is itself a link.
            if (href != m_openLink) {
                closeLink();
                if (!href.isEmpty())
                    openLink(href);
            }
            if (format.isImageFormat()) {
                switchTo(stateFor(fragment.charFormatIndex(), format));
                const QString text = fragment.text();
                // Each character of an image fragment is one object mark, so one picture is
                // written for each.
                for (qsizetype i = 0; i < text.size(); ++i)
                    writePicture(format.toImageFormat());
                continue;
            }
            const QString text = fragment.text();
            // QString::isRightToLeft judges the run by its text, so the run is marked
            // right-to-left only when the text reads that way.
            switchTo(withDirection(stateFor(fragment.charFormatIndex(), format), text.isRightToLeft()));
            appendText(m_body, text);
        }
        closeLink();
        if (empty)  // an empty line keeps its height
            switchTo(withDirection(stateFor(block.charFormat()), m_state.rtl));
        // The last block of a table cell ends the cell instead of the paragraph.
        m_body += lastInCell ? "\\cell " : "\\par\n";
    }

    void openLink(const QString &href)
    {
        // Formatting written inside the field's groups ends when they close, so the state is saved
        // here for closeLink to restore.
        m_savedState = m_state;
        m_body += "{\\field{\\*\\fldinst{HYPERLINK ";
        QString target = href;
        // A target starting with '#' is written with the \l switch and without the '#'.
        if (target.startsWith(u'#')) {
            m_body += "\\\\l ";
            target.remove(0, 1);
        }
        // Field syntax doubles backslashes inside quotes; RTF doubles them again.
        target.replace(u'\\', QLatin1String("\\\\"));
        // A quote would end the quoted argument, so it is percent-encoded.
        target.replace(u'"', QLatin1String("%22"));
        m_body += '"';
        appendText(m_body, target);
        // The result group is left open for the link text; closeLink's "}}}" closes the inner
        // group, \fldrslt and \field.
        m_body += "\"}}{\\fldrslt{";
        m_openLink = href;
    }

    void closeLink()
    {
        if (m_openLink.isEmpty())
            return;
        m_body += "}}}";
        m_state = m_savedState;  // formatting inside the field's groups ends with them
        m_openLink.clear();
    }

    void writePicture(const QTextImageFormat &format)
    {
        // The image is looked up as a document resource by the format's name.
        const QVariant resource = m_document->resource(QTextDocument::ImageResource, QUrl(format.name()));
        QByteArray data;
        const char *blip = "\\pngblip";
        QSize size;
        // PNG and JPEG bytes are passed through unchanged, with the size read from their header;
        // any other format is decoded and re-encoded as PNG.
        if (resource.userType() == QMetaType::QByteArray) {
            data = resource.toByteArray();
            QBuffer buffer(&data);
            QImageReader reader(&buffer);
            const QByteArray kind = reader.format();
            size = reader.size();
            if (kind == "jpeg" || kind == "jpg")
                blip = "\\jpegblip";
            else if (kind != "png")
                data.clear();  // re-encoded below as PNG
            if (data.isEmpty()) {
                QImage image = QImage::fromData(resource.toByteArray());
                // encodePng replaces the size with the decoded image's size; if decoding fails,
                // data stays empty and the picture is skipped below.
                data = encodePng(image, size);
            }
        } else if (resource.userType() == QMetaType::QImage) {
            data = encodePng(resource.value<QImage>(), size);
        } else if (resource.userType() == QMetaType::QPixmap) {
            data = encodePng(resource.value<QPixmap>().toImage(), size);
        }
        // A picture without data or a valid size writes nothing.
        if (data.isEmpty() || !size.isValid())
            return;
        // The goal size is the width and height set on the format, in pixels, falling back to the
        // image's own size; \picw and \pich are always the image's pixel size.
        const double w = format.width() > 0 ? format.width() : size.width();
        const double h = format.height() > 0 ? format.height() : size.height();
        m_body += "{\\pict";
        m_body += blip;
        m_body += "\\picw" + QByteArray::number(size.width()) + "\\pich" + QByteArray::number(size.height())
            + "\\picwgoal" + QByteArray::number(twips(w)) + "\\pichgoal" + QByteArray::number(twips(h)) + '\n';
        const qsizetype start = m_body.size();
        // Space is reserved for two hex digits per byte plus a newline after every 64 bytes; for
        // example 100 bytes reserve 201 characters.
        m_body.resize(start + data.size() * 2 + data.size() / 64);
        char *out = m_body.data() + start;
        for (qsizetype i = 0; i < data.size(); ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            *out++ = hexDigits[b >> 4];
            *out++ = hexDigits[b & 15];
            if (i % 64 == 63)
                *out++ = '\n';
        }
        // Shrinks the buffer to exactly what the loop wrote.
        m_body.resize(out - m_body.data());
        m_body += "}";
    }

    static QByteArray encodePng(const QImage &image, QSize &size)
    {
        // A null image gives empty data and leaves size unchanged.
        if (image.isNull())
            return {};
        size = image.size();
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return data;
    }

    const QTextDocument *m_document;
    QFont m_defaultFont;
    QByteArray m_body;
    // Each pair is a family and its charset; its position in the list is the font number.
    QList<std::pair<QString, int>> m_fonts;
    // Maps the family-and-charset key to the font number.
    QHash<QString, int> m_fontIndex;
    QList<QColor> m_colors;
    // Maps an opaque RGB value to its 1-based colour number.
    QHash<QRgb, int> m_colorIndex;
    // Keyed by the document's character format index.
    QHash<int, CharState> m_stateCache;
    // The character state last written to the body.
    CharState m_state;
    // The state when the open link began, restored by closeLink.
    CharState m_savedState;
    // The target of the open field; empty when no link is open.
    QString m_openLink;
};

} // namespace

QByteArray RtfWriter::write(const QTextDocument *document)
{
    // A new Writer for each call, so no fonts, colours or state carry over between documents.
    return Writer(document).run();
}
