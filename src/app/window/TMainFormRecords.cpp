// The main window's record commands, its keys, the search box, sorting and
// localisation.

#include "app/window/TMainForm.h"
#include "platform/NativePath.h"
#include "app/AppLog.h"

#include <QAction>
#include <QFileInfo>

#include "app/book/BookController.h"
#include "book/BookLog.h"
#include "app/commands/MainButtons.h"
#include "app/editor/EditorPane.h"
#include "book/DBEdit.h"
#include "book/DBGrid.h"
#include "book/DBRichEdit.h"
#include "book/EditKeys.h"
#include "book/Table.h"
#include "context/AppContext.h"
#include "platform/AppError.h"
#include "platform/skin/SkinMessageBox.h"
#include "platform/skin/StringTable.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/RoundedGroupBox.h"
#include "settings/Language.h"
#include "settings/Profile.h"

#include "platform/effects/Transition.h"

#include <QKeyEvent>
#include <QLineEdit>

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses in the caption box and the grid go through NameDBEditKeyDown first; only then
    // are Alt keys kept from typing.
    if ((watched == m_editor->captionBox() || watched == MainDBGrid) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        NameDBEditKeyDown(key);
        // An Alt key is a command key or nothing, never text.
        if (EditKeys::isAltKeyThatMustNotType(key))
            return true;
    }
    // A mouse press in the search box clears it, and losing focus puts the placeholder back.
    if (watched == SearchBox) {
        if (event->type() == QEvent::MouseButtonPress)
            SearchBoxClick();
        else if (event->type() == QEvent::FocusOut)
            SearchBoxExit();
    }
    // Every other event goes on to the base class.
    return QMainWindow::eventFilter(watched, event);
}

// Moving

void TMainForm::DBNavFirstButtonClick()
{
    // Moving is skipped in an empty book.
    if (m_book->table()->count() >= 1)
        m_book->table()->first();
}

void TMainForm::DBNavPriorButtonClick()
{
    // At the first record bof is set, so prior is not called.
    if (m_book->table()->count() >= 1 && !m_book->table()->bof())
        m_book->table()->prior();
}

void TMainForm::DBNavNextButtonClick()
{
    if (m_book->table()->count() >= 1 && !m_book->table()->eof())
        m_book->table()->next();
}

void TMainForm::DBNavLastButtonClick()
{
    if (m_book->table()->count() >= 1)
        m_book->table()->last();
}

// Editing

void TMainForm::DBNavNewButtonClick()
{
    Profile settings = m_context.settings();
    // The transition is prepared before the table changes. If anything throws it is deleted and
    // the error rethrown, so a caller such as the paste command sees it.
    Transition *transition = prepareNewRecordTransition();
    try {
        m_book->table()->edit();
        m_editor->captionBox()->setFocus();
        // With more than one record, the current record is posted before a new one is inserted;
        // with exactly one record it is not.
        if (m_book->table()->count() > 1) {
            m_book->table()->edit();
            m_book->table()->post();
        }
        m_book->table()->edit();
        m_book->table()->insert();
    } catch (...) {
        delete transition;  // no new record: nothing to reveal
        throw;
    }
    playNewRecordTransition(transition);
    // The settings opened at the start are flushed once the new record is shown.
    settings.flush();
}

void TMainForm::DBNavDeleteButtonClick()
{
    if (m_book->table()->count() < 1)
        return;
    const QString question = m_context.text(QStringLiteral("Messages"), QStringLiteral("BeforeDelete"));
    // Only OK deletes; No or a closed box leaves the record.
    if (SkinMessageBox::show(this, SkinMessageBox::Warning, question, SkinMessageBox::OK | SkinMessageBox::No)
        == SkinMessageBox::ResultOK)
        m_book->table()->remove();
}

void TMainForm::DBNavSaveButtonClick()
{
    // edit before post gives post a record in editing; the edit after it keeps the saved record
    // open for typing.
    m_book->table()->edit();
    m_book->table()->post();
    m_book->table()->edit();
}

void TMainForm::DBNavCancelButtonClick()
{
    m_book->table()->cancel();
}

void TMainForm::ItemsGroupBoxClick()
{
    if (!m_bookEditable)
        return;
    // A click on the group box starts editing, except in the placeholder book, which is never
    // written.
    m_book->table()->edit();
}

void TMainForm::NameDBEditKeyDown(QKeyEvent *event)
{
    // The control sees the key as well. The Alt keys of the record commands
    // are actions of the command table.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_editor->bodyEditor()->setFocus();
}

// Search box and sorting

void TMainForm::SearchBoxClick()
{
    // A click empties the box, so the placeholder text is not used as a search.
    SearchBox->clear();
}

void TMainForm::SearchBoxChange()
{
    try {
        // Each change of the text locates again; an inactive table is skipped.
        if (m_book->table()->isActive())
            m_book->table()->locate(SearchBox->text());
    } catch (const AppError &error) {
        // A search that cannot run leaves the current record where it is.
        qCWarning(lcBook) << "search box:" << error.message();
    }
}

void TMainForm::SearchBoxExit()
{
    SearchBox->setText(m_texts.searchPlaceholder);
    // A narrow box shows the text's start, not its end.
    SearchBox->setCursorPosition(0);
}

namespace {

void sortBy(const AppContext &context, Table *table, bool byCaption)
{
    // The order is only set when the book has records, but the choice is stored either way.
    if (table->count() >= 1)
        table->setOrder(byCaption ? Table::CaptionOrder : Table::DateOrder);
    Profile settings = context.settings();
    // Stored under Interface/SortByCaption and flushed at once.
    settings.writeBool(QStringLiteral("Interface"), QStringLiteral("SortByCaption"), byCaption);
    settings.flush();
}

} // namespace

void TMainForm::NameSortButtonClick()
{
    sortBy(m_context, m_book->table(), true);
}

void TMainForm::DateSortButtonClick()
{
    sortBy(m_context, m_book->table(), false);
}

// Localisation

void TMainForm::LocaliseMainForm()
{
    const LanguageFile language = m_context.language();
    // A missing language file is only logged; the texts are still loaded.
    if (QFileInfo::exists(nativePath(language.path())))
        qCInfo(lcApp) << "language file:" << nativePath(language.path());
    else
        qCWarning(lcApp) << "the language file is missing:" << nativePath(language.path());
    m_texts = InterfaceTexts::load(language);
    SearchBox->setText(m_texts.searchPlaceholder);
    // A narrow box shows the text's start, not its end.
    SearchBox->setCursorPosition(0);
    const CommandTable &commands = m_context.commands();
    for (const MainButton &b : kMainButtons)
    {
        // The Find button's key is the one that finds the next match.
        const CommandId keys = b.command == CommandId::Find ? CommandId::FindNextKey : b.command;
        // The tooltip is the button's hint followed by the key names bound to its command.
        m_buttons[b.tag]->setToolTip(
            hintWithKey(m_texts.hints.value(hintKey(b)), commands.info(keys).keys, m_texts.keyNames));
    }
    // The shared string table gets the entries of the loaded language.
    StringTable::setEntries(m_texts.stringTable);
    // The user guide action is looked up by object name; when it is absent, this step is skipped.
    if (auto *guide = findChild<QAction *>(QStringLiteral("SysMenuMySite")))
        guide->setText(m_context.text(QStringLiteral("Captions"), QStringLiteral("UserGuide")));
    m_editor->localise();
    MainDBGrid->setColumnTitle(0, m_texts.itemColumnTitle);
    sizeStatusPanels();
}

void TMainForm::switchLanguage(const QString &languageName)
{
    Profile settings = m_context.settings();
    // The name is stored with ".lng" added, e.g. "English" becomes "English.lng", and flushed
    // before the window is localised again.
    settings.writeString(QStringLiteral("Languages"), QStringLiteral("Language"), languageName + QStringLiteral(".lng"));
    settings.flush();
    LocaliseMainForm();
    // The book controller's data-change handler runs once the texts are reloaded.
    m_book->MainDataSourceDataChange();
}
