/*
 * Loads RTF fixture files from the folder named by RTF_FIXTURES and turns a QTextDocument into
 * text lines that tests can compare. describe walks the blocks in order. For each block it writes
 * one line from describeBlock, which covers direction, on-screen alignment, margins, page break,
 * list and table cell. It then writes one indented line for each run of neighbouring fragments
 * whose describeFormat strings are equal. Fonts are resolved against the document's default font,
 * so properties set directly and properties inherited from that font describe alike. positionOf
 * finds a text's first offset in the document's raw text.
 */
#include "RtfTestDocuments.h"

#include "platform/rtf/RtfFormats.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QTextCursor>

namespace RtfTestDocuments {

QByteArray fixture(const QString &name)
{
    // RTF_FIXTURES must be defined as a string literal at build time, or QStringLiteral does not
    // compile.
    QFile file(QStringLiteral(RTF_FIXTURES) + u'/' + name);
    // A fixture that cannot be opened stops the whole run with qFatal, rather than letting a test
    // go on with empty data.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

QStringList fixtureNames()
{
    // Only *.rtf files, sorted by name, so data-driven tests get their rows in a stable order.
    return QDir(QStringLiteral(RTF_FIXTURES)).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
}

namespace {

QString describeFormat(const QTextCharFormat &f, const QFont &base)
{
    // resolve fills the properties this format leaves unset from the document's default font, so a
    // run with no family of its own reports the document's.
    const QFont font = f.font().resolve(base);
    QStringList parts;
    // families() is preferred when set; otherwise the single family() is used.
    parts << (font.families().isEmpty() ? font.family() : font.families().first());
    // The size as laid out: Qt works out a format's font against the
    // document's, heading steps included; pixels are shown at 96 dpi.
    const QFont shown = f.font();
    // RTF keeps sizes in half points.
    const double points = shown.pointSizeF() > 0 ? shown.pointSizeF() : shown.pixelSize() * 0.75;
    // Rounds to the nearest half point, for example 10.3 gives qRound(20.6) = 21 and so 10.5; a 16
    // px size is first turned into 12 points.
    parts << QString::number(qRound(points * 2) / 2.0);
    if (font.bold()) parts << QStringLiteral("bold");
    if (font.italic()) parts << QStringLiteral("italic");
    if (font.underline()) parts << QStringLiteral("underline");
    if (font.strikeOut()) parts << QStringLiteral("strike");
    // Colours are listed only when a brush is set, so text in the default colour adds no entry.
    if (f.foreground().style() != Qt::NoBrush) parts << QStringLiteral("fg=") + f.foreground().color().name();
    if (f.background().style() != Qt::NoBrush) parts << QStringLiteral("bg=") + f.background().color().name();
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) parts << QStringLiteral("super");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) parts << QStringLiteral("sub");
    if (f.isAnchor()) parts << QStringLiteral("href=") + f.anchorHref();
    // A charset of 0 is left out just like a missing one, so the two describe the same.
    if (f.hasProperty(RtfFormats::CharsetProperty) && f.intProperty(RtfFormats::CharsetProperty) != 0)
        parts << QStringLiteral("charset=") + QString::number(f.intProperty(RtfFormats::CharsetProperty));
    if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        parts << QStringLiteral("image %1x%2").arg(image.width()).arg(image.height());
    }
    return parts.join(u' ');
}

QString describeLength(const QTextLength &length)
{
    switch (length.type()) {
    // Fixed widths are rounded to whole pixels, percentages are kept as given, and every other
    // type reads "auto".
    case QTextLength::FixedLength: return QString::number(qRound(length.rawValue())) + QStringLiteral("px");
    case QTextLength::PercentageLength: return QString::number(length.rawValue()) + u'%';
    default: return QStringLiteral("auto");
    }
}

QString describeBlock(const QTextBlock &block)
{
    const QTextBlockFormat f = block.blockFormat();
    QStringList parts;
    parts << QStringLiteral("block");
    // Direction is listed only when the format sets it explicitly.
    if (f.hasProperty(QTextFormat::LayoutDirection))
        parts << (f.layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"));
    // The side the text keeps to on screen: Qt's left and right are the
    // line's start and end unless marked absolute.
    Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    // For example, a right-to-left block aligned AlignLeft without AlignAbsolute shows at the
    // right, so it is described as "right".
    if (block.textDirection() == Qt::RightToLeft && !(a & Qt::AlignAbsolute) && (a & (Qt::AlignLeft | Qt::AlignRight)))
        a ^= Qt::AlignLeft | Qt::AlignRight;
    // Left alignment is the unmarked case, so it adds no word; centre is tested first because it
    // wins over the other flags.
    if (a & Qt::AlignHCenter) parts << QStringLiteral("center");
    else if (a & Qt::AlignRight) parts << QStringLiteral("right");
    else if (a & Qt::AlignJustify) parts << QStringLiteral("justify");
    auto px = [](double v) { return QString::number(qRound(v)); };
    // Zero margins are skipped and the others are rounded to whole pixels.
    if (f.leftMargin()) parts << QStringLiteral("left=") + px(f.leftMargin());
    if (f.rightMargin()) parts << QStringLiteral("right=") + px(f.rightMargin());
    if (f.textIndent()) parts << QStringLiteral("first=") + px(f.textIndent());
    if (f.topMargin()) parts << QStringLiteral("before=") + px(f.topMargin());
    if (f.bottomMargin()) parts << QStringLiteral("after=") + px(f.bottomMargin());
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) parts << QStringLiteral("pagebreak");
    if (const QTextList *list = block.textList())
        parts << QStringLiteral("list style=%1 level=%2 item=%3")
                     .arg(int(list->format().style())).arg(list->format().indent()).arg(list->itemNumber(block));
    if (QTextTable *table = QTextCursor(block).currentTable()) {
        const QTextTableCell cell = table->cellAt(block.position());
        parts << QStringLiteral("cell %1,%2 of %3x%4").arg(cell.row()).arg(cell.column())
                     .arg(table->rows()).arg(table->columns());
        // A cell can hold several blocks, so table width and column widths are written once, on
        // the first block of cell 0,0.
        if (cell.row() == 0 && cell.column() == 0 && block == cell.firstCursorPosition().block()) {
            QStringList columns;
            for (const QTextLength &l : table->format().columnWidthConstraints())
                columns << describeLength(l);
            parts << QStringLiteral("width=") + describeLength(table->format().width())
                  << QStringLiteral("columns=") + columns.join(u',');
        }
    }
    return parts.join(u' ');
}

} // namespace

QStringList describe(const QTextDocument &document)
{
    QStringList lines;
    const QFont base = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lines << describeBlock(block);
        // An empty block has no fragments, so its block character format is listed as the "mark"
        // to keep an empty paragraph's formatting visible.
        if (block.text().isEmpty())
            lines << QStringLiteral("  mark: ") + describeFormat(block.charFormat(), base);
        // Runs of equal formatting are one entry however Qt split them.
        QString runText;
        QString runFormat;
        auto flush = [&] {
            if (!runText.isEmpty())
                lines << QStringLiteral("  [") + runText + QStringLiteral("] ") + runFormat;
            runText.clear();
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString format = describeFormat(fragment.charFormat(), base);
            // Image fragments always start a new run, so two equal images next to each other still
            // give two entries.
            if (format != runFormat || fragment.charFormat().isImageFormat())
                flush();
            runFormat = format;
            QString text = fragment.text();
            // Soft line breaks become "<br>" so a run stays on one output line.
            text.replace(QChar::LineSeparator, QLatin1String("<br>"));
            runText += text;
        }
        flush();
    }
    return lines;
}

int positionOf(const QTextDocument &document, const QString &text)
{
    // indexOf returns -1 when the text does not occur; the cast narrows qsizetype to int.
    return int(document.toRawText().indexOf(text));
}

} // namespace RtfTestDocuments
