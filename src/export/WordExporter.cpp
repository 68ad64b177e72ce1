/*
 * Exports a book's records into a new Word document and picks a fresh file name for it. exportBook
 * opens the book's table in caption or date order, optionally writes a title page, then builds
 * each record as a QTextDocument through composeRecord and pastes it into the document's
 * WordSelection. Records are separated by page breaks or blank lines, and the document is saved to
 * outputPath. Reading errors are caught as AppError and turned into a Result, with the message
 * kept in m_error for errorText().
 */
#include "export/WordExporter.h"

#include "book/Table.h"
#include "export/ExportLog.h"
#include "export/WordApplication.h"
#include "platform/AppError.h"
#include "platform/rtf/RichClipboard.h"
#include "platform/rtf/RtfReader.h"
#include "settings/ColorCode.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// Any value outside the three listed ones falls back to left alignment.
Qt::Alignment qtAlignment(WordExportOptions::Align align)
{
    switch (align) {
    case WordExportOptions::Align::Left: return Qt::AlignLeft;
    case WordExportOptions::Align::Center: return Qt::AlignHCenter;
    case WordExportOptions::Align::Right: return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

QTextCharFormat charFormat(const FontSpec &font)
{
    QTextCharFormat format;
    format.setFontFamilies({font.name});
    // A size of zero or less falls back to 8 points.
    format.setFontPointSize(font.size > 0 ? font.size : 8);
    format.setFontWeight(font.styles.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.styles.italic);
    format.setFontUnderline(font.styles.underline);
    format.setFontStrikeOut(font.styles.strikeOut);
    // The colour is set only when ColorCode::toColor yields one; otherwise the text keeps the
    // document's default colour.
    if (const std::optional<QColor> color = ColorCode::toColor(font.color))
        format.setForeground(*color);
    return format;
}

// A line in its font and alignment, then an empty line.
void insertLine(QTextCursor &cursor, const QString &text, const FontSpec &font, WordExportOptions::Align align)
{
    QTextBlockFormat block;
    block.setAlignment(qtAlignment(align));
    // Formats the block the cursor is already in, so the text line itself takes the alignment.
    cursor.setBlockFormat(block);
    cursor.insertText(text, charFormat(font));
    // Ends the text line; the empty line after it keeps the same alignment and font.
    cursor.insertBlock(block, charFormat(font));
    // A block with default formats, so the next line or the body does not inherit the date or
    // caption formatting.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

} // namespace

WordExporter::WordExporter(const WordExportOptions &options, StampText stampText)
    : m_options(options), m_stampText(std::move(stampText))
{
}

void WordExporter::composeRecord(QTextDocument *target, const QVariant &day, const QVariant &date,
                                 const QVariant &time, const QString &caption, const QByteArray &body) const
{
    // Appends at the end, so repeated calls on one target stack records one after another.
    QTextCursor cursor(target);
    cursor.movePosition(QTextCursor::End);
    // With insertDate on but no StampText given, an empty date line and its blank line are still
    // written.
    if (m_options.insertDate)
        insertLine(cursor, m_stampText ? m_stampText(day, date, time) : QString(), m_options.dateFont,
                   m_options.dateAlign);
    if (m_options.insertCaption)
        insertLine(cursor, caption, m_options.captionFont, m_options.captionAlign);
    QTextDocument bodyDocument;
    // The body is parsed into a document of its own and then inserted as a whole fragment at the
    // cursor.
    RtfReader::read(body, &bodyDocument);
    cursor.insertFragment(QTextDocumentFragment(&bodyDocument));
    // Runs after the fragment is inserted and while bodyDocument still exists, since it is
    // destroyed when this method returns.
    RichClipboard::copyPictures(target, &bodyDocument, target);
}

void WordExporter::titlePage(WordSelection &selection, const QString &bookName) const
{
    // The 25 empty paragraphs go in and are collapsed first, so they keep the current font and
    // only the book name below takes the title font.
    selection.InsertAfter(QString(25, u'\n'));
    selection.Collapse();
    selection.InsertAfter(bookName);
    // The title font without its colour and character set.
    WordFont &font = selection.Font();
    font.name = m_options.titleFont.name;
    font.size = m_options.titleFont.size;
    // Each style is OR-ed with the font already in effect, so a style that is on stays on.
    font.bold = font.bold || m_options.titleFont.styles.bold;
    font.italic = font.italic || m_options.titleFont.styles.italic;
    font.underline = font.underline || m_options.titleFont.styles.underline;
    font.strikeOut = font.strikeOut || m_options.titleFont.styles.strikeOut;
    selection.setAlignment(WordAlignment::Center);
    // Collapsing applies the title font to the selected name before the page break is added.
    selection.Collapse();
    selection.InsertBreak();
    selection.Collapse();
}

WordExporter::Result WordExporter::exportBook(const QString &bookFolder, bool byCaption, const QString &bookName,
                                              std::optional<qint64> onlyRecord, const QString &outputPath,
                                              const Progress &progress)
{
    m_error.clear();
    Table table;
    try {
        // The row order used below follows the order the table is opened in.
        table.open(bookFolder, QStringLiteral("bf.db"), byCaption ? Table::CaptionOrder : Table::DateOrder);
    } catch (const AppError &error) {
        m_error = error.message();
        qCWarning(lcExport) << "the book cannot be read:" << m_error;
        return Result::BookUnreadable;
    }
    // An empty book returns before Word is started, so no document is created or saved.
    const int total = table.rowCount();
    if (total < 1)
        return Result::NoRecords;

    WordApplication word;
    word.setCheckSpellingAsYouType(false);
    word.setCheckGrammarAsYouType(false);
    word.setCaption(bookName);
    WordDocument &document = word.DocumentsAdd();
    WordSelection &selection = document.Selection();
    if (m_options.printTitle)
        titlePage(selection, bookName);

    QList<int> rows;
    // If the key is not found, rows stays empty and a document with at most the title page is
    // still saved as Done.
    if (onlyRecord) {
        if (table.moveToKey(*onlyRecord))
            rows << table.currentRow();
    } else {
        for (int row = 0; row < total; ++row)
            rows << row;
    }
    try {
        for (int i = 0; i < rows.size(); ++i) {
            // Called before each record with the count done so far; false returns Cancelled
            // without saving.
            if (progress && !progress(i, int(rows.size())))
                return Result::Cancelled;
            table.moveToRow(rows[i]);
            QTextDocument record;
            composeRecord(&record, table.fieldValue(QStringLiteral("DayOfWeek")), table.fieldValue(QStringLiteral("Date")),
                          table.fieldValue(QStringLiteral("Time")), table.fieldValue(QStringLiteral("Caption")).toString(),
                          table.fieldValue(QStringLiteral("Description")).toByteArray());
            selection.Paste(record);
            selection.Collapse();
            // A single record gets no trailing break or blank lines.
            if (onlyRecord)
                break;
            if (m_options.insertBreak) {
                // No page break after the last record, so the document does not end with an empty
                // page.
                if (i + 1 < rows.size())
                    selection.InsertBreak();
            } else {
                // Four paragraph breaks between records, also after the last one.
                selection.InsertAfter(QString(4, u'\n'));
                selection.Collapse();
            }
        }
    } catch (const AppError &error) {
        m_error = error.message();
        qCWarning(lcExport) << "the book could not be read to the end:" << m_error;
        return Result::BookUnreadable;
    }
    // The final call reports completion; its return value is ignored.
    if (progress)
        progress(int(rows.size()), int(rows.size()));
    if (!document.saveAs(outputPath, &m_error)) {
        qCWarning(lcExport) << "the document could not be saved:" << m_error;
        return Result::SaveFailed;
    }
    return Result::Done;
}

QString WordExporter::freshDocumentPath(const QString &folder, const QString &bookName)
{
    // A file name may not hold every character a book name can.
    QString name = bookName;
    for (QChar &c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            c = u'_';
    name = name.trimmed();
    // A name made only of spaces and replaced characters' surroundings that trims to nothing
    // becomes "Book".
    if (name.isEmpty())
        name = QStringLiteral("Book");
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QString base = QDir(folder).filePath(name + u' ' + stamp);
    QString path = base + QStringLiteral(".docx");
    // When the name is taken, numbering starts at 2: "<base> (2).docx", then "<base> (3).docx",
    // until a free one is found.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral(" (%1).docx").arg(n);
    return path;
}
