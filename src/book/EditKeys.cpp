/*
 * Classifies key presses for data-aware edits. changesText accepts standard editing shortcuts,
 * plain Backspace or Delete, and printable or tab text typed without Ctrl, Alt or Meta.
 * isAltKeyThatMustNotType marks Alt combinations that must type nothing.
 */
#include "book/EditKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace EditKeys {

bool changesText(const QKeyEvent *event)
{
    static const QKeySequence::StandardKey editing[] = {
        QKeySequence::Paste,          QKeySequence::Cut,           QKeySequence::Undo,
        QKeySequence::Redo,           QKeySequence::Delete,        QKeySequence::Backspace,
        QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine, QKeySequence::InsertParagraphSeparator, QKeySequence::InsertLineSeparator,
    };
    for (QKeySequence::StandardKey key : editing) {
        if (event->matches(key))
            return true;
    }
    // Backspace and Delete count by key code too, whatever modifiers came with them.
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    // Printable text without Ctrl or Alt is typed into the control.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\t');
}

bool isAltKeyThatMustNotType(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (!(modifiers & Qt::AltModifier))
        return false;
    // Checked by key code before Ctrl, so Ctrl+Alt with a letter is blocked as well.
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return true;
    if (modifiers & Qt::ControlModifier)
        return false;
    const QString text = event->text();
    // Alt alone with a printable key, e.g. Alt+1, is blocked.
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace EditKeys
