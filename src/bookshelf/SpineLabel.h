#pragma once

#include <QString>

class QFontMetrics;

// The text written up a book's spine: the name, shortened with "..." when it
// is wider than the spine has room for.
struct SpineLabel
{
    static constexpr int MaxWidth = 70;

    QString text;
    bool shortened = false;  // then the full name is the spine's hint

    // Drops the last character while the text is wider than maxWidth in the
    // given metrics; anything dropped is marked by "...".
    static SpineLabel fit(const QString &name, const QFontMetrics &metrics, int maxWidth = MaxWidth);
};
