/*
 * Shows errors to the user: show logs each message under the errors category, then hands it to the
 * installed sink or, without one, opens a critical box over the active window. guard runs a
 * handler and turns a thrown AppError or std::exception into a log line labelled with `what` plus
 * a call to show. The sink is one function-local object replaced through setSink.
 */
#include "platform/skin/ErrorDisplay.h"

#include "platform/AppError.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>

Q_LOGGING_CATEGORY(lcErrors, "quillery.errors")

namespace ErrorDisplay {

namespace {
// The display is the process's single error box; a sink replaces it while a
// test runs.
Sink &sink()
{
    // Constructed on first use; an empty std::function tests false, so the box is used until a
    // sink is set.
    static Sink s;
    return s;
}
} // namespace

void show(const AppError &error)
{
    qCWarning(lcErrors) << "shown to the user:" << error.message();
    if (sink()) {
        // The sink gets the message as is, even empty; the fallback text applies only to the box.
        sink()(error.message());
        return;
    }
    const QString text = error.message().isEmpty() ? QStringLiteral("The operation could not be completed.")
                                                   : error.message();
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), text);
}

void guard(const char *what, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const AppError &error) {
        qCWarning(lcErrors) << what << "failed:" << error.message();
        show(error);
    } catch (const std::exception &error) {
        qCWarning(lcErrors) << what << "failed:" << error.what();
        // A standard exception is wrapped in an AppError built from its UTF-8 what() text.
        show(AppError(QString::fromUtf8(error.what())));
    }
}

void setSink(Sink s)
{
    sink() = std::move(s);
}

} // namespace ErrorDisplay
