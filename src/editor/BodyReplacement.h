#pragma once

#include "editor/SearchOptions.h"

#include <QList>

#include <functional>

class QTextDocument;

// Replaces every occurrence of the find text in a body from a position on:
// one pass over the text finds them all, as the one-by-one search would
// (each search starting after the text inserted before it), and one edit
// block makes the replacements, so they are one undo step and the layout
// hears of them once. Each replacement takes the character format of the
// first character it replaces.
class BodyReplacement
{
public:
    struct Outcome
    {
        int count = 0;
        bool cancelled = false;
        int end = -1;  // just after the last inserted text; -1 when none
    };

    // Where the occurrences start, in the text as it is now.
    static QList<int> matches(const QString &text, int start, const SearchOptions &options,
                              const QString &replacement);

    // Makes the replacements of `found` (from matches(), in order) in one
    // edit block. `keepGoing(done, total)` is asked every `askEveryMs` (the
    // caller may process events there; the document is then in the middle
    // of an edit and must not be painted). When it answers false the
    // document is brought back as it was, undo history included, and the
    // outcome counts nothing.
    static Outcome apply(QTextDocument *document, const QList<int> &found, int length, const QString &replacement,
                         const std::function<bool(int done, int total)> &keepGoing = {}, int askEveryMs = 50);
};
