/*
 * Sets the program's names and wraps each event dispatch in a catch-all. An exception thrown by
 * any handler is logged under the app category and shown through the error display. It does not
 * end the event loop.
 */
#include "app/Application.h"

#include "app/AppLog.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/AppError.h"

Q_LOGGING_CATEGORY(lcApp, "quillery.app")

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quillery"));
    setApplicationDisplayName(QStringLiteral("Quillery"));
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // The last net: reaching it means a handler did not catch at its edge.
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError &error) {
        qCCritical(lcApp) << "uncaught error in an event handler:" << error.message();
        ErrorDisplay::show(error);
    } catch (const std::exception &error) {
        qCCritical(lcApp) << "uncaught exception in an event handler:" << error.what();
        ErrorDisplay::show(AppError(QString::fromUtf8(error.what())));
    } catch (...) {
        qCCritical(lcApp) << "uncaught exception of unknown type in an event handler";
        ErrorDisplay::show(AppError(QString()));
    }
    // Reached only after an exception was caught; the event is reported as not handled.
    return false;
}
