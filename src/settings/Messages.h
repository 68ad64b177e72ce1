#pragma once

#include "settings/AppFolders.h"

#include <QString>

class QWidget;

// The recurring message boxes, each showing a text of the language file's
// "Messages" section.
namespace Messages {

QString text(const AppFolders &folders, const QString &key);

// Help mode refuses a command that would change data: information with one
// Yes button, text "HelpMode".
void helpModeNotice(QWidget *parent, const AppFolders &folders);

// A question: confirmation with OK and Cancel; true when the user chose OK.
bool ask(QWidget *parent, const AppFolders &folders, const QString &key);
// The same question as a warning: for steps that close the book or replace
// files.
bool askWarning(QWidget *parent, const AppFolders &folders, const QString &key);

} // namespace Messages
