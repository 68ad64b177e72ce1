#pragma once

#include <functional>

class AppError;
class QString;

// The one place errors are shown to the user: commands, the controls of the
// book, the application's last net and start-up all report through it. Tests divert it
// to record what would have been shown.
namespace ErrorDisplay {

// An error box titled with the application's name; an error without text
// still says that the operation did not complete.
void show(const AppError &error);

// Runs a handler at its edge (a button, a dialog's signal, a key): an error
// it raises is logged under `what` and shown, never thrown on into Qt.
void guard(const char *what, const std::function<void()> &handler);

using Sink = std::function<void(const QString &message)>;
// Receives the message instead of the box while set; an empty sink restores
// the box.
void setSink(Sink sink);

} // namespace ErrorDisplay
