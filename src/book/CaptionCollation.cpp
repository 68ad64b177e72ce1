/*
 * Implements the caption order declared in the header. foldBeyondAscii decides whether a caption
 * needs a case-folded copy. compare and startsWith walk two sort texts one UTF-16 unit at a time
 * through rank, so the order follows code points with A–Z lowered.
 */
#include "book/CaptionCollation.h"

namespace CaptionCollation {

QString foldBeyondAscii(const QString &caption)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(caption.constData());
    qsizetype i = 0;
    // Skip the ASCII prefix; an all-ASCII caption gets a null string, because rank already lowers
    // A–Z at compare time.
    while (i < caption.size() && p[i] < 0x80)
        ++i;
    if (i == caption.size())
        return QString();
    const QString folded = caption.toCaseFolded();
    // A change in length means folding changed something, so the copy is needed without looking
    // further.
    if (folded.size() != caption.size())
        return folded;
    const char16_t *f = reinterpret_cast<const char16_t *>(folded.constData());
    for (; i < caption.size(); ++i) {
        // Only non-ASCII units can differ in a way rank does not cover, and the units before i are
        // all ASCII.
        if (p[i] >= 0x80 && f[i] != p[i])
            return folded;
    }
    return QString();
}

QString foldAll(const QString &text)
{
    return text.toCaseFolded();
}

int compare(const QString &a, const QString &b)
{
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Differing units may still tie, e.g. 'A' (0x41) and 'a' (0x61) both rank 0x61.
        if (pa[i] != pb[i]) {
            const char16_t ra = rank(pa[i]);
            const char16_t rb = rank(pb[i]);
            if (ra != rb)
                return ra < rb ? -1 : 1;
        }
    }
    // One text is a prefix of the other (ignoring case), so the shorter sorts first: "ab" before
    // "ABC".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool startsWith(const QString &text, const QString &prefix)
{
    if (prefix.size() > text.size())
        return false;
    const char16_t *pt = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *pp = reinterpret_cast<const char16_t *>(prefix.constData());
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (pt[i] != pp[i] && rank(pt[i]) != rank(pp[i]))
            return false;
    }
    return true;
}

} // namespace CaptionCollation
