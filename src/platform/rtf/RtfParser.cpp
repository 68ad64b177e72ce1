/*
 * Turns RTF bytes into an RtfContent in one pass over the input, with a stack of Group states, one
 * per open brace; each group records where its text goes, its character style and its paragraph
 * state. Control words switch destinations or change the top group's state. Text bytes are
 * buffered and decoded together with the current font's code page, then added to the paragraph or
 * to a font name, level marker, numbering prefix or field instruction. Closing a group that
 * started a destination finishes that destination's item: a font name, picture, link or list
 * override. Paragraphs gather into cells, rows and tables until a paragraph outside a table closes
 * the table; styles, fonts, colours, links and pictures are stored once in the content's vectors
 * and referred to by index.
 */
#include "platform/rtf/RtfParser.h"

#include "platform/rtf/CodePage.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

// Where the text of a group goes.
enum class Dest : std::uint8_t {
    Body,              // the document's text
    Skip,              // nothing of it is kept
    // Text is the font name, which ends at ';'.
    FontTable,
    // Only ';' matters here: each one ends one colour entry.
    ColorTable,
    // Text is ignored; \list, \listlevel, \listid and \levelnfc fill m_lists instead.
    ListTable,
    LevelText,         // the marker text of one list level
    ListOverrideTable,
    // Collected into m_fieldInstruction, at most 4096 characters, and parsed when its group
    // closes.
    FieldInstruction,
    // Hex digits become the picture's bytes, but only once \pngblip or \jpegblip has set a format.
    Picture,
    Numbering,         // legacy \pn paragraph numbering
    NumberingText,     // its \pntxtb / \pntxta text
};

// Keyword ids; any name not in keywords(), and any word over 32 letters, is Unknown.
enum class Kw {
    Unknown,
    // document
    Rtf, Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Uc, U,
    // destinations
    FontTable, ColorTable, StyleSheet, Info, SkipDest, ListTable, List, ListLevel,
    LevelText, ListOverrideTable, ListOverride, Field, FieldInst, FieldResult, Pict,
    ShpPict, NestTableProps, Pn, PnText, PnTextBefore, PnTextAfter, Upr, Ud,
    // font and colour tables
    F, FCharset, Cpg, Red, Green, Blue,
    // lists
    ListId, LevelNfc, Ls, Ilvl, PnLvlBlt, PnLvlBody, PnLvlCont, PnLvl, PnDec, PnUcLtr,
    PnLcLtr, PnUcRm, PnLcRm,
    // characters
    Plain, B, I, Ul, UlNone, Strike, Fs, Cf, Cb, Highlight, Super, Sub, NoSuperSub, V,
    // paragraphs
    Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, InTbl, PageBb, RtlPar, LtrPar,
    // breaks and special characters
    Par, Line, Tab, Page, Sect, Cell, Row, NestCell, NestRow, TRowD, CellX,
    RowWidthUnit, RowWidth, CellWidthUnit, CellWidth,
    EmDash, EnDash, Bullet, LQuote, RQuote, LDblQuote, RDblQuote, EmSpace, EnSpace,
    Zwj, Zwnj, Bin,
};

const std::unordered_map<std::string_view, Kw> &keywords()
{
    static const std::unordered_map<std::string_view, Kw> table = {
        {"rtf", Kw::Rtf}, {"ansi", Kw::Ansi}, {"mac", Kw::Mac}, {"pc", Kw::Pc},
        {"pca", Kw::Pca}, {"ansicpg", Kw::AnsiCpg}, {"deff", Kw::Deff}, {"uc", Kw::Uc},
        {"u", Kw::U},
        {"fonttbl", Kw::FontTable}, {"colortbl", Kw::ColorTable},
        {"stylesheet", Kw::StyleSheet}, {"info", Kw::Info},
        {"listtable", Kw::ListTable}, {"list", Kw::List}, {"listlevel", Kw::ListLevel},
        {"leveltext", Kw::LevelText}, {"listoverridetable", Kw::ListOverrideTable},
        {"listoverride", Kw::ListOverride}, {"field", Kw::Field}, {"fldinst", Kw::FieldInst},
        {"fldrslt", Kw::FieldResult}, {"pict", Kw::Pict}, {"shppict", Kw::ShpPict},
        {"nesttableprops", Kw::NestTableProps},
        {"pn", Kw::Pn}, {"pntext", Kw::PnText}, {"listtext", Kw::PnText},
        {"pntxtb", Kw::PnTextBefore}, {"pntxta", Kw::PnTextAfter}, {"upr", Kw::Upr},
        {"ud", Kw::Ud},
        // Destinations whose content is not part of the body.
        {"header", Kw::SkipDest}, {"headerl", Kw::SkipDest}, {"headerr", Kw::SkipDest},
        {"headerf", Kw::SkipDest}, {"footer", Kw::SkipDest}, {"footerl", Kw::SkipDest},
        {"footerr", Kw::SkipDest}, {"footerf", Kw::SkipDest}, {"footnote", Kw::SkipDest},
        {"annotation", Kw::SkipDest}, {"atnid", Kw::SkipDest}, {"atnauthor", Kw::SkipDest},
        {"atntime", Kw::SkipDest}, {"atnref", Kw::SkipDest}, {"atndate", Kw::SkipDest},
        {"xe", Kw::SkipDest}, {"tc", Kw::SkipDest}, {"txe", Kw::SkipDest},
        {"rxe", Kw::SkipDest}, {"revtbl", Kw::SkipDest}, {"filetbl", Kw::SkipDest},
        {"ftnsep", Kw::SkipDest}, {"ftnsepc", Kw::SkipDest}, {"ftncn", Kw::SkipDest},
        {"aftnsep", Kw::SkipDest}, {"aftnsepc", Kw::SkipDest}, {"aftncn", Kw::SkipDest},
        {"template", Kw::SkipDest}, {"pgdsctbl", Kw::SkipDest}, {"fchars", Kw::SkipDest},
        {"lchars", Kw::SkipDest}, {"nonshppict", Kw::SkipDest}, {"listname", Kw::SkipDest},
        {"levelnumbers", Kw::SkipDest}, {"pnseclvl", Kw::SkipDest}, {"objdata", Kw::SkipDest},
        {"comment", Kw::SkipDest}, {"doccomm", Kw::SkipDest}, {"author", Kw::SkipDest},
        {"operator", Kw::SkipDest}, {"title", Kw::SkipDest}, {"subject", Kw::SkipDest},
        {"keywords", Kw::SkipDest}, {"company", Kw::SkipDest}, {"creatim", Kw::SkipDest},
        {"revtim", Kw::SkipDest}, {"printim", Kw::SkipDest}, {"buptim", Kw::SkipDest},
        {"datafield", Kw::SkipDest}, {"themedata", Kw::SkipDest}, {"latentstyles", Kw::SkipDest},
        {"bkmkstart", Kw::SkipDest}, {"bkmkend", Kw::SkipDest}, {"picprop", Kw::SkipDest},
        {"blipuid", Kw::SkipDest}, {"falt", Kw::SkipDest}, {"panose", Kw::SkipDest},
        {"f", Kw::F}, {"fcharset", Kw::FCharset}, {"cpg", Kw::Cpg}, {"red", Kw::Red},
        {"green", Kw::Green}, {"blue", Kw::Blue},
        {"listid", Kw::ListId}, {"levelnfc", Kw::LevelNfc}, {"levelnfcn", Kw::LevelNfc},
        {"ls", Kw::Ls}, {"ilvl", Kw::Ilvl}, {"pnlvlblt", Kw::PnLvlBlt},
        {"pnlvlbody", Kw::PnLvlBody}, {"pnlvlcont", Kw::PnLvlCont}, {"pnlvl", Kw::PnLvl},
        {"pndec", Kw::PnDec}, {"pnucltr", Kw::PnUcLtr}, {"pnlcltr", Kw::PnLcLtr},
        {"pnucrm", Kw::PnUcRm}, {"pnlcrm", Kw::PnLcRm},
        {"plain", Kw::Plain}, {"b", Kw::B}, {"i", Kw::I}, {"ul", Kw::Ul},
        {"uld", Kw::Ul}, {"uldb", Kw::Ul}, {"ulw", Kw::Ul}, {"ulth", Kw::Ul},
        {"ulwave", Kw::Ul}, {"uldash", Kw::Ul}, {"uldashd", Kw::Ul}, {"uldashdd", Kw::Ul},
        {"ulthd", Kw::Ul}, {"ulthdash", Kw::Ul}, {"ulldash", Kw::Ul}, {"ulhwave", Kw::Ul},
        {"ululdbwave", Kw::Ul}, {"ulnone", Kw::UlNone}, {"strike", Kw::Strike},
        {"striked", Kw::Strike}, {"fs", Kw::Fs}, {"cf", Kw::Cf}, {"cb", Kw::Cb},
        {"chcbpat", Kw::Cb}, {"highlight", Kw::Highlight}, {"super", Kw::Super},
        {"sub", Kw::Sub}, {"nosupersub", Kw::NoSuperSub}, {"v", Kw::V},
        {"pard", Kw::Pard}, {"ql", Kw::Ql}, {"qc", Kw::Qc}, {"qr", Kw::Qr}, {"qj", Kw::Qj},
        {"qd", Kw::Qj}, {"li", Kw::Li}, {"ri", Kw::Ri}, {"fi", Kw::Fi}, {"sb", Kw::Sb},
        {"sa", Kw::Sa}, {"intbl", Kw::InTbl}, {"pagebb", Kw::PageBb},
        {"rtlpar", Kw::RtlPar}, {"ltrpar", Kw::LtrPar},
        {"par", Kw::Par}, {"line", Kw::Line}, {"tab", Kw::Tab}, {"page", Kw::Page},
        {"sect", Kw::Sect}, {"cell", Kw::Cell}, {"row", Kw::Row}, {"nestcell", Kw::NestCell},
        {"nestrow", Kw::NestRow}, {"trowd", Kw::TRowD}, {"cellx", Kw::CellX},
        {"trftsWidth", Kw::RowWidthUnit}, {"trwWidth", Kw::RowWidth},
        {"clftsWidth", Kw::CellWidthUnit}, {"clwWidth", Kw::CellWidth},
        {"emdash", Kw::EmDash}, {"endash", Kw::EnDash}, {"bullet", Kw::Bullet},
        {"lquote", Kw::LQuote}, {"rquote", Kw::RQuote}, {"ldblquote", Kw::LDblQuote},
        {"rdblquote", Kw::RDblQuote}, {"emspace", Kw::EmSpace}, {"enspace", Kw::EnSpace},
        {"zwj", Kw::Zwj}, {"zwnj", Kw::Zwnj}, {"bin", Kw::Bin},
    };
    return table;
}

// Paragraph numbering as the legacy \pn group or the \ls list gives it.
struct Numbering
{
    RtfListKind kind = RtfListKind::None;
    int level = 0;         // 0: take it from the indent
    // The \pntxtb text; for bullets it picks the bullet's look through bulletKind.
    QString textBefore;
};

// A group's paragraph properties; \pard resets all of it, list membership and legacy numbering
// included.
struct ParaState
{
    RtfParaStyle style;
    Numbering pn;
    // The \ls number, 0 when not in a list; resolved through m_overrides to a list definition.
    int ls = 0;
    // Level within the \ls list, clamped to 0..8.
    int ilvl = 0;
};

// One entry per open brace; opening a group copies its parent's entry, so properties set inside a
// group end at its closing brace.
struct Group
{
    Dest dest = Dest::Body;
    bool destOwner = false;   // this group started its destination
    bool ignoreText = false;  // the ANSI half of a \upr pair
    bool hidden = false;      // \v text
    bool nestedTableProps = false;  // row properties of a nested table
    int uc = 1;
    RtfCharStyle chr;         // chr.font holds the file's font number here
    ParaState para;
};

struct ListLevelDef
{
    // Decimal unless \levelnfc says otherwise.
    RtfListKind kind = RtfListKind::Decimal;
    // Marker text from \leveltext without its trailing ';'.
    QString text;
};

struct ListDef
{
    int id = 0;
    std::vector<ListLevelDef> levels;
};

struct FontDef
{
    // Position of the font in m_content.fonts; -1 until that entry is created.
    int index = -1;
    int codePage = 0;        // 0: the document's
};

RtfListKind kindFromNfc(int nfc)
{
    // Any \levelnfc value not listed here shows as decimal numbers; 255 means the level has no
    // marker at all.
    switch (nfc) {
    case 1: return RtfListKind::UpperRoman;
    case 2: return RtfListKind::LowerRoman;
    case 3: return RtfListKind::UpperAlpha;
    case 4: return RtfListKind::LowerAlpha;
    case 23: return RtfListKind::Bullet;
    case 255: return RtfListKind::None;
    default: return RtfListKind::Decimal;
    }
}

// The look of a bullet from its marker character: writers use Symbol,
// Wingdings and Courier private-use or ASCII stand-ins.
RtfListKind bulletKind(const QString &marker)
{
    // The first character that matches decides; a marker matching none, or an empty one, gives a
    // plain Bullet.
    for (QChar c : marker) {
        const char16_t u = c.unicode();
        if (u == 'o' || u == 0x25E6 || u == 0x25CB || u == 0xF06F)
            return RtfListKind::Circle;
        if (u == 0xF0A7 || u == 0xA7 || u == 0x25AA || u == 0x25A0 || u == 0xF06E)
            return RtfListKind::Square;
    }
    return RtfListKind::Bullet;
}

int clampInt(qint64 value, int low, int high)
{
    // For example clampInt(-5, 0, 255) is 0 and clampInt(40000, 0, 31680) is 31680.
    return int(std::clamp<qint64>(value, low, high));
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 for anything that is not a hex digit; callers use it both to check escapes and to skip
    // whitespace inside picture data.
    return -1;
}

bool isLetter(char c)
{
    // ASCII letters only: a control word's name ends at the first other byte, so a digit or '-'
    // starts its parameter.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr int MaxTwips = 31680;  // 22 inches, the widest page Word accepts

// Equal styles share one entry, found by hash, so a body with many
// distinct runs still reads in linear time.
struct CharStyleHash
{
    size_t operator()(const RtfCharStyle &s) const noexcept
    {
        size_t h = size_t(s.font) * 0x9E3779B1u;
        for (int v : {s.halfPoints, s.foreground, s.background, s.link})
            h = (h ^ size_t(v)) * 0x100000001B3ull;
        // vertical takes bits 0 and 1 (values 0, 1 or 2), so the other flags start at bit 2.
        const int flags = s.vertical | s.bold << 2 | s.italic << 3 | s.underline << 4 | s.strike << 5;
        return h ^ size_t(flags);
    }
};

// Used once: run reads the input from m_pos onward, and state is only set up at construction.
class Parser
{
public:
    explicit Parser(QByteArrayView data) : m_data(data)
    {
        // Avoids reallocation at common depths; a reference from top() still becomes invalid when
        // push_back has to reallocate.
        m_stack.reserve(64);
        // The bottom group is the document's default state; closeGroup never pops it.
        m_stack.push_back(Group{});
    }

    RtfContent run();

private:
    Group &top() { return m_stack.back(); }

    void openGroup();
    void closeGroup();
    void controlWord(std::string_view word, bool hasParam, int param);
    void controlSymbol(char c);
    void textBytes(const char *bytes, qsizetype count);
    void setDest(Dest dest);

    void flushText();
    void appendText(const QString &text);
    void appendChar(char16_t c);
    int codePageForText() const;
    int styleIndex(const RtfCharStyle &chr);

    void endParagraph(bool endsCell);
    void endRow();
    void closeTable();
    RtfParaStyle resolvedParaStyle(const ParaState &para);

    void finishFontName();
    void finishColor();
    void finishFieldInstruction(Group &field);
    void finishPicture();
    void finishLevelText();

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    std::vector<Group> m_stack;
    int m_overflowDepth = 0;    // groups past MaxDepth, not kept on the stack
    bool m_starred = false;     // the last symbol was \*
    int m_ucSkip = 0;           // fallback bytes after \u still to skip

    RtfContent m_content;
    int m_docCodePage = CodePage::Ansi;
    int m_defaultFont = -1;
    std::unordered_map<int, FontDef> m_fonts;
    // Maps a resolved style to its index in m_content.styles; seeded with the default style under
    // index 0, the index used once MaxStyles is reached.
    std::unordered_map<RtfCharStyle, int, CharStyleHash> m_styleIndex{{RtfCharStyle{}, 0}};
    // The last raw style asked for and its index; the cache is cleared whenever fonts, colours or
    // the default font change, because those change how a raw style resolves.
    int m_lastStyle = 0;
    RtfCharStyle m_lastRawStyle;
    bool m_lastStyleValid = false;

    // Text bytes waiting to be decoded in one piece, so double-byte
    // characters split over \'hh escapes decode correctly.
    QByteArray m_pendingBytes;

    // Font table
    int m_currentFont = -1;
    QByteArray m_fontName;
    // Set once the name reached ';' or was finished, so later text in the entry is ignored.
    bool m_fontNameDone = false;

    // Colour table
    int m_red = 0, m_green = 0, m_blue = 0;
    // False for an entry without \red, \green or \blue; such an entry becomes an invalid QColor,
    // and styles that use it fall back to no colour.
    bool m_hasColor = false;

    // List tables
    std::vector<ListDef> m_lists;
    std::unordered_map<int, int> m_overrides;  // \ls number → \listid
    // The override being read; written to m_overrides when its group closes.
    int m_overrideListId = 0;
    int m_overrideLs = 0;
    // Marker text of the level being read, at most 64 characters.
    QString m_levelText;

    // Legacy numbering being read
    Numbering m_pn;

    // Fields
    QString m_fieldInstruction;

    // Pictures
    RtfPicture m_picture;
    // Set only by \pngblip or \jpegblip; pictures in other formats collect no bytes and are
    // dropped.
    bool m_pictureKept = false;
    // A pending high hex digit, or -1; the two digits of a byte may arrive in separate text runs.
    int m_pictureNibble = -1;
    // \picscalex and \picscaley percentages, 1..1000, applied to the goal size when the picture
    // ends.
    int m_picScaleX = 100, m_picScaleY = 100;
    // Pixels of all pictures kept so far, checked against MaxDocumentPixels.
    qint64 m_picturePixels = 0;

    // The paragraph and table being built
    RtfParagraph m_paragraph;
    // Set by \page; the next paragraph to end gets pageBreakBefore.
    bool m_nextPageBreak = false;
    int m_pnListId = 0;          // list id of the running legacy-numbered list
    // Legacy lists get ids counting down from -1, so they never clash with \ls numbers, which are
    // only used when above 0.
    int m_nextPnListId = -1;
    RtfTable m_table;
    RtfTableRow m_row;
    RtfTableCell m_cell;
    // Right cell edges in twips from the \cellx words of the current row definition; at most 4096
    // are kept.
    std::vector<int> m_cellRight;
    std::vector<RtfWidth> m_cellWidth;
    // Width from \clwWidth and \clftsWidth, attached to the next \cellx and then reset.
    RtfWidth m_nextCellWidth;
    // Row width of the current \trowd, copied into each row as it closes.
    RtfWidth m_rowWidth;
};

RtfContent Parser::run()
{
    const char *data = m_data.data();
    const qsizetype size = m_data.size();
    // Dispatches on each byte: braces open or close groups, a backslash starts a control symbol, a
    // \'hh escape or a control word, line ends are dropped, and anything else is read as one run
    // of text.
    while (m_pos < size) {
        const char c = data[m_pos];
        if (c == '{') {
            // Pending text is decoded with the font of the group it was written in, before the
            // group changes.
            flushText();
            ++m_pos;
            openGroup();
        } else if (c == '}') {
            flushText();
            ++m_pos;
            closeGroup();
        } else if (c == '\\') {
            ++m_pos;
            // A lone backslash at the very end ends the input.
            if (m_pos >= size)
                break;
            if (!isLetter(data[m_pos])) {
                const char symbol = data[m_pos++];
                // \'hh adds one byte to the pending text without flushing it, so a double-byte
                // character split over two escapes decodes as one.
                if (symbol == '\'') {
                    if (m_pos + 1 < size && hexValue(data[m_pos]) >= 0 && hexValue(data[m_pos + 1]) >= 0) {
                        const char byte = char(hexValue(data[m_pos]) * 16 + hexValue(data[m_pos + 1]));
                        m_pos += 2;
                        if (m_ucSkip > 0)
                            --m_ucSkip;
                        else
                            textBytes(&byte, 1);
                    } else {
                        // A malformed escape skips up to two bytes, never past the end.
                        m_pos = std::min(size, m_pos + 2);
                    }
                    continue;
                }
                flushText();
                controlSymbol(symbol);
                continue;
            }
            const qsizetype wordStart = m_pos;
            while (m_pos < size && isLetter(data[m_pos]))
                ++m_pos;
            // Words longer than the format allows cannot be known ones.
            const qsizetype wordLength = m_pos - wordStart;
            // Only the first 32 letters are viewed, and a longer word is replaced by an empty
            // view, which maps to Unknown.
            std::string_view word(data + wordStart, size_t(std::min<qsizetype>(wordLength, 32)));
            if (wordLength > 32)
                word = std::string_view();
            bool negative = false;
            bool hasParam = false;
            qint64 value = 0;
            // '-' counts as a sign only when a digit follows; otherwise it stays in the input and
            // is read as text.
            if (m_pos < size && data[m_pos] == '-'
                && m_pos + 1 < size && data[m_pos + 1] >= '0' && data[m_pos + 1] <= '9') {
                negative = true;
                ++m_pos;
            }
            while (m_pos < size && data[m_pos] >= '0' && data[m_pos] <= '9') {
                hasParam = true;
                // Digits past 0x7FFFFFFF are still consumed but no longer added, so a long number
                // cannot overflow; e.g. \fs99999999999 gives 2147483647 here and is then clamped
                // by its handler.
                if (value < 0x7FFFFFFF)
                    value = value * 10 + (data[m_pos] - '0');
                ++m_pos;
            }
            // One space after a control word delimits it and is not text.
            if (m_pos < size && data[m_pos] == ' ')
                ++m_pos;
            value = std::min<qint64>(value, 0x7FFFFFFF);
            // The range is symmetric, so negating the capped value always fits in an int.
            const int param = int(negative ? -value : value);
            flushText();
            controlWord(word, hasParam, param);
        } else if (c == '\r' || c == '\n') {
            ++m_pos;
        } else {
            // A run of plain text bytes.
            qsizetype end = m_pos;
            while (end < size) {
                const char d = data[end];
                if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n')
                    break;
                ++end;
            }
            qsizetype start = m_pos;
            m_pos = end;
            if (m_ucSkip > 0) {
                const qsizetype skipped = std::min<qsizetype>(m_ucSkip, end - start);
                m_ucSkip -= int(skipped);
                start += skipped;
            }
            if (start < end)
                textBytes(data + start, end - start);
        }
    }
    // Decode what is still pending before the last paragraph is built.
    flushText();

    // A truncated file: whatever was read still counts.
    if (!m_paragraph.text.isEmpty() || m_paragraph.para.inTable)
        endParagraph(false);
    // Adds a table left open at the end, so its rows are not lost.
    closeTable();
    return std::move(m_content);
}

void Parser::openGroup()
{
    m_ucSkip = 0;
    m_starred = false;
    // Groups past MaxDepth are only counted: their content uses the deepest kept state, and
    // closing braces pay off the counter before popping anything.
    if (int(m_stack.size()) > RtfParser::MaxDepth) {
        ++m_overflowDepth;
        return;
    }
    Group copy = top();
    // A child shares its parent's destination but does not own it, so only the group that set the
    // destination finishes it on close.
    copy.destOwner = false;
    m_stack.push_back(copy);
}

void Parser::closeGroup()
{
    m_ucSkip = 0;
    m_starred = false;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    // The outermost state is never removed: stray closing braces are ignored.
    if (m_stack.size() <= 1)
        return;
    // Copied before the pop; the finishing steps below act on the parent, which is then on top.
    const Group closing = m_stack.back();
    m_stack.pop_back();
    if (!closing.destOwner)
        return;
    // For example a field's link is set on the group around \fldinst, so the \fldrslt group that
    // follows copies it and its text carries the link.
    switch (closing.dest) {
    case Dest::FontTable:
        finishFontName();
        break;
    case Dest::FieldInstruction:
        finishFieldInstruction(top());
        break;
    case Dest::Picture:
        finishPicture();
        break;
    case Dest::LevelText:
        finishLevelText();
        break;
    case Dest::Numbering:
        // The \pn group's numbering lands in the enclosing paragraph state.
        top().para.pn = m_pn;
        break;
    case Dest::ListOverrideTable:
        // An override without an \ls number is dropped.
        if (m_overrideLs > 0)
            m_overrides[m_overrideLs] = m_overrideListId;
        m_overrideLs = 0;
        m_overrideListId = 0;
        break;
    default:
        break;
    }
}

void Parser::setDest(Dest dest)
{
    // Owning the destination makes closeGroup run its finishing step when this group closes.
    Group &g = top();
    g.dest = dest;
    g.destOwner = true;
}

void Parser::controlSymbol(char c)
{
    // Taken before anything else, as escaped braces and backslashes are not text inside a skipped
    // destination.
    const bool skipping = top().dest == Dest::Skip;
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    switch (c) {
    case '*':
        m_starred = true;
        break;
    case '\\':
    case '{':
    case '}':
        // Escaped braces and backslashes go through textBytes like any text byte, so they land in
        // the current destination.
        if (!skipping)
            textBytes(&c, 1);
        break;
    case '~':
        appendChar(0x00A0);
        break;
    case '-':
        appendChar(0x00AD);
        break;
    case '_':
        appendChar(0x2011);
        break;
    case '\r':
    case '\n':
        // A backslash before a line end is an old way of writing \par.
        if (!skipping && top().dest == Dest::Body)
            endParagraph(false);
        break;
    case '\t':
        appendChar(u'\t');
        break;
    default:
        break;
    }
}

void Parser::controlWord(std::string_view word, bool hasParam, int param)
{
    // \* applies only to the control word right after it.
    const bool starred = m_starred;
    m_starred = false;
    Group &g = top();

    // Inside a skipped destination only \bin matters: its binary bytes are jumped over so they
    // cannot be read as braces or control words.
    if (g.dest == Dest::Skip) {
        if (word == "bin" && hasParam && param > 0)
            m_pos = std::min(m_data.size(), m_pos + param);
        return;
    }
    if (m_ucSkip > 0) {
        --m_ucSkip;
        if (word == "bin" && hasParam && param > 0)
            m_pos = std::min(m_data.size(), m_pos + param);
        return;
    }

    const auto found = keywords().find(word);
    const Kw kw = found == keywords().end() ? Kw::Unknown : found->second;
    // A toggle without a parameter, or with a nonzero one, turns on: \b and \b1 set bold, \b0
    // clears it.
    const bool on = !hasParam || param != 0;

    // A destination the reader does not know, marked ignorable.
    if (starred) {
        // These destinations are read even when starred; any other starred word, known or not,
        // makes its whole group skipped.
        switch (kw) {
        case Kw::ListTable: case Kw::ListOverrideTable: case Kw::FieldInst: case Kw::Pn:
        case Kw::ShpPict: case Kw::NestTableProps: case Kw::Ud: case Kw::FontTable: case Kw::ColorTable:
        case Kw::Pict: case Kw::PnText: case Kw::PnTextBefore: case Kw::PnTextAfter:
            break;
        default:
            setDest(Dest::Skip);
            return;
        }
    }

    // The picture destination keeps its own few properties.
    if (g.dest == Dest::Picture) {
        // Only PNG and JPEG data are kept; other formats leave m_pictureKept false so their hex is
        // ignored.
        if (word == "pngblip") {
            m_picture.format = "png";
            m_pictureKept = true;
        } else if (word == "jpegblip") {
            m_picture.format = "jpg";
            m_pictureKept = true;
        } else if (word == "picwgoal") {
            m_picture.widthTwips = clampInt(param, 0, 2 * MaxTwips);
        } else if (word == "pichgoal") {
            m_picture.heightTwips = clampInt(param, 0, 2 * MaxTwips);
        } else if (word == "picscalex") {
            m_picScaleX = clampInt(param, 1, 1000);
        } else if (word == "picscaley") {
            m_picScaleY = clampInt(param, 1, 1000);
        } else if (kw == Kw::Bin && hasParam && param > 0) {
            // \bin's length comes straight from the input and is capped at the bytes left.
            const qsizetype count = std::min<qsizetype>(param, m_data.size() - m_pos);
            if (m_pictureKept)
                m_picture.data.append(m_data.data() + m_pos, count);
            m_pos += count;
        }
        return;
    }

    switch (kw) {
    case Kw::Unknown:
    case Kw::Rtf:
        return;

    // Document
    case Kw::Ansi: m_docCodePage = CodePage::Ansi; return;
    // \mac, \pc and \pca fix the document's code page; a positive \ansicpg overrides it.
    case Kw::Mac: m_docCodePage = 10000; return;
    case Kw::Pc: m_docCodePage = 437; return;
    case Kw::Pca: m_docCodePage = 850; return;
    case Kw::AnsiCpg:
        if (hasParam && param > 0)
            m_docCodePage = param;
        return;
    case Kw::Deff:
        // Raw styles without a font resolve through the default font, so the style cache is
        // cleared.
        m_defaultFont = param;
        m_lastStyleValid = false;
        return;
    case Kw::Uc: g.uc = clampInt(param, 0, 255); return;
    case Kw::U: {
        int value = clampInt(param, -32768, 65535);
        if (value < 0)
            value += 65536;
        appendChar(char16_t(value));
        // The next uc characters are the fallback for readers without Unicode and are skipped.
        m_ucSkip = g.uc;
        return;
    }

    // Destinations
    case Kw::FontTable: setDest(Dest::FontTable); return;
    case Kw::ColorTable:
        setDest(Dest::ColorTable);
        // The table's first entry starts with no components set.
        m_hasColor = false;
        m_red = m_green = m_blue = 0;
        return;
    // The rendered marker in \pntext and \listtext is skipped; the list kind from \pn or \ls
    // stands for it.
    case Kw::StyleSheet: case Kw::Info: case Kw::SkipDest: case Kw::PnText:
        setDest(Dest::Skip);
        return;
    case Kw::ListTable: setDest(Dest::ListTable); return;
    case Kw::List:
        // Each \list starts a new definition that later \listid and \listlevel words fill in.
        if (g.dest == Dest::ListTable)
            m_lists.emplace_back();
        return;
    case Kw::ListLevel:
        if (g.dest == Dest::ListTable && !m_lists.empty())
            m_lists.back().levels.emplace_back();
        return;
    case Kw::LevelText:
        // A \leveltext outside the list table belongs to no level, so its group is skipped.
        if (g.dest == Dest::ListTable) {
            setDest(Dest::LevelText);
            m_levelText.clear();
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::ListOverrideTable: setDest(Dest::ListOverrideTable); return;
    case Kw::ListOverride:
        if (g.dest == Dest::ListOverrideTable) {
            g.destOwner = true;  // each override's group closes its entry
            m_overrideLs = 0;
            m_overrideListId = 0;
        }
        return;
    // These read as ordinary groups: the field result's text goes into the body, and a \pict
    // inside \shppict is read as a picture, while \nonshppict is in the skip list.
    case Kw::Field: case Kw::FieldResult: case Kw::ShpPict:
        return;
    case Kw::NestTableProps:
        // Row-definition words inside this group then leave the outer row's cell edges and widths
        // alone.
        g.nestedTableProps = true;
        return;
    case Kw::FieldInst:
        setDest(Dest::FieldInstruction);
        m_fieldInstruction.clear();
        return;
    case Kw::Pict:
        // A picture outside the body, such as inside a font entry or field instruction, is skipped
        // whole.
        if (g.dest != Dest::Body) {
            setDest(Dest::Skip);
            return;
        }
        setDest(Dest::Picture);
        m_picture = RtfPicture{};
        m_pictureKept = false;
        m_pictureNibble = -1;
        m_picScaleX = m_picScaleY = 100;
        return;
    case Kw::Pn:
        setDest(Dest::Numbering);
        // A \pn group with no kind word numbers decimally and, at level 0, takes its level from
        // the indent.
        m_pn = Numbering{};
        m_pn.kind = RtfListKind::Decimal;
        return;
    case Kw::PnTextBefore:
        if (g.dest == Dest::Numbering)
            setDest(Dest::NumberingText);
        else
            setDest(Dest::Skip);
        return;
    case Kw::PnTextAfter:
        // Text after the number is not kept.
        setDest(Dest::Skip);
        return;
    case Kw::Upr: g.ignoreText = true; return;
    case Kw::Ud: g.ignoreText = false; return;

    // Font and colour tables
    case Kw::F:
        // In the font table \fN starts an entry; elsewhere it selects the font for text.
        if (g.dest == Dest::FontTable) {
            // Finishes the previous entry's name in case it had no ';'.
            finishFontName();
            m_lastStyleValid = false;  // styles resolve font numbers through the table
            if (m_fonts.find(param) == m_fonts.end() && m_content.fonts.size() >= size_t(RtfParser::MaxFonts)) {
                // Past the cap a font is not kept; text in it takes the default font.
                m_currentFont = -1;
                m_fontName.clear();
                m_fontNameDone = true;
                g.destOwner = true;
                return;
            }
            // A repeated \fN reuses its entry, so the later name replaces the earlier one.
            FontDef &def = m_fonts[param];
            if (def.index < 0) {
                def.index = int(m_content.fonts.size());
                m_content.fonts.emplace_back();
            }
            m_currentFont = param;
            m_fontName.clear();
            m_fontNameDone = false;
            g.destOwner = true;  // the entry's group ends the entry
        } else {
            g.chr.font = param;
        }
        return;
    case Kw::FCharset:
        if (g.dest == Dest::FontTable && m_currentFont >= 0) {
            FontDef &def = m_fonts[m_currentFont];
            m_content.fonts[size_t(def.index)].charset = clampInt(param, 0, 255);
            // \cpg wins over the charset's code page whichever of the two comes first.
            if (def.codePage == 0)
                def.codePage = CodePage::fromCharset(param);
        }
        return;
    case Kw::Cpg:
        if (g.dest == Dest::FontTable && m_currentFont >= 0 && param > 0)
            m_fonts[m_currentFont].codePage = param;
        return;
    case Kw::Red: m_red = clampInt(param, 0, 255); m_hasColor = true; return;
    case Kw::Green: m_green = clampInt(param, 0, 255); m_hasColor = true; return;
    case Kw::Blue: m_blue = clampInt(param, 0, 255); m_hasColor = true; return;

    // Lists
    case Kw::ListId:
        // \listid names a definition in the list table and the target list in an override.
        if (g.dest == Dest::ListTable && !m_lists.empty())
            m_lists.back().id = param;
        else if (g.dest == Dest::ListOverrideTable)
            m_overrideListId = param;
        return;
    case Kw::LevelNfc:
        if (g.dest == Dest::ListTable && !m_lists.empty() && !m_lists.back().levels.empty())
            m_lists.back().levels.back().kind = kindFromNfc(param);
        return;
    case Kw::Ls:
        if (g.dest == Dest::ListOverrideTable)
            m_overrideLs = param;
        else
            g.para.ls = std::max(0, param);
        return;
    case Kw::Ilvl: g.para.ilvl = clampInt(param, 0, 8); return;
    case Kw::PnLvlBlt:
        if (g.dest == Dest::Numbering)
            m_pn.kind = RtfListKind::Bullet;
        return;
    case Kw::PnLvlBody: return;
    case Kw::PnLvlCont:
        if (g.dest == Dest::Numbering)
            m_pn.kind = RtfListKind::None;
        return;
    case Kw::PnLvl:
        if (g.dest == Dest::Numbering)
            m_pn.level = clampInt(param, 1, 9);
        return;
    case Kw::PnDec: m_pn.kind = RtfListKind::Decimal; return;
    case Kw::PnUcLtr: m_pn.kind = RtfListKind::UpperAlpha; return;
    case Kw::PnLcLtr: m_pn.kind = RtfListKind::LowerAlpha; return;
    case Kw::PnUcRm: m_pn.kind = RtfListKind::UpperRoman; return;
    case Kw::PnLcRm: m_pn.kind = RtfListKind::LowerRoman; return;

    // Characters
    case Kw::Plain: {
        const int keepLink = g.chr.link;
        g.chr = RtfCharStyle{};
        g.chr.link = keepLink;  // a field's link survives formatting resets inside it
        g.hidden = false;
        return;
    }
    case Kw::B: g.chr.bold = on; return;
    case Kw::I: g.chr.italic = on; return;
    case Kw::Ul: g.chr.underline = on; return;
    case Kw::UlNone: g.chr.underline = false; return;
    case Kw::Strike: g.chr.strike = on; return;
    // \fs without a number resets to 24 half-points; e.g. \fs0 becomes 2.
    case Kw::Fs: g.chr.halfPoints = hasParam ? clampInt(param, 2, 3276) : 24; return;
    // Colour 0 means no colour; indices are checked against the colour table only when the style
    // resolves.
    case Kw::Cf: g.chr.foreground = param > 0 ? param : -1; return;
    case Kw::Cb: case Kw::Highlight: g.chr.background = param > 0 ? param : -1; return;
    // vertical: 0 normal, 1 superscript, 2 subscript.
    case Kw::Super: g.chr.vertical = on ? 1 : 0; return;
    case Kw::Sub: g.chr.vertical = on ? 2 : 0; return;
    case Kw::NoSuperSub: g.chr.vertical = 0; return;
    case Kw::V: g.hidden = on; return;

    // Paragraphs
    case Kw::Pard: g.para = ParaState{}; return;
    case Kw::Ql: g.para.style.alignment = RtfAlignment::Left; return;
    case Kw::Qc: g.para.style.alignment = RtfAlignment::Center; return;
    case Kw::Qr: g.para.style.alignment = RtfAlignment::Right; return;
    case Kw::Qj: g.para.style.alignment = RtfAlignment::Justify; return;
    case Kw::Li: g.para.style.leftIndent = clampInt(param, -MaxTwips, MaxTwips); return;
    case Kw::Ri: g.para.style.rightIndent = clampInt(param, -MaxTwips, MaxTwips); return;
    case Kw::Fi: g.para.style.firstIndent = clampInt(param, -MaxTwips, MaxTwips); return;
    case Kw::Sb: g.para.style.spaceBefore = clampInt(param, 0, MaxTwips); return;
    case Kw::Sa: g.para.style.spaceAfter = clampInt(param, 0, MaxTwips); return;
    case Kw::InTbl: g.para.style.inTable = on; return;
    case Kw::RtlPar: g.para.style.direction = RtfDirection::RightToLeft; return;
    case Kw::LtrPar: g.para.style.direction = RtfDirection::LeftToRight; return;
    case Kw::PageBb: g.para.style.pageBreakBefore = on; return;

    // Breaks and special characters
    case Kw::Par:
        if (g.dest == Dest::Body)
            endParagraph(false);
        return;
    // A section break ends the paragraph like \par; section properties are not kept.
    case Kw::Sect:
        if (g.dest == Dest::Body)
            endParagraph(false);
        return;
    case Kw::Page:
        if (g.dest == Dest::Body) {
            endParagraph(false);
            m_nextPageBreak = true;
        }
        return;
    // \line breaks the line inside the paragraph without starting a new one.
    case Kw::Line: appendChar(0x2028); return;
    case Kw::Tab: appendChar(u'\t'); return;
    // \cell ends the paragraph and its cell; the row is ended by \row.
    case Kw::Cell:
        if (g.dest == Dest::Body)
            endParagraph(true);
        return;
    case Kw::Row:
        if (g.dest == Dest::Body)
            endRow();
        return;
    // Nested tables are flattened into their outer cell, one line per row.
    case Kw::NestCell: appendChar(u'\t'); return;
    case Kw::NestRow:
        if (g.dest == Dest::Body)
            endParagraph(false);
        return;
    case Kw::TRowD:
        // \trowd starts a new row definition, dropping the previous row's edges and widths.
        if (!g.nestedTableProps) {
            m_cellRight.clear();
            m_cellWidth.clear();
            m_nextCellWidth = RtfWidth{};
            m_rowWidth = RtfWidth{};
        }
        return;
    case Kw::CellX:
        // Each \cellx stores one cell's right edge with the width read since the last \cellx; past
        // 4096 nothing is stored, but the pending width is still cleared.
        if (!g.nestedTableProps && m_cellRight.size() < 4096) {
            m_cellRight.push_back(clampInt(param, -MaxTwips, 4 * MaxTwips));
            m_cellWidth.push_back(m_nextCellWidth);
        }
        m_nextCellWidth = RtfWidth{};
        return;
    case Kw::RowWidthUnit:
        if (!g.nestedTableProps)
            m_rowWidth.unit = RtfWidth::Unit(clampInt(param, 0, 3));
        return;
    case Kw::RowWidth:
        if (!g.nestedTableProps)
            m_rowWidth.value = clampInt(param, 0, 4 * MaxTwips);
        return;
    case Kw::CellWidthUnit:
        if (!g.nestedTableProps)
            m_nextCellWidth.unit = RtfWidth::Unit(clampInt(param, 0, 3));
        return;
    case Kw::CellWidth:
        if (!g.nestedTableProps)
            m_nextCellWidth.value = clampInt(param, 0, 4 * MaxTwips);
        return;
    case Kw::EmDash: appendChar(0x2014); return;
    case Kw::EnDash: appendChar(0x2013); return;
    case Kw::Bullet: appendChar(0x2022); return;
    case Kw::LQuote: appendChar(0x2018); return;
    case Kw::RQuote: appendChar(0x2019); return;
    case Kw::LDblQuote: appendChar(0x201C); return;
    case Kw::RDblQuote: appendChar(0x201D); return;
    case Kw::EmSpace: appendChar(0x2003); return;
    case Kw::EnSpace: appendChar(0x2002); return;
    case Kw::Zwj: appendChar(0x200D); return;
    case Kw::Zwnj: appendChar(0x200C); return;
    case Kw::Bin:
        // Outside pictures \bin's bytes are jumped over unread.
        if (hasParam && param > 0)
            m_pos = std::min(m_data.size(), m_pos + param);
        return;
    }
}

void Parser::textBytes(const char *bytes, qsizetype count)
{
    Group &g = top();
    switch (g.dest) {
    // Text in these destinations carries no meaning; their control words do the work.
    case Dest::Skip:
    case Dest::ListTable:
    case Dest::ListOverrideTable:
    case Dest::Numbering:
        return;
    case Dest::ColorTable:
        // Each ';' ends one colour entry: e.g. ';\red255;' gives an invalid colour at index 0 and
        // red at index 1.
        for (qsizetype i = 0; i < count; ++i)
            if (bytes[i] == ';')
                finishColor();
        return;
    case Dest::Picture:
        if (!m_pictureKept)
            return;
        for (qsizetype i = 0; i < count; ++i) {
            const int v = hexValue(bytes[i]);
            if (v < 0)
                continue;
            // The first digit of a pair waits; the second completes the byte.
            if (m_pictureNibble < 0) {
                m_pictureNibble = v;
            } else {
                m_picture.data.append(char(m_pictureNibble * 16 + v));
                m_pictureNibble = -1;
            }
        }
        return;
    case Dest::FontTable:
        if (g.ignoreText || m_fontNameDone)
            return;
        for (qsizetype i = 0; i < count; ++i) {
            // ';' ends the name; text after it in the entry is dropped.
            if (bytes[i] == ';') {
                finishFontName();
                m_fontNameDone = true;
                return;
            }
            m_fontName.append(bytes[i]);
        }
        return;
    default:
        // Body, field instruction, level text and numbering text bytes wait in m_pendingBytes and
        // are decoded together.
        if (g.ignoreText || g.hidden)
            return;
        m_pendingBytes.append(bytes, count);
        return;
    }
}

int Parser::codePageForText() const
{
    // Uses the top group's font, or the default font when none is set; a font without its own code
    // page falls back to the document's.
    int font = m_stack.back().chr.font;
    if (font < 0)
        font = m_defaultFont;
    const auto found = m_fonts.find(font);
    if (found != m_fonts.end() && found->second.codePage > 0)
        return found->second.codePage;
    return m_docCodePage;
}

void Parser::flushText()
{
    // Called before anything that could change the font or destination, so each byte is decoded
    // with the code page in force when it was written.
    if (m_pendingBytes.isEmpty())
        return;
    QString text = CodePage::decode(codePageForText(), m_pendingBytes);
    m_pendingBytes.clear();
    appendText(text);
}

void Parser::appendChar(char16_t c)
{
    // Pending bytes are added first so the characters stay in order.
    flushText();
    Group &g = top();
    if (g.ignoreText || g.hidden)
        return;
    // Text written as \u runs character by character; the common case of a
    // plain body character is added without building a string for it.
    const bool plain = (c >= 0x20 && c < 0xFDD0) || c > 0xFDEF || c == u'\t';
    if (g.dest == Dest::Body && plain && c != QChar::ParagraphSeparator) {
        const int style = styleIndex(g.chr);
        // Picture runs are never extended, since each covers exactly one object character.
        if (!m_paragraph.runs.empty() && m_paragraph.runs.back().style == style
            && m_paragraph.runs.back().picture < 0)
            ++m_paragraph.runs.back().length;
        else
            m_paragraph.runs.push_back(RtfRun{int(m_paragraph.text.size()), 1, style, -1});
        m_paragraph.text += QChar(c);
        return;
    }
    appendText(QString(QChar(c)));
}

// Characters that would change the document's structure rather than add
// text: control characters (a raw tab still counts as a tab), the paragraph
// separator, and the noncharacters Qt marks frames with.
QString withoutStructureCharacters(const QString &text)
{
    QString out = text;
    // e.g. 'a', a carriage return and 'b' become 'ab'; after the loop no character here can start
    // a paragraph or frame.
    out.removeIf([](QChar c) { return c.unicode() < 0x20 && c.unicode() != u'\t'; });
    for (QChar &c : out) {
        if (c.unicode() == QChar::ParagraphSeparator)
            c = QChar(QChar::LineSeparator);
        else if (c.unicode() >= 0xFDD0 && c.unicode() <= 0xFDEF)
            c = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

void Parser::appendText(const QString &raw)
{
    const QString text = withoutStructureCharacters(raw);
    if (text.isEmpty())
        return;
    Group &g = top();
    switch (g.dest) {
    case Dest::Body: {
        const int style = styleIndex(g.chr);
        if (!m_paragraph.runs.empty() && m_paragraph.runs.back().style == style
            && m_paragraph.runs.back().picture < 0) {
            m_paragraph.runs.back().length += int(text.size());
        } else {
            m_paragraph.runs.push_back(RtfRun{int(m_paragraph.text.size()), int(text.size()), style, -1});
        }
        m_paragraph.text += text;
        return;
    }
    case Dest::FieldInstruction:
        // Capped so an instruction cannot grow without bound; text past the cap is dropped.
        if (m_fieldInstruction.size() < 4096)
            m_fieldInstruction += text;
        return;
    case Dest::LevelText:
        if (m_levelText.size() < 64)
            m_levelText += text;
        return;
    case Dest::NumberingText:
        if (m_pn.textBefore.size() < 64)
            m_pn.textBefore += text;
        return;
    case Dest::FontTable:
        // \u in a font name: keep the name in UTF-8 until it is finished.
        if (!g.ignoreText && !m_fontNameDone)
            m_fontName += "\x01" + text.toUtf8() + "\x02";
        return;
    default:
        return;
    }
}

int Parser::styleIndex(const RtfCharStyle &chr)
{
    // Runs of text mostly keep the style of the run before.
    if (m_lastStyleValid && chr == m_lastRawStyle)
        return m_lastStyle;
    // Turns a raw style, holding the file's font and colour numbers, into an index in
    // m_content.styles, with the font as its table position and missing or invalid colours as -1.
    m_lastRawStyle = chr;
    m_lastStyleValid = true;
    RtfCharStyle resolved = chr;
    int font = chr.font < 0 ? m_defaultFont : chr.font;
    const auto found = m_fonts.find(font);
    // A font number missing from the table gives -1.
    resolved.font = found != m_fonts.end() ? found->second.index : -1;
    if (resolved.foreground >= int(m_content.colors.size())
        || (resolved.foreground >= 0 && !m_content.colors[size_t(resolved.foreground)].isValid()))
        resolved.foreground = -1;
    if (resolved.background >= int(m_content.colors.size())
        || (resolved.background >= 0 && !m_content.colors[size_t(resolved.background)].isValid()))
        resolved.background = -1;

    std::vector<RtfCharStyle> &styles = m_content.styles;
    // Different raw styles often resolve alike; checking the last index first avoids a hash
    // lookup.
    if (styles[size_t(m_lastStyle)] == resolved)
        return m_lastStyle;
    const auto known = m_styleIndex.find(resolved);
    if (known != m_styleIndex.end()) {
        m_lastStyle = known->second;
        return m_lastStyle;
    }
    // Past the cap a new style's text keeps the plain style: the text stays,
    // only its look is lost.
    if (styles.size() >= size_t(RtfParser::MaxStyles)) {
        m_lastStyle = 0;
        return m_lastStyle;
    }
    styles.push_back(resolved);
    m_lastStyle = int(styles.size() - 1);
    m_styleIndex.emplace(resolved, m_lastStyle);
    return m_lastStyle;
}

RtfParaStyle Parser::resolvedParaStyle(const ParaState &para)
{
    // Adds list kind, level and id from \ls if set, else from legacy \pn; it also keeps m_pnListId
    // running, so it is called once per paragraph, in order.
    RtfParaStyle style = para.style;
    style.listKind = RtfListKind::None;
    style.listLevel = 0;
    style.listId = 0;

    if (para.ls > 0) {
        const auto override = m_overrides.find(para.ls);
        const int listId = override != m_overrides.end() ? override->second : 0;
        const auto def = std::find_if(m_lists.begin(), m_lists.end(),
                                      [&](const ListDef &l) { return l.id == listId; });
        // An \ls that matches no definition or level still shows as a bullet list.
        RtfListKind kind = RtfListKind::Bullet;
        if (def != m_lists.end() && size_t(para.ilvl) < def->levels.size()) {
            const ListLevelDef &level = def->levels[size_t(para.ilvl)];
            // Bullet levels get their look from the marker text.
            kind = level.kind == RtfListKind::Bullet ? bulletKind(level.text) : level.kind;
        }
        // A level of kind None is not a list item, though it still ends a running legacy list.
        if (kind != RtfListKind::None) {
            style.listKind = kind;
            style.listLevel = para.ilvl + 1;
            style.listId = para.ls;
        }
        // A \ls paragraph ends any running legacy list.
        m_pnListId = 0;
        return style;
    }

    if (para.pn.kind != RtfListKind::None) {
        style.listKind = para.pn.kind == RtfListKind::Bullet ? bulletKind(para.pn.textBefore)
                                                             : para.pn.kind;
        // Without \pnlvl the level comes from the indent: e.g. \li1800 gives 1800 / 600 = 3; any
        // indent under 1200 gives level 1, and the most is 9.
        style.listLevel = para.pn.level > 0 ? para.pn.level
                                            : std::clamp(style.leftIndent / 600, 1, 9);
        // Legacy numbering has no list identity: consecutive numbered
        // paragraphs form one list (a level whose kind changes starts anew).
        if (m_pnListId == 0)
            m_pnListId = m_nextPnListId--;
        style.listId = m_pnListId;
        return style;
    }
    // A paragraph without numbering ends the legacy list, so the next numbered paragraph starts a
    // new one.
    m_pnListId = 0;
    return style;
}

void Parser::endParagraph(bool endsCell)
{
    flushText();
    Group &g = top();
    m_paragraph.para = resolvedParaStyle(g.para);
    // \page ends the paragraph before setting m_nextPageBreak, so the break lands on the paragraph
    // after it.
    m_paragraph.para.pageBreakBefore = m_paragraph.para.pageBreakBefore || m_nextPageBreak;
    m_nextPageBreak = false;
    // The paragraph mark takes the character style in force at its end.
    m_paragraph.markStyle = styleIndex(g.chr);
    // \cell makes the paragraph a table paragraph even without \intbl.
    if (endsCell)
        m_paragraph.para.inTable = true;

    if (m_paragraph.para.inTable) {
        m_cell.paragraphs.push_back(std::move(m_paragraph));
        if (endsCell) {
            m_row.cells.push_back(std::move(m_cell));
            m_cell = RtfTableCell{};
        }
    } else {
        // A paragraph outside a table first adds the open table, keeping items in document order.
        closeTable();
        m_content.items.emplace_back(std::move(m_paragraph));
    }
    m_paragraph = RtfParagraph{};
}

void Parser::endRow()
{
    flushText();
    // Text after the last \cell is taken as one more cell.
    if (!m_paragraph.text.isEmpty())
        endParagraph(true);
    if (!m_cell.paragraphs.empty()) {
        m_row.cells.push_back(std::move(m_cell));
        m_cell = RtfTableCell{};
    }
    // A \row with no cells adds no row.
    if (m_row.cells.empty())
        return;
    // Each row takes the cell edges and widths in force at its end; e.g. a \trowd with three
    // \cellx gives every row after it three edges until the next \trowd.
    m_row.cellRight = m_cellRight;
    m_row.cellWidth = m_cellWidth;
    m_row.width = m_rowWidth;
    m_table.rows.push_back(std::move(m_row));
    m_row = RtfTableRow{};
}

void Parser::closeTable()
{
    // Adds any half-built cell and row as endRow does, then the table as one item; with no rows
    // nothing is added.
    if (!m_cell.paragraphs.empty()) {
        m_row.cells.push_back(std::move(m_cell));
        m_cell = RtfTableCell{};
    }
    if (!m_row.cells.empty()) {
        m_row.cellRight = m_cellRight;
        m_row.cellWidth = m_cellWidth;
        m_row.width = m_rowWidth;
        m_table.rows.push_back(std::move(m_row));
        m_row = RtfTableRow{};
    }
    if (!m_table.rows.empty()) {
        m_content.items.emplace_back(std::move(m_table));
        m_table = RtfTable{};
    }
}

void Parser::finishFontName()
{
    // Runs at most once per entry: at ';', at the entry group's close, or at the next \f.
    if (m_currentFont < 0 || m_fontNameDone)
        return;
    const FontDef &def = m_fonts[m_currentFont];
    const int codePage = def.codePage > 0 ? def.codePage : m_docCodePage;
    // Bytes between \x01 and \x02 came from \u and are UTF-8 already.
    QString name;
    qsizetype i = 0;
    // e.g. the bytes 'Ab', \x01, 'x', \x02, 'c' decode 'Ab' and 'c' with the code page and 'x' as
    // UTF-8.
    while (i < m_fontName.size()) {
        const qsizetype open = m_fontName.indexOf('\x01', i);
        const qsizetype plainEnd = open < 0 ? m_fontName.size() : open;
        name += CodePage::decode(codePage, QByteArrayView(m_fontName).sliced(i, plainEnd - i));
        if (open < 0)
            break;
        qsizetype close = m_fontName.indexOf('\x02', open);
        // An unclosed marker takes the rest of the name as UTF-8.
        if (close < 0)
            close = m_fontName.size();
        name += QString::fromUtf8(QByteArrayView(m_fontName).sliced(open + 1, close - open - 1));
        i = close + 1;
    }
    // Control characters, including any stray markers, are removed and outer spaces trimmed.
    name.removeIf([](QChar c) { return c.unicode() < 0x20; });
    m_content.fonts[size_t(def.index)].family = name.trimmed();
    m_fontNameDone = true;
}

void Parser::finishColor()
{
    // Colour indices may now resolve differently, so the style cache is cleared.
    m_lastStyleValid = false;
    // Past 65536 entries colours are not stored, and later indices resolve to no colour.
    if (m_content.colors.size() < 65536)
        m_content.colors.push_back(m_hasColor ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_hasColor = false;
}

// HYPERLINK "target" \l "anchor": the link of the field's result text.
void Parser::finishFieldInstruction(Group &field)
{
    QStringList args;
    QString current;
    bool quoted = false;
    bool inArg = false;
    const QString &text = m_fieldInstruction;
    // Splits into arguments at whitespace outside quotes, with a doubled backslash inside quotes
    // read as one; e.g. HYPERLINK "x y" \l "top" gives HYPERLINK, x y, \l and top.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < text.size() && text[i + 1] == u'\\') {
                current += u'\\';
                ++i;
            } else {
                current += c;
            }
        } else if (c == u'"') {
            quoted = true;
            inArg = true;
        } else if (c.isSpace()) {
            if (inArg)
                args << current;
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg)
        args << current;
    // Only HYPERLINK fields make links; any other field's result stays plain text.
    if (args.isEmpty() || args.first().compare(u"HYPERLINK", Qt::CaseInsensitive) != 0)
        return;

    QString target;
    QString anchor;
    // The first argument that is not a switch is the target and \l gives the anchor: e.g. the
    // example above gives 'x y#top'.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Other two-character switches are taken to have no argument and are passed over.
        if (arg.startsWith(u'\\') && arg.size() == 2) {
            const QChar sw = arg[1].toLower();
            if (sw == u'l' && i + 1 < args.size())
                anchor = args[++i];
            else if ((sw == u'o' || sw == u't') && i + 1 < args.size())
                ++i;  // tooltip and target frame are not kept
        } else if (target.isEmpty()) {
            target = arg;
        }
    }
    if (!anchor.isEmpty())
        target += u'#' + anchor;
    if (target.isEmpty() || m_content.links.size() >= 65536)
        return;
    // The link goes on the group holding the field, so result text read later in that group
    // carries it until the group closes.
    field.chr.link = int(m_content.links.size());
    m_content.links << target;
}

void Parser::finishPicture()
{
    // Only a kept format with data, inside the body, becomes a picture; top() is the parent group
    // here.
    if (!m_pictureKept || m_picture.data.isEmpty() || top().dest != Dest::Body)
        return;
    // Only the header is read here; pictures that cannot be shown, or
    // would take too much memory when they are, are left out.
    QBuffer buffer(&m_picture.data);
    QImageReader reader(&buffer, m_picture.format);
    const QSize size = reader.size();
    const qint64 pixels = qint64(size.width()) * size.height();
    if (!size.isValid() || size.isEmpty() || pixels > RtfParser::MaxPicturePixels
        || m_picturePixels + pixels > RtfParser::MaxDocumentPixels)
        return;
    m_picturePixels += pixels;
    // Scaling applies to the goal size: e.g. \picwgoal1440 with \picscalex50 gives 720 twips.
    m_picture.widthTwips = m_picture.widthTwips * m_picScaleX / 100;
    m_picture.heightTwips = m_picture.heightTwips * m_picScaleY / 100;
    const int index = int(m_content.pictures.size());
    m_content.pictures.push_back(std::move(m_picture));
    m_picture = RtfPicture{};
    const int style = styleIndex(top().chr);
    // A picture is one object replacement character with a run of its own, which text added after
    // it never extends.
    m_paragraph.runs.push_back(RtfRun{int(m_paragraph.text.size()), 1, style, index});
    m_paragraph.text += QChar(QChar::ObjectReplacementCharacter);
}

void Parser::finishLevelText()
{
    // Level text with no list or level to hold it is dropped.
    if (m_lists.empty() || m_lists.back().levels.empty())
        return;
    // The marker's leading length byte, a control character, was dropped
    // with the other control characters when the text was decoded.
    QString text = m_levelText;
    // e.g. a marker read as 'x;' is stored as 'x'.
    if (text.endsWith(u';'))
        text.chop(1);
    m_lists.back().levels.back().text = text;
}

} // namespace

RtfContent RtfParser::parse(QByteArrayView rtf)
{
    // Each call builds a fresh Parser, so no state carries over between documents.
    return Parser(rtf).run();
}
