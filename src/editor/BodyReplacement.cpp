#include "editor/BodyReplacement.h"

#include "platform/rtf/TextSearch.h"

#include <QElapsedTimer>
#include <QTextCursor>
#include <QTextDocument>

QList<int> BodyReplacement::matches(const QString &text, int start, const SearchOptions &options,
                                    const QString &replacement)
{
    QList<int> found;
    const QString &needle = options.text;
    if (needle.isEmpty())
        return found;
    // The one-by-one search looks at the text as its earlier replacements
    // left it: right after a match, the character before the next candidate
    // is the replacement's last one (or, for an empty replacement, whatever
    // stood before that match). That matters only to whole words.
    QChar beforeLast;  // the last character before the previous match's end, once replaced
    int lastEnd = -1;
    for (int from = std::max(0, start);;) {
        const int at = TextSearch::find(text, needle, from, -1, options.matchCase, false);
        if (at < 0)
            break;
        const int after = at + int(needle.size());
        if (options.wholeWord) {
            const QChar before = at == lastEnd ? beforeLast : (at > 0 ? text[at - 1] : QChar());
            const bool startsWord = before.isNull() || !TextSearch::isWordCharacter(before);
            const bool endsWord = after >= text.size() || !TextSearch::isWordCharacter(text[after]);
            if (!startsWord || !endsWord) {
                from = at + 1;
                continue;
            }
            beforeLast = replacement.isEmpty() ? before : replacement.back();
        }
        found << at;
        lastEnd = after;
        from = after;
    }
    return found;
}

BodyReplacement::Outcome BodyReplacement::apply(QTextDocument *document, const QList<int> &found, int length,
                                                const QString &replacement,
                                                const std::function<bool(int, int)> &keepGoing, int askEveryMs)
{
    Outcome outcome;
    if (found.isEmpty())
        return outcome;
    // A cancelled run is taken back through the undo history; without one
    // the run is not offered to be cancelled once it has begun to replace.
    const bool canTakeBack = document->isUndoRedoEnabled();
    const int undoSteps = document->availableUndoSteps();
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    int shift = 0;  // how far the replacements so far moved the text after them
    for (int i = 0; i < found.size(); ++i) {
        if (keepGoing && canTakeBack && sinceAsked.elapsed() >= askEveryMs) {
            if (!keepGoing(i, int(found.size()))) {
                outcome.cancelled = true;
                break;
            }
            sinceAsked.restart();
        }
        const int at = found[i] + shift;
        // The format of the first replaced character, so a replacement
        // inside a bold word stays bold.
        cursor.setPosition(at + 1);
        const QTextCharFormat format = cursor.charFormat();
        cursor.setPosition(at);
        cursor.setPosition(at + length, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        if (!replacement.isEmpty())
            cursor.insertText(replacement, format);
        shift += int(replacement.size()) - length;
        outcome.end = at + int(replacement.size());
        ++outcome.count;
    }
    cursor.endEditBlock();
    if (outcome.cancelled) {
        if (document->availableUndoSteps() > undoSteps) {
            document->undo();
            document->clearUndoRedoStacks(QTextDocument::RedoStack);
        }
        outcome.count = 0;
        outcome.end = -1;
    }
    return outcome;
}
