#pragma once

// Every command of the main window: its picture buttons (in the order of
// their picture tags), the editor toolbar, and the keys of the caption box
// and the body editor that are not a button's. Windows and tests run a
// command by its id through the command table.
enum class CommandId {
    // Picture buttons.
    OpenLibrary, Find, Replace, BackUp, Restore, ToggleEditorToolbar, ChooseSkin, Options, Help, About,
    FirstRecord, PriorRecord, NewRecord, DeleteRecord, SaveRecord, CancelRecord, NextRecord, LastRecord,
    ToggleBookmarkStrip, NewBookmark, DeleteBookmark, DeleteAllBookmarks, Calendar, Calculator,
    SortByCaption, SortByDate, DocumentProperties, CopyRecord, PasteRecord, FullWindowEditor, ExportToWord,
    // Search every book of the library.
    SearchLibrary,

    // Editor toolbar: each acts on the body editor.
    ToolbarCopy, ToolbarPaste, ToolbarCut, ToolbarDelete, ToolbarSelectAll, ToolbarUndo,
    ToolbarAlignLeft, ToolbarAlignRight, ToolbarAlignCenter, ToolbarBullets,
    ToolbarBold, ToolbarItalic, ToolbarStrikeOut, ToolbarUnderline, ToolbarClearFormat, ToolbarFont,

    // Edit keys: each acts on the focused control, the caption box or the
    // body editor.
    EditCopy, EditPaste, EditCut, EditDelete, EditSelectAll, EditUndo,
    EditAlignLeft, EditAlignRight, EditAlignCenter, EditBullets,
    EditBold, EditItalic, EditStrikeOut, EditUnderline,
    // Keys of the body editor.
    FontKey, ClearFormatKey,
    // Find the next match, or open the find dialog.
    FindNextKey,

    Count
};

constexpr int kCommandCount = int(CommandId::Count);
