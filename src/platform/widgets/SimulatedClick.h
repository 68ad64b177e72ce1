#pragma once

#include <QPoint>

class QWidget;

// A left-button click delivered to a widget as press and release events at
// a point of its own (its centre by default), so the control shows itself
// pressed and acts as it would for the pointer. The user's pointer is never
// moved. Nothing happens for a null or disabled widget.
namespace SimulatedClick {

void on(QWidget *widget);
void on(QWidget *widget, QPoint local);

} // namespace SimulatedClick
