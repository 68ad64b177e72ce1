#pragma once

#include "context/CommandId.h"

#include <QString>
#include <array>

// The main window's picture buttons. The tag indexes the table of button
// pictures and is the order of the first command ids; the name is the
// control's name, and its hint key in the language file is the name without
// "Button".
struct MainButton
{
    int tag;
    CommandId command;
    const char *name;
    const char *picture;  // file name in the icon folders

    // Buttons 0 to 23 and the library search (31, in the top row) are large
    // (32 px, 48 px under the mouse); the rest are small (24 px, 32 px under
    // the mouse).
    bool isLarge() const { return tag <= 23 || tag == 31; }
    int normalSize() const { return isLarge() ? 32 : 24; }
    int enlargedSize() const { return isLarge() ? 48 : 32; }
    // The area the picture is centred in.
    int areaWidth() const { return tag >= 18 && tag <= 21 ? 54 : isLarge() ? 48 : 32; }
    int areaHeight() const { return isLarge() ? 48 : 32; }
};

inline constexpr std::array<MainButton, 32> kMainButtons = {{
    {0, CommandId::OpenLibrary, "LibraryButton", "Library.png"},
    {1, CommandId::Find, "FindButton", "Find.png"},
    {2, CommandId::Replace, "ReplaceButton", "Replace.png"},
    {3, CommandId::BackUp, "BackUpButton", "Backup.png"},
    {4, CommandId::Restore, "RestoreBackUpButton", "Restore.png"},
    {5, CommandId::ToggleEditorToolbar, "EditorInstrumentsButton", "Editing.png"},
    {6, CommandId::ChooseSkin, "SkinsButton", "Skins.png"},
    {7, CommandId::Options, "OptionsButton", "Options.png"},
    {8, CommandId::Help, "HelpButton", "Help.png"},
    {9, CommandId::About, "AboutButton", "About.png"},
    {10, CommandId::FirstRecord, "DBNavFirstButton", "DBNavFirst.png"},
    {11, CommandId::PriorRecord, "DBNavPriorButton", "DBNavPrior.png"},
    {12, CommandId::NewRecord, "DBNavNewButton", "DBNavNew.png"},
    {13, CommandId::DeleteRecord, "DBNavDeleteButton", "DBNavDelete.png"},
    {14, CommandId::SaveRecord, "DBNavSaveButton", "DBNavSave.png"},
    {15, CommandId::CancelRecord, "DBNavCancelButton", "DBNavCancel.png"},
    {16, CommandId::NextRecord, "DBNavNextButton", "DBNavNext.png"},
    {17, CommandId::LastRecord, "DBNavLastButton", "DBNavLast.png"},
    {18, CommandId::ToggleBookmarkStrip, "ShowBookmarkButton", "ShowBookmark.png"},
    {19, CommandId::NewBookmark, "NewBookmarkButton", "CreateBookmark.png"},
    {20, CommandId::DeleteBookmark, "DeleteBookmarkButton", "DeleteBookmark.png"},
    {21, CommandId::DeleteAllBookmarks, "DeleteAllBookmarksButton", "DeleteAllBookmarks.png"},
    {22, CommandId::Calendar, "CalendarButton", "Calendar.png"},
    {23, CommandId::Calculator, "CalculatorButton", "Calculator.png"},
    {24, CommandId::SortByCaption, "NameSortButton", "SortByName.png"},
    {25, CommandId::SortByDate, "DateSortButton", "SortByDate.png"},
    {26, CommandId::DocumentProperties, "DocumentPropetiesButton", "DocumentPropeties.png"},
    {27, CommandId::CopyRecord, "CopyRecordButton", "Copy.png"},
    {28, CommandId::PasteRecord, "PasteRecordButton", "Paste.png"},
    {29, CommandId::FullWindowEditor, "FullWindowEditorButton", "FullWindowEditor.png"},
    {30, CommandId::ExportToWord, "WordButton", "Word.png"},
    {31, CommandId::SearchLibrary, "SearchLibraryButton", "SearchLibrary.png"},
}};

// The button that runs a command; null for a command without one.
inline const MainButton *mainButtonFor(CommandId command)
{
    const int tag = int(command);
    return tag < int(kMainButtons.size()) ? &kMainButtons[tag] : nullptr;
}

inline QString hintKey(const MainButton &button)
{
    QString key = QString::fromLatin1(button.name);
    key.chop(6);  // "Button"
    return key;
}
