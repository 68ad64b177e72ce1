// The main window's record clipboard and the document properties panel.

#include "app/window/TMainForm.h"

#include "app/book/BookController.h"
#include "app/editor/EditorPane.h"
#include "book/BookLog.h"
#include "book/DBEdit.h"
#include "book/DBGrid.h"
#include "book/DBRichEdit.h"
#include "book/Table.h"
#include "context/AppContext.h"
#include "editor/DocumentPropertiesPanel.h"
#include "editor/TextStatistics.h"
#include "export/TWordForm.h"
#include "app/options/TTuneForm.h"
#include "help/TAboutForm.h"
#include "bookshelf/LibrarySearch.h"
#include "bookshelf/TSearchForm.h"
#include "library/SearchIndex.h"
#include "platform/NativePath.h"
#include "tools/CalculatorLink.h"
#include "help/UserGuide.h"
#include "platform/AppError.h"
#include "platform/rtf/RichClipboard.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/skin/SkinMessageBox.h"
#include "platform/widgets/RoundedGroupBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QClipboard>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

void TMainForm::CopyRecordButtonClick()
{
    Table *table = m_book->table();
    // An empty book has nothing to copy; the record clipboard keeps what it held before.
    if (table->count() < 1)
        return;
    // The flag is set before copying and cleared again in the catch, so a failure part way through
    // leaves the record clipboard marked empty.
    RecordClipboardFilled = true;
    try {
        // What the record holds, not what is being typed.
        RecordClipboard.caption = table->fieldValue(QStringLiteral("Caption")).toString();
        // The body is kept as the stored field bytes, so a paste writes back exactly what the
        // record held.
        RecordClipboard.body = table->fieldValue(QStringLiteral("Description")).toByteArray();
        // Other programs get the caption line, an empty line and the body as
        // the controls show them; the editor's selection stays as it was.
        QTextDocument composed;
        QTextCursor cursor(&composed);
        QTextCharFormat captionFormat;
        // The caption is written in the caption box's font, so other programs see it in the font
        // the box uses.
        captionFormat.setFont(m_editor->captionBox()->font());
        QTextBlockFormat left;
        left.setAlignment(Qt::AlignLeft);
        cursor.setBlockFormat(left);
        cursor.insertText(m_editor->captionBox()->text(), captionFormat);
        // Each insertBlock ends a paragraph with a default character format, so the caption's font
        // does not carry into the empty line or the body.
        cursor.insertBlock(left, QTextCharFormat());
        cursor.insertBlock(left, QTextCharFormat());
        const QTextDocument *body = m_editor->bodyEditor()->document();
        cursor.insertFragment(QTextDocumentFragment(body));
        // RichClipboard::copyPictures is given the composed document and the editor's document
        // before the mime data is built.
        RichClipboard::copyPictures(&composed, body, &composed);
        QTextCursor all(&composed);
        all.select(QTextCursor::Document);
        // The whole composed document is selected so the mime data covers caption, empty line and
        // body; the clipboard takes ownership of the QMimeData.
        QGuiApplication::clipboard()->setMimeData(RichClipboard::mimeDataFor(all));
        // After a successful copy, focus moves to the caption frame and the editing status text is
        // cleared.
        CaptionGroupBox->setFocus();
        m_editor->setEditingStatus(QString());
    } catch (const std::exception &error) {
        // Any std::exception ends the copy here with a log entry.
        qCWarning(lcBook) << "the record could not be copied:" << error.what();
        RecordClipboardFilled = false;
    }
}

void TMainForm::PasteRecordButtonClick()
{
    Table *table = m_book->table();
    // A paste needs a book with at least one record, as the copy does.
    if (table->count() < 1)
        return;
    // Only the flag counts: a copy that never ran or that failed gives this warning.
    if (!RecordClipboardFilled) {
        SkinMessageBox::show(this, SkinMessageBox::Warning,
                             m_context.text(QStringLiteral("Messages"), QStringLiteral("ClipboardIsEmpty")),
                             SkinMessageBox::Yes);
        return;
    }
    try {
        // A new record is started first; an AppError from it goes to the catch before any field is
        // written.
        DBNavNewButtonClick();
        // Into the record; the caption box and the editor show it from there.
        table->setFieldValue(QStringLiteral("Caption"), RecordClipboard.caption);
        table->setFieldValue(QStringLiteral("Description"), RecordClipboard.body);
        // The save command posts the record and then puts the table back into editing.
        DBNavSaveButtonClick();
    } catch (const AppError &error) {
        // A new record already started stays for the user to save or cancel.
        qCWarning(lcBook) << "the record could not be pasted:" << error.message();
    }
}

void TMainForm::DocumentPropetiesButtonClick()
{
    Table *table = m_book->table();
    // With no records the panel can be neither opened nor closed by this button.
    if (table->count() < 1)
        return;
    DocumentPropertiesPanel *panel = m_editor->propertiesPanel();
    // The button toggles: showing is the panel's state before the press.
    const bool showing = m_editor->propertiesShown();
    // When the panel closes, the caption box and grid come back only for an editable book; e.g. in
    // the placeholder book they stay disabled. While it is open, all three controls, the navigator
    // too, are disabled.
    m_editor->captionBox()->setEnabled(showing && m_bookEditable);
    MainDBGrid->setEnabled(showing && m_bookEditable);
    DBNavGroupBox->setEnabled(showing);
    if (showing) {
        m_editor->showProperties(false);
        return;
    }
    const QString captions = QStringLiteral("Captions");
    QStringList rowCaptions;
    for (const char *key : {"DocumentPropetiesName", "DocumentPropetiesCreated", "DocumentPropetiesModified",
                            "DocumentPropetiesLines", "DocumentPropetiesWords", "DocumentPropetiesCharacters",
                            "DocumentPropetiesSpaces", "DocumentPropetiesCharactersAndSpaces"})
        rowCaptions << m_context.text(captions, QString::fromLatin1(key));
    // Counted before the panel hides the editor: the lines as it shows them.
    DBRichEdit *body = m_editor->bodyEditor();
    const int lines = body->lineCount();
    // The panel shows the calculating caption while the counts are made, and its own caption once
    // they are set.
    panel->setCaption(m_context.text(captions, QStringLiteral("DocumentPropetiesCalculate")));
    panel->setCaptions(rowCaptions);
    m_editor->showProperties(true);
    // Characters and spaces are counted apart; the last row adds them, e.g. 40 characters and 9
    // spaces give 49.
    const TextStatistics counts = TextStatistics::count(body->toPlainText());
    const StatusTexts &status = m_texts.status;
    // The prefix picks the field names: "" reads DayOfWeek, Date and Time, while "Modified" reads
    // ModifiedDayOfWeek, ModifiedDate and ModifiedTime, joined by a space.
    const auto stamp = [&status, table](const char *prefix) {
        const QString p = QString::fromLatin1(prefix);
        return status.stamp(table->fieldValue(p + QStringLiteral("DayOfWeek")), table->fieldValue(p + QStringLiteral("Date")),
                            table->fieldValue(p + QStringLiteral("Time")), QStringLiteral(" "));
    };
    // Eight values in the same order as the eight row captions.
    panel->setValues({table->fieldValue(QStringLiteral("Caption")).toString(), stamp(""), stamp("Modified"),
                      QString::number(lines), QString::number(counts.words), QString::number(counts.characters),
                      QString::number(counts.spaces), QString::number(counts.characters + counts.spaces)});
    panel->setCaption(m_context.text(captions, QStringLiteral("DocumentPropeties")));
}

void TMainForm::WordButtonClick()
{
    // The date line of a record reads as the status bar's creation stamp.
    const StatusTexts status = m_texts.status;
    // The status texts are copied into the lambda, so the callback does not read m_texts while the
    // modal form runs.
    TWordForm form(m_context, [status](const QVariant &day, const QVariant &date, const QVariant &time) {
        return status.stamp(day, date, time);
    }, this);
    form.exec();
}

void TMainForm::AboutButtonClick()
{
    // A modal dialog on the stack, gone when exec returns.
    TAboutForm about(m_context, this);
    about.exec();
}

void TMainForm::SysMenuMySiteClick()
{
    // The guide is opened from the program folder; a false result is only logged.
    if (!UserGuide::open(m_context.folders().program))
        qCWarning(lcBook) << "the user guide could not be opened";
}

void TMainForm::OptionsButtonClick()
{
    // The options form is modal and gets the window itself as well as the context.
    TTuneForm options(*this, m_context);
    options.exec();
}

void TMainForm::refreshAfterOptions()
{
    // Appearance, calculator settings and texts come first; the record is then put back into
    // editing, and the fonts are applied even when that failed.
    applyAppearanceSettings();
    m_calculator->loadSettings();
    LocaliseMainForm();
    try {
        m_book->table()->edit();
    } catch (const AppError &error) {
        ErrorDisplay::show(error);
    }
    applyRecordFonts();
}

void TMainForm::SearchLibraryClick()
{
    auto *search = new TSearchForm(m_context, this);
    // Every press opens another search window that is not modal, and the cached index is dropped
    // so the next searchIndexReady opens it again and looks the book up afresh.
    search->show();
    // The window may have made the index: the book's saves go into it.
    m_searchIndex.reset();
}

bool TMainForm::showRecord(qint64 recordKey, const QStringList &words)
{
    Table *table = m_book->table();
    // A pending record that cannot be saved stops the jump before moveToKey runs; an unknown key
    // also returns false.
    if (!savePendingRecord() || !table->moveToKey(recordKey))
        return false;
    table->edit();
    if (!words.isEmpty()) {
        // As the index matches: each word by its start, in this order.
        QStringList parts;
        for (const QString &w : words)
            parts << QRegularExpression::escape(w);
        // E.g. words "red" and "fox" give \bred\W+fox, matched case-insensitively with Unicode
        // word classes, so "Red, fox" is found; escaping keeps each word literal.
        const QRegularExpression pattern(QStringLiteral("\\b") + parts.join(QStringLiteral("\\W+")),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::UseUnicodePropertiesOption);
        // With no match, find returns a null cursor: the caret stays where it is and only focus
        // moves.
        QTextCursor found = m_editor->bodyEditor()->document()->find(pattern);
        if (!found.isNull())
            m_editor->bodyEditor()->setTextCursor(found);
    }
    m_editor->bodyEditor()->setFocus();
    return true;
}

QString TMainForm::currentBookFile() const
{
    // The folder is joined without a separator, so it must end in one.
    return nativePath(m_context.currentBook().folder + QStringLiteral("bf.db"));
}

bool TMainForm::searchIndexReady()
{
    // The index is a help, never a condition: a failure here is only logged.
    try {
        const CurrentBook &book = m_context.currentBook();
        // The help library's scratch books are in no index.
        if (book.placeholder || m_context.flags().helpMode)
            return false;
        // The index is opened once and kept, and its path is looked up once and cached; a missing
        // index file gives false, and no index is made here.
        if (!m_searchIndex) {
            if (m_searchIndexPath.isEmpty())
                m_searchIndexPath = LibrarySearch::indexPath(m_context.folders());
            if (m_searchIndexPath.isEmpty() || !QFileInfo::exists(m_searchIndexPath))
                return false;
            m_searchIndex = std::make_unique<SearchIndex>(m_searchIndexPath);
            // A failed open drops the object, so the next call tries again.
            if (!m_searchIndex->open()) {
                m_searchIndex.reset();
                return false;
            }
            // A freshly opened index needs the book's id looked up again.
            m_searchBookId = 0;
        }
        // The id comes from the library's book entry with the same ref; with no match it stays 0
        // and the lookup runs again on each call.
        if (m_searchBookId == 0)
            for (const LibrarySearch::Book &b : LibrarySearch::books(m_context.folders()))
                if (b.ref == book.ref)
                    m_searchBookId = b.id;
        // Ready only with an open index and a known book id.
        return m_searchBookId != 0;
    } catch (const std::exception &error) {
        qCWarning(lcBook) << "the search index cannot be used:" << error.what();
        return false;
    }
}

void TMainForm::updateSearchIndex(qint64 deletedKey)
{
    if (!searchIndexReady())
        return;
    try {
        Table *table = m_book->table();
        const QString file = currentBookFile();
        // A non-zero key means that record was deleted; zero means the current record was saved.
        if (deletedKey != 0) {
            m_searchIndex->recordDeleted(m_searchBookId, deletedKey, file, m_stampBeforeWrite);
        } else {
            // The saved entry takes caption, plain text and date from the stored fields, with the
            // book file and the stamp taken before the write.
            m_searchIndex->recordSaved(m_searchBookId, table->recordKey(),
                                       table->fieldValue(QStringLiteral("Caption")).toString(),
                                       table->fieldValue(QStringLiteral("PlainText")).toString(),
                                       table->fieldValue(QStringLiteral("Date")).toString(), file, m_stampBeforeWrite);
        }
        // A batch of replacements may yet be undone as a whole: the book is
        // read again at the next search, whatever it then holds.
        if (table->inBatch())
            m_searchIndex->forgetStamp(m_searchBookId);
    } catch (const std::exception &error) {
        // A failed update is only logged; the record's own save is not undone.
        qCWarning(lcBook) << "the search index was not brought up to date:" << error.what();
    }
}
