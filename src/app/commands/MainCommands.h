#pragma once

#include "context/CommandId.h"

#include <QList>

class CommandTable;
class TMainForm;

// The main window's commands: every picture button, toolbar button and key,
// with its name, hint, keys and handler, is defined here and nowhere else.
namespace MainCommands {

void define(CommandTable &commands, TMainForm &window);

// The record commands that have Alt keys; their keys act in the record list,
// the caption box and the body editor.
QList<CommandId> recordKeyCommands();

// The commands whose keys act anywhere in the main window.
QList<CommandId> windowKeyCommands();

// The commands that write the open book; none may act on the placeholder.
QList<CommandId> bookChangingCommands();

} // namespace MainCommands
