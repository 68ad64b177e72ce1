#include "app/Application.h"
#include "app/window/TMainForm.h"
#include "context/AppContext.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/AppError.h"
#include "platform/log/MessageLog.h"

#include <QStandardPaths>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // The two questions a packaged program answers on the command line; the
    // program itself takes no options.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Quillery %s\n", QUILLERY_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("Usage: quillery [--version | --help]\n"
                        "Quillery keeps your notes as a library of books. Start it without\n"
                        "options to open the main window; your notes are kept in\n"
                        "~/.local/share/Quillery. quillery-export BOOKFOLDER OUTPUT.docx\n"
                        "exports a book to a Word document.\n");
            return 0;
        }
    }
    // Non-zero when start-up fails, an error escapes, or a command ends the
    // program with an error status (QCoreApplication::exit(1)).
    int status = 1;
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
                status = app.exec();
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
    return status;
}
