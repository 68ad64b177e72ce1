#pragma once

#include <QString>

// Sends every Qt message (qDebug, qWarning, qCWarning, ...) to a LogFile as
// well as to the handler installed before, so stderr still shows them. Qt's
// message handler is process-wide, and so is this.
namespace MessageLog {

// Opens the log in folder and installs the handler. Installing again moves
// the messages to the new folder's log. False when the log cannot be opened;
// whatever was installed before then stays as it was.
bool install(const QString &folder);

// Restores the handler found at install() and closes the log.
void uninstall();

// The log file messages go to; empty when none is installed.
QString path();

} // namespace MessageLog
