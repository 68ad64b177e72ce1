// The main window as the library windows see it: the bookshelf, and the
// book they close and open when the user picks another one.

#include "app/window/TMainForm.h"

#include "app/book/BookController.h"
#include "app/editor/EditorPane.h"
#include "book/BookLog.h"
#include "book/DBEdit.h"
#include "book/DBRichEdit.h"
#include "book/Table.h"
#include "bookshelf/LibraryWindows.h"
#include "context/AppContext.h"
#include "organizer/TEditCollectionForm.h"
#include "tools/BackupCommands.h"
#include "tools/CalculatorLink.h"
#include "tools/TCalendarForm.h"
#include "platform/AppError.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/widgets/BalloonService.h"
#include "platform/widgets/RoundedGroupBox.h"

#include <algorithm>

void TMainForm::LibraryButtonClick()
{
    // The first run's balloon at the help button goes as the user moves on.
    if (m_context.flags().firstStart)
        m_balloons->close(BalloonService::EndOfHelpSlot);
    m_library->LibraryButtonClick();
}

void TMainForm::BackUpButtonClick()
{
    m_backup->BackUpButtonClick();
}

void TMainForm::RestoreBackUpButtonClick()
{
    m_backup->RestoreBackUpButtonClick();
}

void TMainForm::CalendarButtonClick()
{
    // Every press opens another calendar; each goes when it is closed.
    auto *calendar = new TCalendarForm(m_context, this);
    calendar->show();
}

void TMainForm::CalculatorButtonClick()
{
    m_calculator->CalculatorButtonClick();
}

void TMainForm::openOrganizer(int tabCollection)
{
    if (m_context.flags().helpMode) {
        // In help mode the tour drives it, so it is not modal.
        auto *organizer = new TEditCollectionForm(m_context, *m_library, tabCollection, this);
        organizer->setAttribute(Qt::WA_DeleteOnClose);
        m_library->setOrganizer(organizer);
        if (organizer->start())
            organizer->show();
        else
            organizer->deleteLater();
        return;
    }
    TEditCollectionForm organizer(m_context, *m_library, tabCollection, this);
    m_library->setOrganizer(&organizer);
    if (organizer.start())
        organizer.exec();
}

bool TMainForm::savePendingRecord()
{
    // The placeholder book holds nothing of the user's.
    if (!m_bookEditable)
        return true;
    Table *table = m_book->table();
    if (!table->isActive())
        return true;
    const bool pending = table->isModified() || m_editor->bodyEditor()->isModified()
                         || m_editor->captionBox()->isModified();
    try {
        if (pending) {
            if (!table->isEditing())
                table->edit();
            table->post();
        } else if (table->state() == Table::State::Insert) {
            // A new record nobody typed into is dropped, as leaving it would.
            table->cancel();
        }
        return true;
    } catch (const AppError &error) {
        // The user's text stays in the window; the book is not switched.
        ErrorDisplay::show(error);
        return false;
    }
}

bool TMainForm::CloseBook()
{
    return m_book->CloseBook();
}

bool TMainForm::OpenBook()
{
    if (!m_book->OpenBook())
        return false;
    try {
        m_book->clearRecordFlags();
        m_book->table()->edit();
        applyRecordFonts();
    } catch (const AppError &error) {
        // The book is open; only putting it into editing failed.
        qCWarning(lcBook) << "the opened book could not be put into editing:" << error.message();
    }
    return true;
}

QString TMainForm::openFailureText() const
{
    const QString messages = QStringLiteral("Messages");
    return m_context.text(messages, QStringLiteral("BookNotOpened"))
               .arg(m_context.currentBook().names.book, m_book->openProblemText())
           + QStringLiteral("\n") + m_context.text(messages, QStringLiteral("BookFile")).arg(m_book->bookFilePath());
}

void TMainForm::showBookNames(const BookNames &names)
{
    MainGroupBox->setCaption(names.collection);
    EditorGroupBox->setCaption(names.book);
    MainGroupBox->repaint();
    EditorGroupBox->repaint();
}

void TMainForm::appendBodyLine(const QString &text)
{
    // The placeholder book is never written.
    if (!m_bookEditable)
        return;
    // In an empty book this starts a record; an error stops here.
    m_book->table()->edit();
    m_editor->appendLastLine(text);
}

qint64 TMainForm::currentRecordKey() const
{
    return m_book->table()->recordKey();
}

BookHost::Place TMainForm::currentPlace() const
{
    const Table *table = m_book->table();
    if (!table->isActive())
        return {};
    return {table->recordKey(), table->currentRow()};
}

void TMainForm::returnToPlace(const Place &place)
{
    Table *table = m_book->table();
    if (!table->isActive() || table->rowCount() < 1 || place.row < 0)
        return;
    try {
        if (!table->moveToKey(place.key))
            table->moveToRow(std::min(place.row, table->rowCount() - 1));
        table->edit();
    } catch (const AppError &error) {
        // The book is open at its first record; only the place is lost.
        qCWarning(lcBook) << "the record the user was on could not be shown again:" << error.message();
    }
}
