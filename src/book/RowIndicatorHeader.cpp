/*
 * Draws the vertical header of a record list as a narrow strip of fixed-height sections. Each
 * section shows the mark that the model's header data gives for that row under
 * RecordListModel::IndicatorRole. The constructor fixes section sizing and turns off clicking and
 * highlighting. sizeHint narrows the header to the indicator width. paintSection draws a
 * button-coloured cell with a right and a bottom rule, then draws the mark.
 */
#include "book/RowIndicatorHeader.h"

#include "book/RecordListModel.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int IndicatorWidth = 14;
}

RowIndicatorHeader::RowIndicatorHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
{
    // Every row has the same height, so the view never measures rows one by
    // one — a list of 100,000 rows costs no more than one of ten.
    setSectionResizeMode(QHeaderView::Fixed);
    // Sections can be neither clicked nor highlighted, so the strip only shows the current row and
    // never selects rows itself.
    setSectionsClickable(false);
    setHighlightSections(false);
}

QSize RowIndicatorHeader::sizeHint() const
{
    // The width is fixed at IndicatorWidth pixels; the height is taken from QHeaderView unchanged.
    return QSize(IndicatorWidth, QHeaderView::sizeHint().height());
}

void RowIndicatorHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().mid().color());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const int mark = model() ? model()->headerData(logicalIndex, Qt::Vertical, RecordListModel::IndicatorRole).toInt() : 0;
    const QPointF c = QRectF(rect).center();
    // s is a quarter of the cell's shorter side, so every mark scales with the row: a 14 by 20
    // cell gives s = 3.5 and an I-beam 2.6 × 3.5 = 9.1 pixels tall.
    const qreal s = qMin(rect.width(), rect.height()) / 4.0;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(palette().buttonText().color(), 1.2));
    switch (mark) {
    case RecordListModel::CurrentIndicator: {
        QPainterPath triangle;
        triangle.moveTo(c.x() - s * 0.6, c.y() - s);
        triangle.lineTo(c.x() + s * 0.8, c.y());
        triangle.lineTo(c.x() - s * 0.6, c.y() + s);
        triangle.closeSubpath();
        painter->fillPath(triangle, palette().buttonText());
        break;
    }
    case RecordListModel::EditingIndicator:
        painter->drawLine(QPointF(c.x(), c.y() - s * 1.3), QPointF(c.x(), c.y() + s * 1.3));
        painter->drawLine(QPointF(c.x() - s * 0.5, c.y() - s * 1.3), QPointF(c.x() + s * 0.5, c.y() - s * 1.3));
        painter->drawLine(QPointF(c.x() - s * 0.5, c.y() + s * 1.3), QPointF(c.x() + s * 0.5, c.y() + s * 1.3));
        break;
    case RecordListModel::InsertingIndicator:
        // Three strokes through the centre, 60 degrees apart, make a six-armed asterisk. The save
        // and restore keep each rotation from adding to the next.
        for (int i = 0; i < 3; ++i) {
            painter->save();
            painter->translate(c);
            painter->rotate(60.0 * i);
            painter->drawLine(QPointF(0, -s), QPointF(0, s));
            painter->restore();
        }
        break;
    default:
        break;
    }
    painter->restore();
}
