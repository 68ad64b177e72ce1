#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// Keys as the hints show them, with the language's own words for the
// modifier keys ("Strg" in German).
struct ModifierNames
{
    QString ctrl = QStringLiteral("Ctrl");
    QString alt = QStringLiteral("Alt");
    QString shift = QStringLiteral("Shift");
};

// "Ctrl+Shift+S", "Alt+N", "F3".
QString keyText(const QKeySequence &key, const ModifierNames &names);

// The hint followed by the command's first key in brackets; a hint that
// already ends with a key in brackets, or a command without a key, keeps
// its text.
QString hintWithKey(const QString &hint, const QList<QKeySequence> &keys, const ModifierNames &names);
