/*
 * Counts words, spaces and other characters of plain text in one pass.
 */
#include "editor/TextStatistics.h"

TextStatistics TextStatistics::count(const QString &plainText)
{
    TextStatistics result;
    bool inWord = false;
    for (const QChar c : plainText) {
        const bool lineBreak = c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
        if (c == u' ') {
            ++result.spaces;
            inWord = false;
        } else if (lineBreak) {
            inWord = false;
        } else {
            ++result.characters;
            // A word starts at each counted character that follows a space, a break or the text's
            // start: "ab c\n" gives 2 words, 1 space, 3 characters.
            if (!inWord)
                ++result.words;
            inWord = true;
        }
    }
    return result;
}
