#pragma once

#include <QStyledItemDelegate>

// Draws a search result's snippet with its matched words in bold on the
// highlight colour; the words come marked by the search index.
class SnippetDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The snippet as rich text: the text escaped, each marked word bold.
    static QString toHtml(const QString &snippet, const QString &markColour);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
