#pragma once

#include <QFont>

class QTextDocument;

// Displayed-line numbers of document positions, counted as DisplayedLines
// counts them, without walking the whole document. Each block's number of
// lines is kept in the document's block map (QTextBlock::setLineCount),
// whose running sums give a block's first line in logarithmic time. An edit
// only makes the counts from its block on stale, and they are brought up to
// date when a position at or after it is asked for, as far as that position;
// a change of width, font or wrapping makes them all stale. Typing thus costs
// one block's count, however long the document.
class LineNumbers
{
public:
    explicit LineNumbers(const QTextDocument *document) : m_document(document) {}

    // The displayed line holding a position (clamped into the document).
    int lineOf(int position);
    // The position where that line starts.
    int lineStartOf(int position);

    // The document changed from `position` on.
    void changedFrom(int position);

private:
    struct Place
    {
        int line = 0;
        int start = 0;
    };
    Place place(int position);
    void refreshUpTo(int blockPosition);
    bool layoutSettingsChanged();

    const QTextDocument *m_document;
    int m_validEnd = 0;  // blocks that start before this hold current counts
    double m_width = -2;
    QFont m_font;
    int m_wrapMode = -1;
    double m_margin = -1;
    double m_tabStop = -1;
};
