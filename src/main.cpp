#include "app/Application.h"
#include "app/window/TMainForm.h"
#include "context/AppContext.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/AppError.h"
#include "platform/log/MessageLog.h"

#include <QStandardPaths>

int main(int argc, char *argv[])
{
    try {
        Application app(argc, argv);
        // A few generations of the log stay in the per-user cache folder, so a
        // user's report can say what happened.
        MessageLog::install(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                            + QStringLiteral("/Quillery"));
        try {
            AppContext context(Application::applicationDirPath());
            TMainForm form(context);
            if (form.isUsable()) {
                form.show();
                app.exec();
            }
        } catch (const AppError &error) {
            ErrorDisplay::show(error);
        } catch (const std::exception &error) {
            ErrorDisplay::show(AppError(QString::fromUtf8(error.what())));
        } catch (...) {
            ErrorDisplay::show(AppError(QString()));
        }
        MessageLog::uninstall();
    } catch (...) {
        // Without an application object nothing can be shown.
    }
    return 0;
}
