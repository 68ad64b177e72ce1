#include "platform/widgets/SimulatedClick.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace SimulatedClick {

void on(QWidget *widget)
{
    if (widget)
        on(widget, widget->rect().center());
}

void on(QWidget *widget, QPoint local)
{
    if (!widget || !widget->isEnabled())
        return;
    // The press may close or replace the widget: the release goes only to
    // one that still exists.
    QPointer<QWidget> target(widget);
    const QPointF global = widget->mapToGlobal(QPointF(local));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    if (!target)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace SimulatedClick
