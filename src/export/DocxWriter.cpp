/*
 * Builds a .docx package, a ZIP archive of WordprocessingML parts, in two stages. While the
 * document is walked, writeParagraph and the begin/end calls for tables, rows and cells append
 * body XML as raw bytes to a buffer that is spilled to a temporary file. Meanwhile hyperlinkRel,
 * imageRel and addList register links, pictures and lists, and return the ids the caller stores in
 * runs and paragraphs. save then wraps the spilled body with the head, the tail paragraphs and the
 * section properties, and builds the other parts from the registered state. It zips everything
 * beside the target and moves the archive into place without replacing an existing file.
 */
#include "export/DocxWriter.h"

#include "export/ExportLog.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <zip.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Namespace URIs bound to the w, r, a, pic and wp prefixes in the document part. nsPic is also the
// graphicData uri of each inline picture, and relBase is the prefix of every part relationship
// type.
const QString nsW = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"_s;
const QString nsR = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s;
const QString nsA = u"http://schemas.openxmlformats.org/drawingml/2006/main"_s;
const QString nsPic = u"http://schemas.openxmlformats.org/drawingml/2006/picture"_s;
const QString nsWp = u"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"_s;
const QString nsPackageRels = u"http://schemas.openxmlformats.org/package/2006/relationships"_s;
const QString relBase = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"_s;

constexpr int PageWidth = 11906;    // A4, twips
constexpr int PageHeight = 16838;
constexpr int PageMargin = 1134;    // 2 cm

// Written verbatim at the head of the parts that are assembled as bytes rather than through
// QXmlStreamWriter.
const char XmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Characters XML 1.0 cannot carry, and control characters Word would show
// as boxes, are dropped; tab and the line breaks are handled by the caller.
inline bool isDropped(char16_t c)
{
    // Everything below 0x20 is dropped here, including tab, CR, LF and VT. Callers that keep those
    // characters test for them before or instead of calling this.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF;
}

// This is a fast path: only printable ASCII (0x20–0x7E) counts as clean, so text with a tab or any
// non-ASCII character takes the slow path even if nothing in it would be removed.
bool isClean(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
            return false;
    return true;
}

// `text` without the characters XML cannot carry (including unpaired
// surrogates); used for attribute values and document properties.
QString xmlSafe(const QString &text)
{
    // Clean text is returned unchanged and nothing is copied.
    if (isClean(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate is kept only together with the low surrogate after it, and the pair is
        // consumed as one step. A lone high surrogate is skipped.
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += c;
                out += text.at(++i);
            }
            continue;
        }
        // Tab survives here, unlike in isDropped. A low surrogate reaching this point has no high
        // surrogate before it and is dropped.
        if (c.isLowSurrogate() || (isDropped(c.unicode()) && c != u'\t'))
            continue;
        out += c;
    }
    return out;
}

QString num(qint64 value)
{
    return QString::number(value);
}

void emptyElement(QXmlStreamWriter &xml, const QString &name, const QString &attribute, const QString &value)
{
    xml.writeEmptyElement(name);
    xml.writeAttribute(attribute, value);
}

// The body is written as bytes: it is most of the package, and a generic
// XML writer spends more on each call than on the text itself.

// Appends `text` as UTF-8 with the characters XML reserves escaped; the text must
// already be free of characters XML cannot carry.
void appendEscaped(QByteArray &out, QStringView text)
{
    // The escaping scans the UTF-8 bytes. Every reserved character is single-byte ASCII, so it can
    // never match the middle of a multi-byte sequence.
    const QByteArray utf8 = text.toUtf8();
    const char *start = utf8.constData();
    const char *end = start + utf8.size();
    for (const char *p = start; p < end; ++p) {
        // Runs of bytes that need no escaping are copied in one append between entities; start
        // marks the first byte not yet copied. An apostrophe is left as is, because every
        // attribute written from this output is in double quotes.
        const char *entity;
        switch (*p) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        default: continue;
        }
        out.append(start, p - start);
        out.append(entity);
        start = p + 1;
    }
    out.append(start, end - start);
}

void appendHex(QByteArray &out, const QColor &color)
{
    // Six hex digits plus the terminating NUL fit in the eight bytes. For example, red 255, green
    // 128, blue 0 gives "FF8000".
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", color.red(), color.green(), color.blue());
    out.append(buffer);
}

void appendValue(QByteArray &out, const char *element, qint64 value)
{
    out.append('<').append(element).append(" w:val=\"").append(QByteArray::number(value)).append("\"/>");
}

// An empty segment writes nothing, so a tab or break at the very start or end of a run leaves no
// empty w:t behind.
void appendTextElement(QByteArray &out, QStringView segment)
{
    if (segment.isEmpty())
        return;
    // Word trims leading and trailing spaces unless told not to.
    if (segment.front().isSpace() || segment.back().isSpace())
        out.append("<w:t xml:space=\"preserve\">");
    else
        out.append("<w:t>");
    appendEscaped(out, segment);
    out.append("</w:t>");
}

// Splits a run's text into w:t, w:tab and w:br elements. Characters that are kept accumulate in
// segment, while characters that are dropped only end the current stretch without emitting
// anything. So "a\tb" becomes <w:t>a</w:t><w:tab/><w:t>b</w:t>, and "a\x01b" becomes
// <w:t>ab</w:t>.
void appendText(QByteArray &out, const QString &text)
{
    const qsizetype n = text.size();
    QString segment;
    // start is always one past the last special character handled. It therefore stays 0 only if
    // the text contains no tab, break or character to drop.
    qsizetype start = 0;   // first character not yet in `segment`
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x20 && c < 0x7F)
            continue;
        // A valid surrogate pair is kept as it is, and both halves are consumed.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        // The characters that reach the code below are unpaired surrogates, U+2028, and the
        // control or non-character values in isDropped.
        if (!QChar::isSurrogate(c) && !isDropped(c) && c != 0x2028)
            continue;
        // Tab, line breaks and characters to drop end the stretch.
        segment.append(QStringView(text).mid(start, i - start));
        start = i + 1;
        // Only tab and the four line-break characters emit markup. Every other character that
        // reached this point is dropped, and the text on both sides of it ends up in the same
        // segment.
        if (c == u'\t') {
            appendTextElement(out, segment);
            segment.clear();
            out.append("<w:tab/>");
        } else if (c == 0x2028 || c == u'\v' || c == u'\n' || c == u'\r') {
            appendTextElement(out, segment);
            segment.clear();
            out.append("<w:br/>");
        }
    }
    // Text with nothing to split or drop is written straight from the original string.
    if (start == 0) {
        appendTextElement(out, text);   // nothing to change: no copy
        return;
    }
    // The characters after the last special one are appended to the segment and written out.
    segment.append(QStringView(text).mid(start));
    appendTextElement(out, segment);
}

// Children are emitted in the order the WordprocessingML schema requires inside rPr (fonts, bold,
// italic, strike, color, size, underline, shading, vertical alignment). Reordering them can make
// the part invalid.
QByteArray runProperties(const docx::RunFormat &f)
{
    QByteArray out = "<w:rPr>";
    if (!f.font.isEmpty()) {
        QByteArray font;
        // The font name is stripped of characters XML cannot carry and then escaped, because it
        // goes into four attributes of the same element.
        appendEscaped(font, xmlSafe(f.font));
        out.append("<w:rFonts w:ascii=\"").append(font).append("\" w:hAnsi=\"").append(font)
            .append("\" w:eastAsia=\"").append(font).append("\" w:cs=\"").append(font).append("\"/>");
    }
    if (f.bold)
        out.append("<w:b/>");
    if (f.italic)
        out.append("<w:i/>");
    if (f.strike)
        out.append("<w:strike/>");
    if (f.color.isValid()) {
        out.append("<w:color w:val=\"");
        appendHex(out, f.color);
        out.append("\"/>");
    }
    // Sizes are in half-points, rounded and clamped to 2–3276, which is 1 to 1638 points. For
    // example, 10.5 pt gives 21, and 0 pt gives the minimum of 2.
    const qint64 halfPoints = qBound(qint64(2), qint64(std::llround(f.size * 2)), qint64(3276));
    appendValue(out, "w:sz", halfPoints);
    appendValue(out, "w:szCs", halfPoints);
    if (f.underline)
        out.append("<w:u w:val=\"single\"/>");
    // Run shading with a clear pattern paints the background colour as a fill behind the text.
    if (f.background.isValid()) {
        out.append("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"");
        appendHex(out, f.background);
        out.append("\"/>");
    }
    if (f.vertical == docx::VerticalAlign::Super)
        out.append("<w:vertAlign w:val=\"superscript\"/>");
    else if (f.vertical == docx::VerticalAlign::Sub)
        out.append("<w:vertAlign w:val=\"subscript\"/>");
    out.append("</w:rPr>");
    return out;
}

// Maps each list kind to its w:numFmt value. Decimal is returned for any value outside the enum.
QString listFormat(docx::ListKind kind)
{
    switch (kind) {
    case docx::ListKind::Bullet: return u"bullet"_s;
    case docx::ListKind::Decimal: return u"decimal"_s;
    case docx::ListKind::LowerLetter: return u"lowerLetter"_s;
    case docx::ListKind::UpperLetter: return u"upperLetter"_s;
    case docx::ListKind::LowerRoman: return u"lowerRoman"_s;
    case docx::ListKind::UpperRoman: return u"upperRoman"_s;
    }
    return u"decimal"_s;
}

// Each tuple is (Id, Type, Target, external). External targets get TargetMode="External", which is
// how hyperlinks are marked as pointing outside the package.
QByteArray relationshipsXml(const std::vector<std::tuple<QString, QString, QString, bool>> &rels)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(u"1.0"_s, true);
    xml.writeStartElement(u"Relationships"_s);
    xml.writeDefaultNamespace(nsPackageRels);
    for (const auto &[id, type, target, external] : rels) {
        xml.writeEmptyElement(u"Relationship"_s);
        xml.writeAttribute(u"Id"_s, id);
        xml.writeAttribute(u"Type"_s, type);
        xml.writeAttribute(u"Target"_s, xmlSafe(target));
        if (external)
            xml.writeAttribute(u"TargetMode"_s, u"External"_s);
    }
    xml.writeEndDocument();
    return out;
}

// The file is opened read-only only to get a descriptor for fsync. The result reports whether the
// opening and the sync both succeeded.
bool syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Gives `from` the name `to` unless `to` exists; never replaces a file.
bool renameNoReplace(const QString &from, const QString &to, QString *why)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    // With RENAME_NOREPLACE the kernel fails with EEXIST instead of replacing an existing target,
    // in one atomic step.
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL and ENOSYS mean the flag or the system call itself is unsupported. Other errors,
    // including EEXIST, are reported without trying the fallback.
    if (errno == EINVAL || errno == ENOSYS) {
        // File systems without the no-replace rename still refuse a link
        // onto an existing name.
        if (::link(src.constData(), dst.constData()) == 0) {
            ::unlink(src.constData());
            return true;
        }
    }
    *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

DocxWriter::DocxWriter() = default;
DocxWriter::~DocxWriter() = default;

QString DocxWriter::hyperlinkRel(const QString &target)
{
    // Links are deduplicated by target: m_linkByTarget maps a target to its index in m_links, so
    // repeated URLs share one relationship.
    if (const auto it = m_linkByTarget.constFind(target); it != m_linkByTarget.cend())
        return m_links[*it].rel;
    m_links.push_back({newRel(), target});
    m_linkByTarget.insert(target, int(m_links.size() - 1));
    return m_links.back().rel;
}

// The result is the relationship id for the picture, or an empty string if the bytes cannot be
// decoded or re-encoded.
QString DocxWriter::imageRel(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QString extension;
    // PNG and JPEG are recognised by their file signatures and stored byte for byte. Their
    // extensions match the Default content types declared in contentTypesPart.
    if (data.startsWith("\x89PNG\r\n\x1a\n")) {
        extension = u"png"_s;
    } else if (data.startsWith("\xFF\xD8\xFF")) {
        extension = u"jpeg"_s;
    } else {
        // Other formats (GIF, BMP, ...) go in as PNG, which every word
        // processor shows.
        const QImage image = QImage::fromData(bytes);
        // Bytes that QImage cannot decode yield an empty id, and nothing is registered.
        if (image.isNull())
            return {};
        data.clear();
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return {};
        extension = u"png"_s;
    }
    // Deduplication hashes the bytes that will actually be stored, after any conversion. The same
    // picture pasted twice therefore becomes one part with one relationship id.
    const QByteArray hash = QCryptographicHash::hash(data, QCryptographicHash::Sha1);
    if (const auto it = m_mediaByHash.constFind(hash); it != m_mediaByHash.cend())
        return m_media[*it].rel;
    // Parts are numbered from 1 in the order they are added. For example, the third distinct
    // picture, a JPEG, becomes word/media/image3.jpeg.
    m_media.push_back({newRel(), u"word/media/image%1.%2"_s.arg(m_media.size() + 1).arg(extension), data});
    m_mediaByHash.insert(hash, int(m_media.size() - 1));
    return m_media.back().rel;
}

int DocxWriter::addList(docx::ListKind kind, int level)
{
    // The level is clamped to 0–8 because numberingPart defines nine levels per list.
    m_lists.push_back({kind, qBound(0, level, 8)});
    // The result is the list's 1-based position, which is the numId numberingPart gives it. A
    // paragraph with numId 0 is not in a list.
    return int(m_lists.size());
}

// The temporary body file is created the first time body content is written. After one failure
// m_bodyError stays set, so no new attempt is made, and save reports that error.
bool DocxWriter::openBody()
{
    if (m_body)
        return true;
    if (!m_bodyError.isEmpty())
        return false;
    m_body = std::make_unique<QTemporaryFile>(QDir::tempPath() + u"/quillery-docx-XXXXXX.xml"_s);
    if (!m_body->open()) {
        m_bodyError = m_body->errorString();
        qCWarning(lcExport) << "cannot open a temporary file for the document body:" << m_bodyError;
        m_body.reset();
        return false;
    }
    // Flushing starts once FlushSize is reached. The extra quarter leaves room for the paragraph
    // or table markup that pushes the buffer past that size, so the buffer rarely reallocates.
    m_out.reserve(FlushSize + FlushSize / 4);
    return true;
}

// If always is false, the buffer is written only once it holds at least FlushSize bytes. Only the
// first write error is kept. The buffer is emptied even when the write fails, so it cannot grow
// without limit.
void DocxWriter::flushBody(bool always) const
{
    if (!m_body || m_out.isEmpty() || (!always && m_out.size() < FlushSize))
        return;
    if (m_body->write(m_out) != m_out.size() && m_bodyError.isEmpty())
        m_bodyError = m_body->errorString();
    m_out.resize(0);
}

void DocxWriter::writeParagraph(const docx::Paragraph &paragraph)
{
    if (!openBody())
        return;
    appendParagraph(m_out, paragraph);
    // Inside a table, the innermost open cell now ends with a paragraph, so endCell need not add
    // an empty one.
    if (!m_tables.empty())
        m_tables.back().cellEndsWithParagraph = true;
    flushBody(false);
}

void DocxWriter::beginTable(const docx::TableLayout &layout)
{
    if (!openBody())
        return;
    // A table nested in a cell becomes that cell's last block, so the outer cell will need a
    // closing paragraph unless more paragraphs follow.
    if (!m_tables.empty())
        m_tables.back().cellEndsWithParagraph = false;
    m_tables.push_back({});
    // The table width, in twips (dxa), is the sum of the column widths. For example, columns of
    // 3000 and 4500 give w:w="7500".
    int total = 0;
    for (int width : layout.columnWidths)
        total += width;
    m_out.append("<w:tbl><w:tblPr><w:tblW w:w=\"").append(QByteArray::number(total)).append("\" w:type=\"dxa\"/>");
    if (layout.border != docx::BorderStyle::None) {
        static const char *const styles[] = {"none", "single", "dotted", "dashed", "double"};
        // The border width is in eighths of a point, clamped to 2–96, which is a quarter point to
        // 12 points. The style name is picked by the enum's numeric value.
        QByteArray attributes = " w:val=\"" + QByteArray(styles[int(layout.border)]) + "\" w:sz=\""
            + QByteArray::number(qBound(2, layout.borderEighths, 96)) + "\" w:space=\"0\" w:color=\"";
        if (layout.borderColor.isValid())
            appendHex(attributes, layout.borderColor);
        else
            attributes.append("auto");
        attributes.append("\"/>");
        m_out.append("<w:tblBorders>");
        // The same attribute string completes the element for the four outer edges and for the
        // inner horizontal and vertical lines.
        for (const char *side : {"top", "left", "bottom", "right", "insideH", "insideV"})
            m_out.append("<w:").append(side).append(attributes);
        m_out.append("</w:tblBorders>");
    }
    m_out.append("</w:tblPr><w:tblGrid>");
    for (int width : layout.columnWidths)
        m_out.append("<w:gridCol w:w=\"").append(QByteArray::number(width)).append("\"/>");
    m_out.append("</w:tblGrid>");
}

void DocxWriter::beginRow()
{
    // The row, cell and end calls write nothing if the body file could not be opened, so the whole
    // table is skipped consistently.
    if (m_body)
        m_out.append("<w:tr>");
}

void DocxWriter::beginCell(const docx::CellLayout &layout)
{
    if (!m_body || m_tables.empty())
        return;
    // A new cell starts with no content, so it counts as not ending with a paragraph until one is
    // written.
    m_tables.back().cellEndsWithParagraph = false;
    // Cell properties follow the schema order: width, grid span, vertical merge, shading. A span
    // is written only for cells wider than one grid column.
    m_out.append("<w:tc><w:tcPr><w:tcW w:w=\"").append(QByteArray::number(layout.width)).append("\" w:type=\"dxa\"/>");
    if (layout.gridSpan > 1)
        appendValue(m_out, "w:gridSpan", layout.gridSpan);
    // A restart begins a vertically merged block, and a bare vMerge continues the block above.
    if (layout.verticalMerge == docx::CellLayout::Merge::Restart)
        m_out.append("<w:vMerge w:val=\"restart\"/>");
    else if (layout.verticalMerge == docx::CellLayout::Merge::Continue)
        m_out.append("<w:vMerge/>");
    if (layout.background.isValid()) {
        m_out.append("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"");
        appendHex(m_out, layout.background);
        m_out.append("\"/>");
    }
    m_out.append("</w:tcPr>");
}

void DocxWriter::endCell()
{
    if (!m_body || m_tables.empty())
        return;
    // A cell must end with a paragraph, even one that holds only a table.
    if (!m_tables.back().cellEndsWithParagraph)
        m_out.append("<w:p/>");
    m_out.append("</w:tc>");
}

void DocxWriter::endRow()
{
    if (m_body)
        m_out.append("</w:tr>");
}

// The table's state is popped. If the table was nested, its enclosing cell now ends with a table
// and will need an empty paragraph at endCell.
void DocxWriter::endTable()
{
    if (!m_body || m_tables.empty())
        return;
    m_out.append("</w:tbl>");
    m_tables.pop_back();
    if (!m_tables.empty())
        m_tables.back().cellEndsWithParagraph = false;
    // Flushing only here and after paragraphs keeps the buffer from being written in the middle of
    // a table.
    flushBody(false);
}

const QByteArray &DocxWriter::runPropertiesOf(const docx::RunFormat &format) const
{
    // Runs come in a few formats over and over; their XML is kept for reuse.
    for (const FormatXml &cached : m_formatCache)
        if (cached.format == format && !cached.xml.isEmpty())
            return cached.xml;
    // When no cached entry matches, the formats are cached round robin: the oldest slot is
    // overwritten. The returned reference stays valid only until that slot is reused, so callers
    // append it at once.
    FormatXml &slot = m_formatCache[m_nextFormatSlot];
    m_nextFormatSlot = (m_nextFormatSlot + 1) % m_formatCache.size();
    slot.format = format;
    slot.xml = runProperties(format);
    return slot.xml;
}

// Children of pPr follow the schema order (numbering, spacing, indentation, justification, mark
// run properties). The mark format styles the paragraph mark itself.
void DocxWriter::appendParagraph(QByteArray &out, const docx::Paragraph &p) const
{
    out.append("<w:p><w:pPr>");
    if (p.numId > 0) {
        out.append("<w:numPr>");
        appendValue(out, "w:ilvl", p.level);
        appendValue(out, "w:numId", p.numId);
        out.append("</w:numPr>");
    }
    if (p.spaceBefore > 0 || p.spaceAfter > 0)
        out.append("<w:spacing w:before=\"").append(QByteArray::number(p.spaceBefore))
            .append("\" w:after=\"").append(QByteArray::number(p.spaceAfter)).append("\"/>");
    // A positive firstLine indents the first line and a negative one hangs it. For example,
    // indentLeft 720 with firstLine -360 gives w:left="720" w:hanging="360".
    if (p.indentLeft != 0 || p.firstLine != 0) {
        out.append("<w:ind w:left=\"").append(QByteArray::number(p.indentLeft)).append('"');
        if (p.firstLine > 0)
            out.append(" w:firstLine=\"").append(QByteArray::number(p.firstLine)).append('"');
        else if (p.firstLine < 0)
            out.append(" w:hanging=\"").append(QByteArray::number(-p.firstLine)).append('"');
        out.append("/>");
    }
    switch (p.align) {
    case docx::Align::Left: break;
    case docx::Align::Center: out.append("<w:jc w:val=\"center\"/>"); break;
    case docx::Align::Right: out.append("<w:jc w:val=\"right\"/>"); break;
    case docx::Align::Justify: out.append("<w:jc w:val=\"both\"/>"); break;
    }
    out.append(runPropertiesOf(p.mark));
    out.append("</w:pPr>");

    // Consecutive runs with the same link id share one w:hyperlink element. For example, runs
    // A(rId5), B(rId5), C(no link) give <w:hyperlink r:id="rId5">A B</w:hyperlink> C.
    const QString *openLink = nullptr;
    for (const docx::Run &run : p.runs) {
        const QString *link = run.linkRel.isEmpty() ? nullptr : &run.linkRel;
        // The hyperlink changes when exactly one of the two ids is empty, or when both are set and
        // differ. The open element is then closed and, if the run has a link, a new one is opened.
        if ((link == nullptr) != (openLink == nullptr) || (link && *link != *openLink)) {
            if (openLink)
                out.append("</w:hyperlink>");
            openLink = link;
            if (openLink)
                out.append("<w:hyperlink r:id=\"").append(openLink->toLatin1()).append("\" w:history=\"1\">");
        }
        appendRun(out, run);
    }
    // A hyperlink still open after the last run is closed before the paragraph ends.
    if (openLink)
        out.append("</w:hyperlink>");
    out.append("</w:p>");
}

void DocxWriter::appendRun(QByteArray &out, const docx::Run &run) const
{
    switch (run.kind) {
    case docx::Run::Kind::Text:
        // Text runs with no text write nothing at all, not even their properties.
        if (run.text.isEmpty())
            return;
        out.append("<w:r>").append(runPropertiesOf(run.format));
        appendText(out, run.text);
        out.append("</w:r>");
        return;
    case docx::Run::Kind::PageBreak:
        out.append("<w:r><w:br w:type=\"page\"/></w:r>");
        return;
    case docx::Run::Kind::Image:
        break;
    }
    // Width and height are in EMUs and are written both as the inline extent and as the picture's
    // transform size. drawingId serves as the id and the name suffix for both the docPr and cNvPr
    // elements.
    const QByteArray cx = QByteArray::number(run.widthEmu);
    const QByteArray cy = QByteArray::number(run.heightEmu);
    const QByteArray id = QByteArray::number(run.drawingId);
    const QByteArray names = "id=\"" + id + "\" name=\"Picture " + id + "\"";
    out.append("<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
               "<wp:extent cx=\"" + cx + "\" cy=\"" + cy + "\"/>"
               "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
               "<wp:docPr " + names + "/>"
               "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
               "<a:graphic><a:graphicData uri=\"" + nsPic.toUtf8() + "\"><pic:pic>"
               "<pic:nvPicPr><pic:cNvPr " + names + "/><pic:cNvPicPr/></pic:nvPicPr>"
               "<pic:blipFill><a:blip r:embed=\"" + run.imageRel.toLatin1() + "\"/>"
               "<a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
               "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + cx + "\" cy=\"" + cy + "\"/></a:xfrm>"
               "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
               "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>");
}

// Writes word/document.xml: the root with its namespace declarations, then the spilled body, then
// the tail paragraphs, then the section properties. Any short write or read error returns false.
bool DocxWriter::writeDocumentPart(QIODevice &out, const std::vector<docx::Paragraph> &tail) const
{
    QByteArray head = XmlDeclaration;
    head += "<w:document xmlns:w=\"" + nsW.toUtf8() + "\" xmlns:r=\"" + nsR.toUtf8()
        + "\" xmlns:wp=\"" + nsWp.toUtf8() + "\" xmlns:a=\"" + nsA.toUtf8()
        + "\" xmlns:pic=\"" + nsPic.toUtf8() + "\"><w:body>";
    if (out.write(head) != head.size())
        return false;

    // The remaining buffered bytes are pushed to the temporary file and flushed before the file is
    // reopened by name and read back in 1 MiB chunks. Without that order, the copy would miss the
    // last part of the body.
    if (m_body) {
        flushBody(true);
        if (!m_bodyError.isEmpty() || !m_body->flush())
            return false;
        QFile body(m_body->fileName());
        if (!body.open(QIODevice::ReadOnly))
            return false;
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (;;) {
            const qint64 n = body.read(chunk.data(), chunk.size());
            if (n < 0)
                return false;
            if (n == 0)
                break;
            if (out.write(chunk.constData(), n) != n)
                return false;
        }
    }

    // The tail paragraphs are rendered straight into memory after the spilled body. They never
    // pass through the temporary file.
    QByteArray rest;
    for (const docx::Paragraph &paragraph : tail)
        appendParagraph(rest, paragraph);
    // The section properties must be the last child of the body. They give an A4 page with 2 cm
    // margins, and header and footer distances of 709 twips.
    rest += "<w:sectPr><w:pgSz w:w=\"" + QByteArray::number(PageWidth) + "\" w:h=\""
        + QByteArray::number(PageHeight) + "\"/><w:pgMar w:top=\"" + QByteArray::number(PageMargin)
        + "\" w:right=\"" + QByteArray::number(PageMargin) + "\" w:bottom=\"" + QByteArray::number(PageMargin)
        + "\" w:left=\"" + QByteArray::number(PageMargin)
        + "\" w:header=\"709\" w:footer=\"709\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
    return out.write(rest) == rest.size();
}

QByteArray DocxWriter::relationshipsPart() const
{
    // These three fixed ids must match nothing returned for links and images, because all of them
    // share this one relationships part.
    std::vector<std::tuple<QString, QString, QString, bool>> rels = {
        {u"rId1"_s, relBase + u"styles"_s, u"styles.xml"_s, false},
        {u"rId2"_s, relBase + u"settings"_s, u"settings.xml"_s, false},
        {u"rId3"_s, relBase + u"numbering"_s, u"numbering.xml"_s, false},
    };
    for (const Media &media : m_media)
        rels.emplace_back(media.rel, relBase + u"image"_s, media.part.mid(5), false); // relative to word/
    for (const Link &link : m_links)
        rels.emplace_back(link.rel, relBase + u"hyperlink"_s, link.target, true);
    return relationshipsXml(rels);
}

QByteArray DocxWriter::numberingPart() const
{
    // Bullet levels cycle through these three glyphs: levels 0, 3 and 6 use the first one.
    static const QString bullets[] = {u"\u2022"_s, u"\u25E6"_s, u"\u25AA"_s};
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(u"1.0"_s, true);
    xml.writeStartElement(u"w:numbering"_s);
    xml.writeNamespace(nsW, u"w"_s);
    // One abstract definition is written per list kind, and its abstractNumId is the enum's
    // numeric value, so the w:num elements below can refer to it by kind.
    for (int kind = 0; kind < docx::ListKindCount; ++kind) {
        const bool bullet = docx::ListKind(kind) == docx::ListKind::Bullet;
        xml.writeStartElement(u"w:abstractNum"_s);
        xml.writeAttribute(u"w:abstractNumId"_s, num(kind));
        emptyElement(xml, u"w:multiLevelType"_s, u"w:val"_s, u"hybridMultilevel"_s);
        for (int level = 0; level < 9; ++level) {
            xml.writeStartElement(u"w:lvl"_s);
            xml.writeAttribute(u"w:ilvl"_s, num(level));
            emptyElement(xml, u"w:start"_s, u"w:val"_s, u"1"_s);
            emptyElement(xml, u"w:numFmt"_s, u"w:val"_s, listFormat(docx::ListKind(kind)));
            emptyElement(xml, u"w:lvlText"_s, u"w:val"_s,
                         bullet ? bullets[level % 3] : u"%%1."_s.arg(level + 1));
            emptyElement(xml, u"w:lvlJc"_s, u"w:val"_s, u"left"_s);
            xml.writeStartElement(u"w:pPr"_s);
            xml.writeEmptyElement(u"w:ind"_s);
            // Each level is indented another 720 twips, with a 360-twip hanging indent. For
            // example, level 2 gives left 2160.
            xml.writeAttribute(u"w:left"_s, num(720 * (level + 1)));
            xml.writeAttribute(u"w:hanging"_s, u"360"_s);
            xml.writeEndElement();
            xml.writeEndElement(); // lvl
        }
        xml.writeEndElement(); // abstractNum
    }
    // One instance per pasted list, so each numbered list counts from 1.
    for (size_t i = 0; i < m_lists.size(); ++i) {
        xml.writeStartElement(u"w:num"_s);
        xml.writeAttribute(u"w:numId"_s, num(qint64(i) + 1));
        emptyElement(xml, u"w:abstractNumId"_s, u"w:val"_s, num(int(m_lists[i].kind)));
        // Numbered lists restart at 1 at their own level. Bullet lists have no counter, so they
        // get no override.
        if (m_lists[i].kind != docx::ListKind::Bullet) {
            xml.writeStartElement(u"w:lvlOverride"_s);
            xml.writeAttribute(u"w:ilvl"_s, num(m_lists[i].level));
            emptyElement(xml, u"w:startOverride"_s, u"w:val"_s, u"1"_s);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return out;
}

QByteArray DocxWriter::contentTypesPart() const
{
    // This is the common prefix of the content types of the WordprocessingML parts.
    const QString main = u"application/vnd.openxmlformats-officedocument.wordprocessingml."_s;
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(u"1.0"_s, true);
    xml.writeStartElement(u"Types"_s);
    xml.writeDefaultNamespace(u"http://schemas.openxmlformats.org/package/2006/content-types"_s);
    // Defaults cover the image extensions imageRel can produce, plus the .rels and .xml parts.
    // Overrides give the fixed parts their specific types.
    const std::pair<QString, QString> defaults[] = {
        {u"rels"_s, u"application/vnd.openxmlformats-package.relationships+xml"_s},
        {u"xml"_s, u"application/xml"_s},
        {u"png"_s, u"image/png"_s},
        {u"jpeg"_s, u"image/jpeg"_s},
    };
    for (const auto &[extension, type] : defaults) {
        xml.writeEmptyElement(u"Default"_s);
        xml.writeAttribute(u"Extension"_s, extension);
        xml.writeAttribute(u"ContentType"_s, type);
    }
    const std::pair<QString, QString> overrides[] = {
        {u"/word/document.xml"_s, main + u"document.main+xml"_s},
        {u"/word/styles.xml"_s, main + u"styles+xml"_s},
        {u"/word/settings.xml"_s, main + u"settings+xml"_s},
        {u"/word/numbering.xml"_s, main + u"numbering+xml"_s},
        {u"/docProps/core.xml"_s, u"application/vnd.openxmlformats-package.core-properties+xml"_s},
        {u"/docProps/app.xml"_s, u"application/vnd.openxmlformats-officedocument.extended-properties+xml"_s},
    };
    for (const auto &[part, type] : overrides) {
        xml.writeEmptyElement(u"Override"_s);
        xml.writeAttribute(u"PartName"_s, part);
        xml.writeAttribute(u"ContentType"_s, type);
    }
    xml.writeEndDocument();
    return out;
}

QByteArray DocxWriter::settingsPart(const PackageInfo &info) const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(u"1.0"_s, true);
    xml.writeStartElement(u"w:settings"_s);
    xml.writeNamespace(nsW, u"w"_s);
    if (info.hideSpellingErrors)
        xml.writeEmptyElement(u"w:hideSpellingErrors"_s);
    if (info.hideGrammaticalErrors)
        xml.writeEmptyElement(u"w:hideGrammaticalErrors"_s);
    // The default tab stop is 720 twips, which is half an inch.
    emptyElement(xml, u"w:defaultTabStop"_s, u"w:val"_s, u"720"_s);
    emptyElement(xml, u"w:characterSpacingControl"_s, u"w:val"_s, u"doNotCompress"_s);
    xml.writeStartElement(u"w:compat"_s);
    xml.writeEmptyElement(u"w:compatSetting"_s);
    xml.writeAttribute(u"w:name"_s, u"compatibilityMode"_s);
    xml.writeAttribute(u"w:uri"_s, u"http://schemas.microsoft.com/office/word"_s);
    xml.writeAttribute(u"w:val"_s, u"15"_s);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QByteArray DocxWriter::corePart(const PackageInfo &info) const
{
    // Creation and modification are both stamped with the same UTC time at save.
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(u"1.0"_s, true);
    xml.writeStartElement(u"cp:coreProperties"_s);
    xml.writeNamespace(u"http://schemas.openxmlformats.org/package/2006/metadata/core-properties"_s, u"cp"_s);
    xml.writeNamespace(u"http://purl.org/dc/elements/1.1/"_s, u"dc"_s);
    xml.writeNamespace(u"http://purl.org/dc/terms/"_s, u"dcterms"_s);
    xml.writeNamespace(u"http://www.w3.org/2001/XMLSchema-instance"_s, u"xsi"_s);
    // The title element is written only for a non-empty title, with characters XML cannot carry
    // removed.
    if (!info.title.isEmpty())
        xml.writeTextElement(u"dc:title"_s, xmlSafe(info.title));
    for (const QString &element : {u"dcterms:created"_s, u"dcterms:modified"_s}) {
        xml.writeStartElement(element);
        xml.writeAttribute(u"xsi:type"_s, u"dcterms:W3CDTF"_s);
        xml.writeCharacters(now);
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return out;
}

QByteArray DocxWriter::appPart(const PackageInfo &info) const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(u"1.0"_s, true);
    xml.writeStartElement(u"Properties"_s);
    xml.writeDefaultNamespace(u"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"_s);
    xml.writeNamespace(u"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"_s, u"vt"_s);
    // The Pages value is whatever count the caller puts in info; it is not computed here.
    xml.writeTextElement(u"Pages"_s, num(info.pages));
    xml.writeTextElement(u"Application"_s, u"Quillery"_s);
    xml.writeEndDocument();
    return out;
}

bool DocxWriter::save(const QString &path, const std::vector<docx::Paragraph> &tail,
                      const PackageInfo &info, QString *error) const
{
    // Every failure is logged and, if the caller asked for it, copied to error. The lambda always
    // returns false, so it can be returned directly.
    const auto fail = [&](const QString &message) {
        qCWarning(lcExport).noquote() << message;
        if (error)
            *error = message;
        return false;
    };
    const QFileInfo target(path);
    // isSymLink catches a dangling link that exists() misses, because exists() follows the link.
    if (target.exists() || target.isSymLink())
        return fail(QObject::tr("The file %1 already exists.").arg(QDir::toNativeSeparators(path)));
    if (!m_bodyError.isEmpty())
        return fail(QObject::tr("The document could not be prepared: %1").arg(m_bodyError));

    // The document part is written to its own temporary file first. libzip reads it back from that
    // file at zip_close, so this object must outlive the archive.
    QTemporaryFile document(QDir::tempPath() + u"/quillery-docx-XXXXXX.xml"_s);
    if (!document.open() || !writeDocumentPart(document, tail) || !document.flush())
        return fail(QObject::tr("The document could not be prepared: %1").arg(document.errorString()));

    // The package is built beside the target, so the final rename stays on
    // one file system.
    // The name is only picked here; libzip creates the file itself (and
    // refuses a name taken meanwhile), so it gets the usual permissions
    // rather than those of a private temporary file.
    QString zipPath;
    {
        // The reserving QTemporaryFile deletes its file when this block ends, leaving only the
        // unique name for zip_open to create.
        QTemporaryFile reserve(target.absolutePath() + u"/.~"_s + target.fileName() + u".XXXXXX"_s);
        if (!reserve.open())
            return fail(QObject::tr("Could not write %1: %2").arg(QDir::toNativeSeparators(path), reserve.errorString()));
        zipPath = reserve.fileName();
    }
    // Used once the archive file may exist: the partial file is removed before the failure is
    // reported.
    const auto failAndRemove = [&](const QString &why) {
        QFile::remove(zipPath);
        return fail(QObject::tr("Could not write %1: %2").arg(QDir::toNativeSeparators(path), why));
    };

    int zipError = 0;
    // ZIP_EXCL makes the open fail if another process took the name after the reservation was
    // dropped.
    zip_t *zip = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_EXCL, &zipError);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, zipError);
        const QString why = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        // Not ours to remove: nothing was created.
        return fail(QObject::tr("Could not write %1: %2").arg(QDir::toNativeSeparators(path), why));
    }
    // The message is read before zip_discard, because discarding frees the archive along with its
    // error state.
    const auto zipFailure = [&] {
        const QString why = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return failAndRemove(why);
    };

    // Buffers handed to libzip must live until zip_close.
    std::deque<QByteArray> parts;
    // When zip_file_add fails, the source is not consumed and must be freed here. After success
    // the archive owns it. A null source, from a failed zip_source_* call, counts as a failure.
    const auto add = [&](const char *name, zip_source_t *source, zip_int32_t method, zip_uint32_t level) {
        if (!source)
            return false;
        const zip_int64_t index = zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        return zip_set_file_compression(zip, zip_uint64_t(index), method, level) == 0;
    };
    // A deque keeps earlier elements at fixed addresses while more are pushed, so each pointer
    // passed to zip_source_buffer stays valid until zip_close. The final 0 tells libzip not to
    // free the data.
    const auto addBuffer = [&](const char *name, QByteArray bytes) {
        parts.push_back(std::move(bytes));
        return add(name, zip_source_buffer(zip, parts.back().constData(), zip_uint64_t(parts.back().size()), 0),
                   ZIP_CM_DEFLATE, 6);
    };

    // These parts do not depend on the document, so they are built once and reused by every save.
    static const QByteArray packageRels = relationshipsXml({
        {u"rId1"_s, relBase + u"officeDocument"_s, u"word/document.xml"_s, false},
        {u"rId2"_s, u"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"_s,
         u"docProps/core.xml"_s, false},
        {u"rId3"_s, relBase + u"extended-properties"_s, u"docProps/app.xml"_s, false},
    });
    static const QByteArray styles = QByteArray(XmlDeclaration)
        + "<w:styles xmlns:w=\"" + nsW.toUtf8() + "\">"
          "<w:docDefaults><w:rPrDefault><w:rPr>"
          "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:eastAsia=\"Arial\" w:cs=\"Arial\"/>"
          "<w:sz w:val=\"16\"/><w:szCs w:val=\"16\"/></w:rPr></w:rPrDefault>"
          "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
          "</w:docDefaults>"
          "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:qFormat/></w:style>"
          "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
          "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority w:val=\"1\"/><w:semiHidden/><w:unhideWhenUsed/></w:style>"
          "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/>"
          "<w:uiPriority w:val=\"99\"/><w:semiHidden/><w:unhideWhenUsed/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/>"
          "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
          "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
          "<w:style w:type=\"numbering\" w:default=\"1\" w:styleId=\"NoList\"><w:name w:val=\"No List\"/>"
          "<w:uiPriority w:val=\"99\"/><w:semiHidden/><w:unhideWhenUsed/></w:style>"
          "</w:styles>";

    // Parts are added in this order, with [Content_Types].xml first. The chain stops at the first
    // failure.
    bool ok = addBuffer("[Content_Types].xml", contentTypesPart())
        && addBuffer("_rels/.rels", packageRels)
        // Level 1 keeps a large document quick to zip at a small cost in size.
        && add("word/document.xml", zip_source_file(zip, QFile::encodeName(document.fileName()).constData(), 0, 0),
               ZIP_CM_DEFLATE, 1)
        && addBuffer("word/_rels/document.xml.rels", relationshipsPart())
        && addBuffer("word/styles.xml", styles)
        && addBuffer("word/settings.xml", settingsPart(info))
        && addBuffer("word/numbering.xml", numberingPart())
        && addBuffer("docProps/core.xml", corePart(info))
        && addBuffer("docProps/app.xml", appPart(info));
    for (size_t i = 0; ok && i < m_media.size(); ++i) {
        const Media &media = m_media[i];
        // Pictures are compressed already.
        ok = add(media.part.toUtf8().constData(),
                 zip_source_buffer(zip, media.bytes.constData(), zip_uint64_t(media.bytes.size()), 0),
                 ZIP_CM_STORE, 0);
    }
    if (!ok)
        return zipFailure();
    // The archive is written to disk only at zip_close, which is where the body file and the
    // buffers are actually read.
    if (zip_close(zip) != 0)
        return zipFailure();

    // The archive is synced before the rename, so the name never points at a file whose data might
    // still be lost on a crash.
    if (!syncFile(zipPath))
        return failAndRemove(QString::fromLocal8Bit(std::strerror(errno)));
    QString why;
    if (!renameNoReplace(zipPath, path, &why)) {
        QFile::remove(zipPath);
        // A failed rename is reported as "already exists" if the target exists now, even though it
        // was absent at the start. Either way, the temporary archive has already been removed.
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            return fail(QObject::tr("The file %1 already exists.").arg(QDir::toNativeSeparators(path)));
        return fail(QObject::tr("Could not write %1: %2").arg(QDir::toNativeSeparators(path), why));
    }
    qCDebug(lcExport) << "wrote" << path;
    return true;
}
