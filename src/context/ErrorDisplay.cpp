#include "context/ErrorDisplay.h"

#include "context/ContextLog.h"
#include "platform/AppError.h"

#include <QApplication>
#include <QMessageBox>

Q_LOGGING_CATEGORY(lcContext, "quillery.context")

namespace ErrorDisplay {

namespace {
// The display is the process's single error box; a sink replaces it while a
// test runs.
Sink &sink()
{
    static Sink s;
    return s;
}
} // namespace

void show(const AppError &error)
{
    qCWarning(lcContext) << "shown to the user:" << error.message();
    if (sink()) {
        sink()(error.message());
        return;
    }
    const QString text = error.message().isEmpty() ? QStringLiteral("The operation could not be completed.")
                                                   : error.message();
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), text);
}

void setSink(Sink s)
{
    sink() = std::move(s);
}

} // namespace ErrorDisplay
