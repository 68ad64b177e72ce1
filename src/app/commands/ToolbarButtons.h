#pragma once

#include "context/CommandId.h"
#include "editor/EditAction.h"

#include <QString>
#include <array>
#include <optional>

// The editor toolbar in its two columns, row by row. Each button is named
// after its hint key + "SpeedButton"; all but clear format and font run a
// standard edit action on the body editor.
struct ToolbarButton
{
    const char *hintKey;
    CommandId command;
    std::optional<EditAction> action;

    QString name() const { return QString::fromLatin1(hintKey) + QStringLiteral("SpeedButton"); }
};

inline const std::array<ToolbarButton, 16> kToolbarButtons = {{
    {"Copy", CommandId::ToolbarCopy, EditAction::Copy},
    {"Paste", CommandId::ToolbarPaste, EditAction::Paste},
    {"Cut", CommandId::ToolbarCut, EditAction::Cut},
    {"Delete", CommandId::ToolbarDelete, EditAction::Delete},
    {"SelectAll", CommandId::ToolbarSelectAll, EditAction::SelectAll},
    {"Undo", CommandId::ToolbarUndo, EditAction::Undo},
    {"AlignLeft", CommandId::ToolbarAlignLeft, EditAction::AlignLeft},
    {"AlignRight", CommandId::ToolbarAlignRight, EditAction::AlignRight},
    {"AlignCenter", CommandId::ToolbarAlignCenter, EditAction::AlignCenter},
    {"Bullets", CommandId::ToolbarBullets, EditAction::Bullets},
    {"Bold", CommandId::ToolbarBold, EditAction::Bold},
    {"Italic", CommandId::ToolbarItalic, EditAction::Italic},
    {"StrikeOut", CommandId::ToolbarStrikeOut, EditAction::StrikeOut},
    {"Underline", CommandId::ToolbarUnderline, EditAction::Underline},
    {"ClearFormat", CommandId::ToolbarClearFormat, std::nullopt},
    {"Font", CommandId::ToolbarFont, std::nullopt},
}};

// The key command of an edit action: the edit keys follow the actions' order.
inline CommandId editKeyCommand(EditAction action)
{
    return CommandId(int(CommandId::EditCopy) + int(action));
}
