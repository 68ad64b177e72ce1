#pragma once

#include "settings/AppFolders.h"

#include <QString>

class QWidget;

// The error offer after a failed book or library operation: the error
// message with OK and No; OK sends the error report numbered `number`.
// Returns whether the report was made. Callers decide what follows. A
// cause, when given, is said first, so the user learns what went wrong.
bool offerErrorReport(QWidget *parent, const AppFolders &folders, int number, const QString &cause = QString());
