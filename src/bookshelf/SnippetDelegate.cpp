/*
 * Paints search-result snippets as rich text. toHtml replaces the index's match markers with bold
 * tags around HTML-escaped text. paint lets the style draw the row's background, selection and
 * focus with the text removed, then lays the snippet out in a QTextDocument and draws it inside
 * the style's text rectangle, centred vertically.
 */
#include "bookshelf/SnippetDelegate.h"

#include "library/SearchIndex.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

QString SnippetDelegate::toHtml(const QString &snippet, const QString &markColour)
{
    QString html;
    QString run;
    // Plain text is collected in runs and escaped when a marker or the end arrives; the markers
    // never reach the output. Example: x<y, start marker, z, end marker gives x&lt;y, the opening
    // b tag, z, then the closing b tag.
    const auto flush = [&html, &run] {
        html += run.toHtmlEscaped();
        run.clear();
    };
    for (const QChar c : snippet) {
        if (c == QChar(SearchIndex::MatchStart)) {
            flush();
            html += QStringLiteral("<b style=\"background-color:%1\">").arg(markColour);
        } else if (c == QChar(SearchIndex::MatchEnd)) {
            flush();
            html += QStringLiteral("</b>");
        } else {
            run += c;
        }
    }
    flush();
    return html;
}

void SnippetDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString snippet = item.text;
    // With the text cleared the style draws no plain copy under the rich text.
    item.text.clear();
    QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    const bool selected = item.state & QStyle::State_Selected;
    QTextDocument document;
    document.setDefaultFont(item.font);
    document.setDocumentMargin(0);
    const QColor ink = item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // On a selected row the mark is a lighter highlight colour, so it stays visible on the
    // selection; otherwise it is a fixed pale yellow.
    const QColor mark = selected ? item.palette.color(QPalette::Highlight).lighter(130) : QColor(255, 236, 153);
    document.setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(ink.name()));
    // simplified joins lines and collapses runs of whitespace, so the snippet lays out as one line
    // of words.
    document.setHtml(QStringLiteral("<body>") + toHtml(snippet.simplified(), mark.name()) + QStringLiteral("</body>"));
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    painter->save();
    painter->setClipRect(text);
    // A document taller than the text rectangle gets a negative offset, and the clip above cuts
    // off its overflow.
    painter->translate(text.left(), text.top() + (text.height() - document.size().height()) / 2);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, ink);
    document.documentLayout()->draw(painter, context);
    painter->restore();
}
