/*
 * Turns a command's key into hint text: the modifiers in the language's words, always in the order
 * Ctrl, Alt, Shift, then the key's portable name, all joined by plus signs.
 */
#include "app/commands/KeyText.h"

QString keyText(const QKeySequence &key, const ModifierNames &names)
{
    if (key.isEmpty())
        return QString();
    // Only the first chord of a sequence of several is shown.
    const QKeyCombination combination = key[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    QStringList parts;
    if (modifiers & Qt::ControlModifier)
        parts << names.ctrl;
    if (modifiers & Qt::AltModifier)
        parts << names.alt;
    if (modifiers & Qt::ShiftModifier)
        parts << names.shift;
    parts << QKeySequence(combination.key()).toString(QKeySequence::PortableText);
    return parts.join(u'+');
}

QString hintWithKey(const QString &hint, const QList<QKeySequence> &keys, const ModifierNames &names)
{
    // A hint that already ends in a bracket keeps its text, so no key is added twice.
    if (keys.isEmpty() || hint.isEmpty() || hint.trimmed().endsWith(u')'))
        return hint;
    return hint + QStringLiteral(" (") + keyText(keys.first(), names) + u')';
}
