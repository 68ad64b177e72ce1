#include "bookshelf/SpineLabel.h"

#include <QFontMetrics>

SpineLabel SpineLabel::fit(const QString &name, const QFontMetrics &metrics, int maxWidth)
{
    SpineLabel label{name, false};
    // Never split a surrogate pair: an emoji goes whole or not at all.
    while (!label.text.isEmpty() && metrics.horizontalAdvance(label.text) > maxWidth) {
        label.text.chop(label.text.size() >= 2 && label.text.back().isLowSurrogate() ? 2 : 1);
        label.shortened = true;
    }
    if (label.shortened)
        label.text += QStringLiteral("...");
    return label;
}
