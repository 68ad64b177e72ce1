#pragma once

class QKeyEvent;

// Which key presses change the text of an edit control, so a data-aware
// control can put its table into editing before the change is applied.
namespace EditKeys {

bool changesText(const QKeyEvent *event);

// Alt belongs to the commands: Alt with a letter runs a record command or
// nothing, and Alt with any other key that would type (a digit, for
// example) types nothing either. Ctrl+Alt with a key that is no letter
// still types, because AltGr arrives as Ctrl+Alt on some systems.
bool isAltKeyThatMustNotType(const QKeyEvent *event);

} // namespace EditKeys
