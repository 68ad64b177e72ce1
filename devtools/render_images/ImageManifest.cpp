/*
 * Reads a line-based manifest into a list of image entries and a table of named colour palettes.
 * Each line is checked as it is read, and loading stops at the first bad line with a message of
 * the form "path:line: reason". Palette names used by entries are checked against the table only
 * after the whole file has been read, so a palette line may come after the entries that use it.
 * The file-local helpers check sizes, colours and output paths, and the static icon helpers give
 * the fixed folder layout that icons are written into.
 */
#include "ImageManifest.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Accepts only "<W>x<H>" with one to four digits on each side, so "640x480" gives QSize(640, 480).
// "0x16" matches the pattern but fails the positive check, and *size has already been written by
// then.
bool parseSize(const QString &text, QSize *size)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,4})x(\\d{1,4})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    *size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
    return size->width() > 0 && size->height() > 0;
}

bool isColour(const QString &text)
{
    // Exactly six hex digits after '#', in either case; "#fff" and "#ffffff80" are both refused.
    static const QRegularExpression re(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return re.match(text).hasMatch();
}

// Outputs stay inside the Images folder whatever the manifest says.
bool isSafeOutput(const QString &path)
{
    // Refuses empty and absolute paths, any backslash and any ".." component after splitting on
    // '/'. "a/../b" fails, while "a/..b" passes because its component is "..b".
    return !path.isEmpty() && !path.startsWith(u'/') && !path.contains(u'\\')
        && !path.split(u'/').contains(QStringLiteral(".."));
}

} // namespace

const QList<int> &ImageManifest::iconSizes()
{
    // Edge lengths in pixels, in the order icons are rendered; each icon is written once per size,
    // into the folder that iconFolder names.
    static const QList<int> sizes{24, 32, 48};
    return sizes;
}

QString ImageManifest::iconFolder(int size)
{
    return QStringLiteral("Icons/Basic/%1x%1").arg(size);
}

QList<QPair<QString, QString>> ImageManifest::palette(const QString &name) const
{
    return m_palettes.value(name);
}

bool ImageManifest::load(const QString &path, QString *error)
{
    // Both containers are cleared up front, but nothing is rolled back on failure, so a failed
    // load keeps the entries and palettes read before the bad line.
    m_entries.clear();
    m_palettes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("%1: cannot open: %2").arg(path, file.errorString());
        return false;
    }
    int lineNo = 0;
    while (!file.atEnd()) {
        ++lineNo;
        // Trimmed first so that indented comments are still recognised and lines of blanks count
        // as empty.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Because the line is trimmed and not empty, splitting on whitespace runs always gives a
        // non-empty first field.
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")));
        auto fail = [&](const QString &why) {
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(why);
            return false;
        };
        const QString &word = f[0];
        if (word == u"palette") {
            if (f.size() < 3)
                return fail(QStringLiteral("palette needs a name and colour pairs"));
            QList<QPair<QString, QString>> pairs;
            // Fields from the third on are from=to pairs, e.g. "palette dark #000000=#E0E0E0"
            // gives one pair. A name defined twice keeps only its later pairs, since insert
            // replaces the earlier value.
            for (qsizetype i = 2; i < f.size(); ++i) {
                const QStringList pair = f[i].split(u'=');
                if (pair.size() != 2 || !isColour(pair[0]) || !isColour(pair[1]))
                    return fail(QStringLiteral("bad colour pair '%1'").arg(f[i]));
                pairs.append({pair[0], pair[1]});
            }
            m_palettes.insert(f[1], pairs);
            continue;
        }
        ImageEntry e;
        e.line = lineNo;
        if (word == u"icon")
            e.kind = ImageEntry::Kind::Icon;
        else if (word == u"glyph")
            e.kind = ImageEntry::Kind::Glyph;
        else if (word == u"picture")
            e.kind = ImageEntry::Kind::Picture;
        else if (word == u"mask")
            e.kind = ImageEntry::Kind::Mask;
        else
            return fail(QStringLiteral("unknown kind '%1'").arg(word));

        // Field counts including the kind: an icon takes exactly 3, a picture or mask exactly 4,
        // and a glyph 4 or 5. Only glyphs can therefore carry the palette in field five.
        const bool sized = e.kind != ImageEntry::Kind::Icon;
        const qsizetype needed = sized ? 4 : 3;
        const qsizetype allowed = e.kind == ImageEntry::Kind::Glyph ? 5 : needed;
        if (f.size() < needed || f.size() > allowed)
            return fail(QStringLiteral("wrong number of fields"));
        e.source = f[1];
        e.output = f[2];
        // Icon outputs must be bare file names, because render prefixes them with each size folder
        // itself.
        if (!isSafeOutput(e.output) || (!sized && e.output.contains(u'/')))
            return fail(QStringLiteral("bad output path '%1'").arg(e.output));
        if (sized && !parseSize(f[3], &e.size))
            return fail(QStringLiteral("bad size '%1'").arg(f[3]));
        if (f.size() == 5)
            e.palette = f[4];

        // Compares the text after the last '.', lower-cased, so "Logo.PNG" counts as png. Icons
        // take png only, pictures png or jpg, and glyphs and masks bmp.
        const QString suffix = e.output.section(u'.', -1).toLower();
        const bool suffixOk = e.kind == ImageEntry::Kind::Icon ? suffix == u"png"
            : e.kind == ImageEntry::Kind::Picture ? (suffix == u"png" || suffix == u"jpg")
                                                  : suffix == u"bmp";
        if (!suffixOk)
            return fail(QStringLiteral("'%1' has the wrong file type for its kind").arg(e.output));
        m_entries.append(e);
    }
    // The error names the entry's own line, not the end of the file.
    for (const ImageEntry &e : m_entries) {
        if (!e.palette.isEmpty() && !m_palettes.contains(e.palette)) {
            *error = QStringLiteral("%1:%2: unknown palette '%3'").arg(path).arg(e.line).arg(e.palette);
            return false;
        }
    }
    return true;
}
