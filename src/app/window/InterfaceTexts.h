#pragma once

#include "app/book/StatusTexts.h"
#include "app/commands/KeyText.h"

#include <QHash>
#include <QString>
#include <QStringList>

class LanguageFile;

// The texts the main window's localisation reads in one pass and keeps
// until it next runs: what the window shows itself, and what later
// commands (search box, find and replace, status panels) show from memory.
struct InterfaceTexts
{
    StatusTexts status;
    QString searchPlaceholder;
    QString calculatorTitle;
    QString findDialogTitle;
    QString replaceDialogTitle;
    QString findReplaceText;
    QString findReplaceNotFound;
    QString replaceCountText;
    QString itemColumnTitle;
    QString skinFilter;  // "Skins (*.skn)|*.skn"
    QString skinDialogTitle;
    QStringList stringTable;      // the 48 "System" entries, in order
    QHash<QString, QString> hints;  // hint key -> text
    ModifierNames keyNames;        // for the keys the hints name

    static InterfaceTexts load(const LanguageFile &language);
};
