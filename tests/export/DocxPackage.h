/*
 * Reads a saved .docx back for tests and takes it apart. readPackage loads each zip entry into a
 * name-to-bytes hash. packageProblem checks that hash for required parts, content types,
 * well-formed XML, and internal relationships resolved with resolveTarget. parseBody streams the
 * document part into paragraphs, runs, page breaks and one text sketch per table. The functions
 * keep no shared state, so after readPackage they can be called in any order.
 */
#pragma once

// Reading a written .docx back for tests: its parts, a check of the
// package's shape, and the paragraphs and runs of its document part.

#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QXmlStreamReader>

#include <zip.h>

namespace docxread {

using namespace Qt::StringLiterals;

// Namespace URIs compared with namespaceUri() and used for namespaced attribute lookups: W for
// WordprocessingML elements, R for r:id and r:embed.
inline const QString W = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"_s;
inline const QString R = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"_s;

using Package = QHash<QString, QByteArray>;

// An archive that cannot be opened yields an empty hash, which callers treat as failure. An entry
// is left out silently if its stat, open or read fails, or if it reads fewer bytes than its
// recorded size.
inline Package readPackage(const QString &path)
{
    Package parts;
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0)
            continue;
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!file)
            continue;
        const zip_int64_t n = zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        if (n == zip_int64_t(stat.size))
            parts.insert(QString::fromUtf8(stat.name), data);
    }
    zip_close(zip);
    return parts;
}

// Turns a Target, relative to the part a .rels file describes, into a hash key without a leading
// slash. For "word/_rels/document.xml.rels" the base is "word": "media/a.png" gives
// "word/media/a.png" and "../docProps/app.xml" gives "docProps/app.xml". For "_rels/.rels" the
// base is empty, so targets start at the package root.
inline QString resolveTarget(const QString &relsPart, const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    // "word/_rels/document.xml.rels" describes "word/document.xml".
    QString base = relsPart.section(u'/', 0, -3);
    QStringList path = base.isEmpty() ? QStringList() : base.split(u'/');
    for (const QString &piece : target.split(u'/')) {
        if (piece == u"..")
            path.removeLast();
        else if (piece != u".")
            path << piece;
    }
    return path.join(u'/');
}

struct Relationship {
    QString type;
    QString target;
    bool external = false;
};

// Keys every Relationship element by its Id, ignoring namespaces. A repeated Id keeps the last
// one, and a parse error just ends the loop with what was read.
inline QHash<QString, Relationship> relationships(const QByteArray &xml)
{
    QHash<QString, Relationship> rels;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"Relationship") {
            const auto a = reader.attributes();
            rels.insert(a.value(u"Id"_s).toString(),
                        {a.value(u"Type"_s).toString(), a.value(u"Target"_s).toString(),
                         a.value(u"TargetMode"_s) == u"External"});
        }
    }
    return rels;
}

// Everything a word processor needs to open the package: well-formed parts,
// a content type for each, and every internal relationship pointing at a part.
inline QString packageProblem(const Package &parts)
{
    // The first problem found is returned as a message; an empty string means every check passed.
    for (const char *required : {"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                 "word/_rels/document.xml.rels", "word/styles.xml", "word/settings.xml",
                                 "docProps/core.xml", "docProps/app.xml"})
        if (!parts.contains(QString::fromLatin1(required)))
            return u"missing part "_s + QString::fromLatin1(required);

    // Defaults are kept as lower-case extensions and overrides without their leading slash, the
    // same form as the package keys.
    QSet<QString> defaults, overrides;
    QXmlStreamReader types(parts.value(u"[Content_Types].xml"_s));
    while (!types.atEnd()) {
        if (types.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (types.name() == u"Default")
            defaults << types.attributes().value(u"Extension"_s).toString().toLower();
        else if (types.name() == u"Override")
            overrides << types.attributes().value(u"PartName"_s).toString().mid(1);
    }
    for (const QString &part : overrides)
        if (!parts.contains(part))
            return u"content type for a missing part "_s + part;

    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        const QString &name = it.key();
        if (name.endsWith(u".xml") || name.endsWith(u".rels")) {
            QXmlStreamReader reader(it.value());
            while (!reader.atEnd())
                reader.readNext();
            if (reader.hasError())
                return name + u" is not well-formed: "_s + reader.errorString();
        }
        // A part needs either an override or a default for its last extension, compared
        // case-insensitively: "word/media/a.PNG" passes with a "png" default.
        if (name != u"[Content_Types].xml" && !overrides.contains(name)
            && !defaults.contains(name.section(u'.', -1).toLower()))
            return u"no content type for "_s + name;
        // Each non-external target must resolve to a part in the archive. External targets such as
        // hyperlink URLs are not checked.
        if (name.endsWith(u".rels")) {
            const auto rels = relationships(it.value());
            for (const Relationship &rel : rels)
                if (!rel.external && !parts.contains(resolveTarget(name, rel.target)))
                    return name + u" points at a missing part "_s + rel.target;
        }
    }
    return {};
}

// size is in points, and flags holds one letter per enabled toggle in the order read. embed and
// cx/cy are set only for picture runs.
struct Run {
    QString text;
    QString font;
    double size = 0;
    QString flags;   // b i u s
    QString color;
    QString link;    // relationship id
    QString embed;   // picture relationship id
    qint64 cx = 0, cy = 0;

    // flags are reordered to b, i, u, s so that "sb" and "bs" compare equal. An italic, red,
    // 8-point Arial "a" gives "a|Arial|8|i|FF0000".
    QString describe() const
    {
        QString canonical;
        for (QChar flag : u"bius"_s)
            if (flags.contains(flag))
                canonical += flag;
        return u"%1|%2|%3|%4|%5"_s.arg(text, font, QString::number(size), canonical, color);
    }
};

// numId and level come from numPr, with 0 meaning no list. inTable marks paragraphs inside any
// table cell, which texts() and alignments() skip.
struct Paragraph {
    QString text;
    QString jc;
    int numId = 0;
    int level = 0;
    bool inTable = false;
    QList<Run> runs;
};

struct Body {
    QList<Paragraph> paragraphs;
    int pageBreaks = 0;
    QStringList tables;  // rows split by ';', cells by '|'; "+N" grid span, "^" continued, "*" merge start

    QStringList texts() const
    {
        QStringList out;
        for (const Paragraph &p : paragraphs)
            if (!p.inTable)
                out << p.text;
        return out;
    }
    QStringList alignments() const
    {
        QStringList out;
        for (const Paragraph &p : paragraphs)
            if (!p.inTable)
                out << p.jc;
        return out;
    }
    QStringList textRuns() const
    {
        QStringList out;
        for (const Paragraph &p : paragraphs)
            for (const Run &r : p.runs)
                if (r.embed.isEmpty() && !r.text.isEmpty())
                    out << r.describe();
        return out;
    }
};

// A toggle is on when w:val is absent or empty; "0", "false" and "none" turn it off, as in <w:u
// w:val="none"/>.
inline bool on(const QXmlStreamAttributes &a)
{
    const auto v = a.value(W, u"val"_s);
    return v.isEmpty() || (v != u"0" && v != u"false" && v != u"none");
}

// Keeps the current paragraph, run, hyperlink id and a stack of open tables while streaming once
// through the part. Start tags open items and set properties. End tags close them, folding cells
// into rows and rows into one string per table. Malformed XML ends parsing with a warning, and
// what was read so far is returned.
inline Body parseBody(const QByteArray &xml)
{
    Body body;
    QXmlStreamReader reader(xml);
    // Both point at the last element of their list and are re-taken after each append, because an
    // append may move the elements.
    Paragraph *paragraph = nullptr;
    Run *run = nullptr;
    QString link;
    // Per open table: finished rows, the current row's cells, the current cell's mark and its
    // paragraph texts. Nested tables push an entry, so end tags always finish the innermost table.
    struct Table { QStringList rows; QStringList cells; QString mark; QStringList texts; };
    QList<Table> tables;
    bool inParagraphProperties = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        const QStringView name = reader.name();
        if (token == QXmlStreamReader::EndElement) {
            if (reader.namespaceUri() != W)
                continue;
            if (name == u"p") {
                if (!tables.isEmpty())
                    tables.last().texts << paragraph->text;
                paragraph = nullptr;
            } else if (name == u"r") {
                run = nullptr;
            } else if (name == u"pPr") {
                inParagraphProperties = false;
            } else if (name == u"hyperlink") {
                link.clear();
            } else if (name == u"tc") {
                // A cell is its mark plus its paragraph texts joined by '/'. A restarting cell
                // holding "r0c0" gives "*r0c0"; a continued cell with one empty paragraph gives
                // "^".
                tables.last().cells << tables.last().mark + tables.last().texts.join(u'/');
            } else if (name == u"tr") {
                tables.last().rows << tables.last().cells.join(u'|');
                tables.last().cells.clear();
            } else if (name == u"tbl") {
                body.tables << tables.takeLast().rows.join(u';');
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto a = reader.attributes();
        const QString val = a.value(W, u"val"_s).toString();
        if (reader.namespaceUri() != W) {
            if (name == u"blip" && run)
                run->embed = a.value(R, u"embed"_s).toString();
            else if (name == u"extent" && run) {
                run->cx = a.value(u"cx"_s).toLongLong();
                run->cy = a.value(u"cy"_s).toLongLong();
            }
            continue;
        }
        if (name == u"p") {
            body.paragraphs.append(Paragraph());
            paragraph = &body.paragraphs.last();
            paragraph->inTable = !tables.isEmpty();
        } else if (name == u"tc") {
            tables.last().mark.clear();
            tables.last().texts.clear();
        } else if (name == u"gridSpan") {
            // vMerge "restart" marks the first cell; any other value, or none, marks a continued
            // cell.
            tables.last().mark += u"+"_s + val;
        } else if (name == u"vMerge") {
            tables.last().mark += val == u"restart" ? u"*"_s : u"^"_s;
        } else if (name == u"tbl") {
            tables.append(Table());
        } else if (name == u"pPr") {
            inParagraphProperties = true;
        } else if (inParagraphProperties) {
            if (name == u"jc")
                paragraph->jc = val;
            else if (name == u"numId")
                paragraph->numId = val.toInt();
            else if (name == u"ilvl")
                paragraph->level = val.toInt();
        } else if (name == u"hyperlink") {
            link = a.value(R, u"id"_s).toString();
        } else if (name == u"r") {
            paragraph->runs.append(Run());
            run = &paragraph->runs.last();
            run->link = link;
        } else if (run) {
            if (name == u"rFonts") {
                run->font = a.value(W, u"ascii"_s).toString();
            } else if (name == u"sz") {
                // w:sz counts half-points: val 40 gives 20.
                run->size = val.toDouble() / 2;
            } else if (name == u"b" && on(a)) {
                run->flags += u'b';
            } else if (name == u"i" && on(a)) {
                run->flags += u'i';
            } else if (name == u"u" && on(a)) {
                run->flags += u'u';
            } else if (name == u"strike" && on(a)) {
                run->flags += u's';
            } else if (name == u"color") {
                run->color = val;
            } else if (name == u"t") {
                // readElementText consumes the closing tag, so no end element for w:t is seen. The
                // text goes to both the run and its paragraph.
                const QString text = reader.readElementText();
                run->text += text;
                paragraph->text += text;
            } else if (name == u"tab") {
                run->text += u'\t';
                paragraph->text += u'\t';
            } else if (name == u"br") {
                // A page break is only counted; any other w:br adds a line feed.
                if (a.value(W, u"type"_s) == u"page") {
                    ++body.pageBreaks;
                } else {
                    run->text += u'\n';
                    paragraph->text += u'\n';
                }
            }
        }
    }
    if (reader.hasError())
        qWarning() << "document.xml:" << reader.errorString();
    return body;
}

} // namespace docxread
