#include "bookshelf/SpineLabel.h"

#include <QFontMetrics>

SpineLabel SpineLabel::fit(const QString &name, const QFontMetrics &metrics, int maxWidth)
{
    if (metrics.horizontalAdvance(name) <= maxWidth)
        return {name, false};
    // The longest prefix that fits, found by halving: what dropping the
    // last character until it fits arrives at, in a few measurements.
    int fits = 0;
    int tooWide = int(name.size());
    while (tooWide - fits > 1) {
        const int middle = (fits + tooWide) / 2;
        if (metrics.horizontalAdvance(name.left(middle)) <= maxWidth)
            fits = middle;
        else
            tooWide = middle;
    }
    // Never split a surrogate pair: an emoji goes whole or not at all.
    if (fits > 0 && name.at(fits - 1).isHighSurrogate())
        --fits;
    return {name.left(fits) + QStringLiteral("..."), true};
}
