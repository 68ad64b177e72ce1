/*
 * Fills the command table with every main-window command: each picture button, with its handler on
 * the window or the editor pane, then the sixteen editor toolbar buttons, one key command per edit
 * action, and the font, clear-format and find-next keys. The three list functions name groups of
 * these ids: the keys that act anywhere in the window, the record keys, and the commands that
 * write the book.
 */
#include "app/commands/MainCommands.h"

#include "app/commands/MainButtons.h"
#include "app/commands/ToolbarButtons.h"
#include "app/editor/EditorPane.h"
#include "app/window/TMainForm.h"
#include "context/CommandTable.h"

namespace MainCommands {

namespace {

// Alt with the letter, whatever Shift and Control say: the record keys of
// the caption box, the list and the body editor.
QList<QKeySequence> altLetter(Qt::Key letter)
{
    // Four sequences cover Alt with each mix of Shift and Control, because a key sequence matches
    // its modifiers exactly.
    return {QKeySequence(Qt::ALT | letter), QKeySequence(Qt::ALT | Qt::SHIFT | letter),
            QKeySequence(Qt::ALT | Qt::CTRL | letter), QKeySequence(Qt::ALT | Qt::CTRL | Qt::SHIFT | letter)};
}

// The bookmark keys: Ctrl+Shift with the letter. Typing never holds Ctrl,
// and Ctrl alone is taken by the edit keys (Ctrl+S is strike-out).
QList<QKeySequence> bookmarkKey(Qt::Key letter)
{
    return {QKeySequence(Qt::CTRL | Qt::SHIFT | letter)};
}

// One picture button's command; each entry sets exactly one of the two handler pointers, naming
// the member it calls on the window or on the editor pane.
struct ButtonCommand
{
    CommandId id;
    void (TMainForm::*windowHandler)() = nullptr;
    void (EditorPane::*editorHandler)() = nullptr;
    QList<QKeySequence> keys = {};
    // The SearchLibrary entry leaves this false because that command changes nothing and so works
    // in help mode.
    bool helpModeNotice = false;
};

// What each picture button does, in the buttons' tag order.
QList<ButtonCommand> buttonCommands()
{
    using W = TMainForm;
    using E = EditorPane;
    // The entries are not paired with buttons by position: define finds each entry's button
    // through its id.
    return {
        {CommandId::OpenLibrary, &W::LibraryButtonClick},
        {CommandId::Find, nullptr, &E::FindButtonClick, {}, true},
        {CommandId::Replace, nullptr, &E::ReplaceButtonClick, {QKeySequence(Qt::CTRL | Qt::Key_H)}, true},
        {CommandId::BackUp, &W::BackUpButtonClick, nullptr, {}, true},
        {CommandId::Restore, &W::RestoreBackUpButtonClick, nullptr, {}, true},
        {CommandId::ToggleEditorToolbar, nullptr, &E::EditorInstrumentsButtonClick},
        {CommandId::ChooseSkin, &W::SkinsButtonClick},
        {CommandId::Options, &W::OptionsButtonClick, nullptr, {}, true},
        {CommandId::Help, &W::HelpButtonClick},
        {CommandId::About, &W::AboutButtonClick},
        {CommandId::FirstRecord, &W::DBNavFirstButtonClick, nullptr, altLetter(Qt::Key_F)},
        {CommandId::PriorRecord, &W::DBNavPriorButtonClick, nullptr, altLetter(Qt::Key_P)},
        {CommandId::NewRecord, &W::DBNavNewButtonClick, nullptr, altLetter(Qt::Key_N)},
        {CommandId::DeleteRecord, &W::DBNavDeleteButtonClick, nullptr, altLetter(Qt::Key_D)},
        {CommandId::SaveRecord, &W::DBNavSaveButtonClick, nullptr, altLetter(Qt::Key_S)},
        {CommandId::CancelRecord, &W::DBNavCancelButtonClick, nullptr, altLetter(Qt::Key_C)},
        {CommandId::NextRecord, &W::DBNavNextButtonClick, nullptr, altLetter(Qt::Key_A)},
        {CommandId::LastRecord, &W::DBNavLastButtonClick, nullptr, altLetter(Qt::Key_L)},
        {CommandId::ToggleBookmarkStrip, nullptr, &E::ShowBookmarkButtonClick, bookmarkKey(Qt::Key_S), true},
        {CommandId::NewBookmark, nullptr, &E::NewBookmarkButtonClick, bookmarkKey(Qt::Key_N), true},
        {CommandId::DeleteBookmark, nullptr, &E::DeleteBookmarkButtonClick, bookmarkKey(Qt::Key_D), true},
        {CommandId::DeleteAllBookmarks, nullptr, &E::DeleteAllBookmarksButtonClick, bookmarkKey(Qt::Key_A), true},
        {CommandId::Calendar, &W::CalendarButtonClick, nullptr, {}, true},
        {CommandId::Calculator, &W::CalculatorButtonClick, nullptr, {}, true},
        {CommandId::SortByCaption, &W::NameSortButtonClick},
        {CommandId::SortByDate, &W::DateSortButtonClick},
        {CommandId::DocumentProperties, &W::DocumentPropetiesButtonClick, nullptr, {}, true},
        {CommandId::CopyRecord, &W::CopyRecordButtonClick},
        {CommandId::PasteRecord, &W::PasteRecordButtonClick},
        {CommandId::FullWindowEditor, &W::FullWindowEditorButtonClick},
        {CommandId::ExportToWord, &W::WordButtonClick, nullptr, {}, true},
        // It changes nothing, so it works in help mode too.
        {CommandId::SearchLibrary, &W::SearchLibraryClick, nullptr, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}},
    };
}

} // namespace

void define(CommandTable &commands, TMainForm &window)
{
    EditorPane &editor = window.editor();
    // Each entry takes its name and hint key from its picture button, so every id here must have
    // one, as mainButtonFor gives null for any other.
    for (const ButtonCommand &c : buttonCommands()) {
        const MainButton &button = *mainButtonFor(c.id);
        CommandTable::Handler handler;
        // The handlers hold references to the window and its editor pane, so both must outlive the
        // table's handlers.
        if (c.windowHandler)
            handler = [&window, h = c.windowHandler] { (window.*h)(); };
        else if (c.editorHandler)
            handler = [&editor, h = c.editorHandler] { (editor.*h)(); };
        // For example, the Replace entry is added as ReplaceButton with hint key Replace, key
        // Ctrl+H and the help-mode flag set.
        commands.add({c.id, QString::fromLatin1(button.name), hintKey(button), c.keys, c.helpModeNotice}, handler);
    }

    for (const ToolbarButton &b : kToolbarButtons) {
        CommandTable::Handler handler;
        // A button with an edit action runs it through the pane; of the two without one, clear
        // format is matched by id and the other opens the font dialog.
        if (b.action)
            handler = [&editor, action = *b.action] { editor.runToolbarAction(action); };
        else if (b.command == CommandId::ToolbarClearFormat)
            handler = [&editor] { editor.ClearFormatSpeedButtonClick(); };
        else
            handler = [&editor] { editor.FontSpeedButtonClick(); };
        // Toolbar commands get no keys; the name is the hint key followed by SpeedButton.
        commands.add({b.command, b.name(), QString::fromLatin1(b.hintKey), {}}, handler);
    }

    // One key command per edit action, with no hint; its id is EditCopy's plus the action's
    // number, so action 0 gets EditCopy itself.
    for (int i = 0; i < EditActions::Count; ++i) {
        const auto action = EditAction(i);
        commands.add({editKeyCommand(action), EditActions::name(action), QString(),
                      {QKeySequence(EditActions::shortcutKey(action))}},
                     [&editor, action] { editor.runEditKey(action); });
    }
    // Ctrl+F opens the font dialog and Ctrl+Q clears formatting; neither has a hint.
    commands.add({CommandId::FontKey, QStringLiteral("FontKey"), QString(), {QKeySequence(Qt::CTRL | Qt::Key_F)}},
                 [&editor] { editor.FontKeyPress(); });
    commands.add({CommandId::ClearFormatKey, QStringLiteral("ClearFormatKey"), QString(),
                  {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
                 [&editor] { editor.ClearFormat(); });
    // Ctrl+F is the font command, so Find has the other common key.
    commands.add({CommandId::FindNextKey, QStringLiteral("FindNextKey"), QString(), {QKeySequence(Qt::Key_F3)}, true},
                 [&editor] { editor.FindNextKeyPress(); });
}

// Replace, find next and library search, with the keys Ctrl+H, F3 and Ctrl+Shift+F.
QList<CommandId> windowKeyCommands()
{
    return {CommandId::Replace, CommandId::FindNextKey, CommandId::SearchLibrary};
}

// The navigation and record commands in button order, each with the Alt letter keys from
// altLetter.
QList<CommandId> recordKeyCommands()
{
    return {CommandId::FirstRecord,  CommandId::PriorRecord,  CommandId::NewRecord, CommandId::DeleteRecord,
            CommandId::SaveRecord,   CommandId::CancelRecord, CommandId::NextRecord, CommandId::LastRecord};
}

// The fixed ids come first, then every toolbar command and one edit-key command per edit action,
// so an addition to either table also lands here.
QList<CommandId> bookChangingCommands()
{
    QList<CommandId> ids = {CommandId::BackUp,      CommandId::Restore,     CommandId::Replace,
                            CommandId::NewRecord,   CommandId::DeleteRecord, CommandId::SaveRecord,
                            CommandId::NewBookmark, CommandId::DeleteBookmark, CommandId::DeleteAllBookmarks,
                            CommandId::PasteRecord, CommandId::FontKey,     CommandId::ClearFormatKey};
    for (const ToolbarButton &b : kToolbarButtons)
        ids << b.command;
    for (int i = 0; i < EditActions::Count; ++i)
        ids << editKeyCommand(EditAction(i));
    return ids;
}

} // namespace MainCommands
