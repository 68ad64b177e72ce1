/*
 * Draws a whole shelf of spines in one widget and turns mouse, key and tooltip events into spine
 * indices. The geometry is fixed, so spineRect and spineAt convert between an index and a position
 * with arithmetic alone: spine i starts at x = Margin + 39·i. Two marks are kept apart. The
 * highlighted spine has lime text and is set by the owner. The keyboard spine has a dotted frame
 * and is moved by keys. Clicks and activation keys emit spineClicked, and key moves emit
 * keyboardMoved so the owner can scroll.
 */
#include "bookshelf/ShelfView.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QToolTip>

namespace {

const QColor kHighlighted(0, 255, 0);  // lime
const QColor kOther(255, 255, 0);      // yellow

} // namespace

ShelfView::ShelfView(const QPixmap &picture, QWidget *parent) : QWidget(parent), m_picture(picture)
{
    // Without tracking, mouseMoveEvent would come only while a button is held, and the hand cursor
    // over spines would not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The margins are not covered by spines, so Qt must fill the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QFont ShelfView::spineFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial Unicode MS"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSize(8);
    font.setBold(true);
    return font;
}

void ShelfView::setSpines(const QList<Spine> &spines)
{
    m_spines = spines;
    m_highlighted = -1;
    // The size follows the spine count, e.g. 3 spines give 2·8 + 39·3 = 133 by 2·8 + 200 = 216;
    // the enclosing scroll area scrolls a long shelf.
    setFixedSize(sizeHint());
    update();
}

void ShelfView::setHighlighted(int index)
{
    if (index == m_highlighted)
        return;
    // The old spine is repainted to drop its lime text before the new one is marked; an index out
    // of range clears the highlight.
    if (m_highlighted >= 0)
        update(spineRect(m_highlighted));
    m_highlighted = index >= 0 && index < m_spines.size() ? index : -1;
    if (m_highlighted >= 0)
        update(spineRect(m_highlighted));
}

QRect ShelfView::spineRect(int index)
{
    // Example: index 2 gives x = 8 + 78 = 86, so the spine covers x 86 to 124 and y 8 to 207.
    return QRect(Margin + SpineWidth * index, Margin, SpineWidth, SpineHeight);
}

int ShelfView::spineAt(const QPoint &point) const
{
    // The left margin is checked here because integer division would round a slightly negative
    // offset to spine 0.
    if (point.x() < Margin || point.y() < Margin || point.y() >= Margin + SpineHeight)
        return -1;
    // Example: x = 100 gives (100 − 8) / 39 = 2; a point past the last spine gives an index not
    // below the count and so -1.
    const int index = (point.x() - Margin) / SpineWidth;
    return index < m_spines.size() ? index : -1;
}

QString ShelfView::hint(int index) const
{
    // Only a shortened label has a hint, since a full label already shows the whole name.
    if (index < 0 || index >= m_spines.size() || !m_spines[index].label.shortened)
        return QString();
    return m_spines[index].name;
}

QSize ShelfView::sizeHint() const
{
    return QSize(2 * Margin + SpineWidth * int(m_spines.size()), 2 * Margin + SpineHeight);
}

void ShelfView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setFont(spineFont());
    const QRect dirty = event->rect();
    // Only the spines in the repainted area: a long shelf scrolls cheaply.
    const int first = std::max(0, (dirty.left() - Margin) / SpineWidth);
    const int last = std::min(int(m_spines.size()) - 1, (dirty.right() - Margin) / SpineWidth);
    for (int i = first; i <= last; ++i) {
        const QRect rect = spineRect(i);
        if (!m_picture.isNull())
            painter.drawPixmap(rect, m_picture);
        painter.save();
        // Rotating by −90 about the spine's centre runs the text bottom to top, so the text box is
        // SpineHeight wide and SpineWidth high in the rotated frame.
        painter.translate(rect.center() + QPointF(0.5, 0.5));
        painter.rotate(-90);
        painter.setPen(i == m_highlighted ? kHighlighted : kOther);
        painter.drawText(QRectF(-SpineHeight / 2.0, -SpineWidth / 2.0, SpineHeight, SpineWidth), Qt::AlignCenter,
                         m_spines[i].label.text);
        painter.restore();
        // The dotted frame appears only while the shelf has focus; focusOutEvent repaints that
        // spine to erase it.
        if (i == m_keyboard && hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DotLine));
            painter.drawRect(rect.adjusted(1, 1, -2, -2));
        }
    }
}

void ShelfView::keyPressEvent(QKeyEvent *event)
{
    if (m_spines.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    int next = m_keyboard;
    switch (event->key()) {
    // Before the shelf ever had focus the keyboard spine is -1, and both Left and Right then land
    // on spine 0.
    case Qt::Key_Left: next = std::max(0, m_keyboard - 1); break;
    case Qt::Key_Right: next = std::min(int(m_spines.size()) - 1, m_keyboard + 1); break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = int(m_spines.size()) - 1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // An activation key is taken even with no keyboard spine, so it does not reach the parent
        // dialog.
        event->accept();
        if (m_keyboard >= 0)
            Q_EMIT spineClicked(m_keyboard);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (next != m_keyboard) {
        if (m_keyboard >= 0)
            update(spineRect(m_keyboard));
        m_keyboard = next;
        update(spineRect(m_keyboard));
        // The owner receives the spine's rectangle to scroll it into view.
        Q_EMIT keyboardMoved(spineRect(m_keyboard));
    }
}

void ShelfView::focusInEvent(QFocusEvent *event)
{
    // The keyboard starts on the highlighted book, or the first one.
    if (m_keyboard < 0 && !m_spines.isEmpty())
        m_keyboard = m_highlighted >= 0 ? m_highlighted : 0;
    if (m_keyboard >= 0) {
        update(spineRect(m_keyboard));
        Q_EMIT keyboardMoved(spineRect(m_keyboard));
    }
    QWidget::focusInEvent(event);
}

void ShelfView::focusOutEvent(QFocusEvent *event)
{
    if (m_keyboard >= 0)
        update(spineRect(m_keyboard));
    QWidget::focusOutEvent(event);
}

bool ShelfView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The tip is tied to the spine's rectangle, so it hides once the pointer leaves that
        // spine; returning true keeps QWidget from showing a tooltip of its own.
        const QString text = hint(spineAt(help->pos()));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this, spineRect(spineAt(help->pos())));
        return true;
    }
    return QWidget::event(event);
}

void ShelfView::mouseMoveEvent(QMouseEvent *event)
{
    // A pointing hand over spines, an arrow over margins and empty shelf.
    setCursor(spineAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void ShelfView::mousePressEvent(QMouseEvent *event)
{
    const int index = spineAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0) {
        event->accept();
        Q_EMIT spineClicked(index);
        return;
    }
    QWidget::mousePressEvent(event);
}
