#pragma once

#include <QString>

// Words, spaces and characters of a body's plain text, lines separated by
// line breaks. Spaces are space characters; characters are all that are
// neither spaces nor line breaks (tabs and punctuation count); a word is a
// run of such characters between spaces and line breaks.
struct TextStatistics
{
    int words = 0;
    int spaces = 0;
    int characters = 0;

    // Paragraph breaks ('\n', U+2029) and line separators (U+2028) both end
    // a line.
    static TextStatistics count(const QString &plainText);

    friend bool operator==(const TextStatistics &, const TextStatistics &) = default;
};
