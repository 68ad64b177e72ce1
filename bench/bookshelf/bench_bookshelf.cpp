// Speed of the bookshelf on a generated library of 100 collections of 200
// books each, beside a bare read of the same catalogue in the same run.
// Prints one "name value unit" line per figure.
//   bench_bookshelf [collections] [books]

#include "../support/BenchReport.h"
#include "../support/LargeLibrary.h"
#include "app/Application.h"
#include "app/window/TMainForm.h"
#include "bookshelf/BookOpening.h"
#include "bookshelf/LibraryCreation.h"
#include "bookshelf/LibraryWindows.h"
#include "bookshelf/TCollectionForm.h"
#include "bookshelf/TCreateNewBooksOrCollectionForm.h"
#include "context/AppContext.h"
#include "library/LibraryCatalogue.h"
#include "library/LibraryLocation.h"
#include "platform/NativePath.h"
#include "platform/effects/Effects.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {




// Runs three rounds of event processing, so events posted while earlier ones are handled also get
// processed before the next step or timing.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    // These environment settings must come before Application is constructed: Qt picks the
    // platform plugin at construction, and the XDG folders point data and settings into the
    // temporary home.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    Application app(argc, argv);
    Effects::setInstant(true);
    // atoi yields 0 for a non-numeric argument, so std::max clamps it: "abc" becomes 0, then 1
    // collection.
    const int collections = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int books = argc > 2 ? std::max(1, atoi(argv[2])) : 200;

    AppContext context(QCoreApplication::applicationDirPath());
    TMainForm form(context);
    form.show();
    // Letting the shown window finish its startup work here keeps it out of the timings that
    // follow.
    settle();
    writeLargeLibrary(context.folders(), collections, books);

    // Baseline: a bare read of the catalogue, every line split into key and
    // value, which any reader of it must at least do.
    const QString cataloguePath = nativePath(LibraryLocation::cataloguePath(context.folders()));
    std::vector<double> baseline;
    // Each figure is taken over five runs and the median printed, so a single slow run, such as
    // the first on a cold file cache, does not set the result.
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        QFile file(cataloguePath);
        file.open(QIODevice::ReadOnly);
        const QList<QByteArray> lines = file.readAll().split('\n');
        QHash<QString, QString> values;
        for (const QByteArray &line : lines) {
            const qsizetype eq = line.indexOf('=');
            // indexOf returns -1 for a line without '=', and 0 for one that starts with it; both
            // are skipped, so an empty key is never stored.
            if (eq > 0)
                values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
        baseline.push_back(msSince(t));
    }
    print("baseline_catalogue_read_ms", median(baseline), "ms");
    std::vector<double> shelves;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        const QList<CatalogueShelf> all = LibraryCatalogue::current(context.folders()).shelvesInDisplayOrder();
        shelves.push_back(msSince(t));
        // A shelf count that differs from the generated one goes to stderr, which keeps stdout to
        // "name value unit" lines.
        if (all.size() != collections)
            std::fprintf(stderr, "read %d collections\n", int(all.size()));
    }
    print("catalogue_shelves_ms", median(shelves), "ms");
    std::vector<double> parses;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        LibraryCatalogue::current(context.folders()).collectionCount();
        parses.push_back(msSince(t));
    }
    print("catalogue_one_read_ms", median(parses), "ms");
    std::vector<double> writes;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        LibraryCatalogue::current(context.folders()).recordCurrentBook({1, 1});
        writes.push_back(msSince(t));
    }
    print("catalogue_one_write_ms", median(writes), "ms");

    LibraryWindows &windows = form.libraryWindows();
    std::vector<double> opens;
    for (int run = 0; run < 5; ++run) {
        // Closing the browser and settling before the timer starts makes each run time a fresh
        // creation, not a reuse of the previous window.
        windows.closeBrowser();
        settle();
        QElapsedTimer t;
        t.start();
        TCollectionForm *browser = windows.createBrowser();
        // grab() renders the widget, so the time includes painting and not just construction.
        browser->grab();  // painted
        opens.push_back(msSince(t));
        browser->hideBookInfoBalloon();
    }
    print("browser_open_100x200_ms", median(opens), "ms");

    TCollectionForm *browser = windows.browser();
    auto *pages = browser->findChild<QTabWidget *>(QStringLiteral("PageControl"));
    std::vector<double> switches;
    for (int i = 1; i <= 50; ++i) {
        QElapsedTimer t;
        t.start();
        // Stepping by 7 modulo the tab count changes the page on most steps: with 100 tabs, i =
        // 1..50 gives 7, 14, ..., 98, then 5, 12 and so on.
        pages->setCurrentIndex((i * 7) % pages->count());
        browser->grab();
        switches.push_back(msSince(t));
    }
    print("switch_tab_ms", median(switches), "ms");

    // Create pressed to the new book open, the bookshelf rebuilt after it.
    std::vector<double> creates;
    std::vector<double> createsOnly;
    for (int run = 0; run < 5; ++run) {
        windows.browser()->CreateNewBookButtonClick();
        TCreateNewBooksOrCollectionForm *dialog = windows.createDialog();
        dialog->findChild<QLineEdit *>(QStringLiteral("BookNameEdit"))->setText(QStringLiteral("New %1").arg(run));
        // The timer starts only after the dialog is open and its name filled in, so this figure
        // covers the Create press alone.
        QElapsedTimer t;
        t.start();
        dialog->CreateButtonClick();
        creates.push_back(msSince(t));
        settle();
        windows.browser()->hideBookInfoBalloon();

        // The second timing creates a book in collection 1 and opens it through LibraryCreation
        // and BookOpening directly, without the dialog.
        t.restart();
        const LibraryCreation::NewBook book = LibraryCreation::createBook(context, 1, QStringLiteral("Direct %1").arg(run));
        BookOpening::openBook(context, book.ref);
        createsOnly.push_back(msSince(t));
        // The flag is cleared after each run, so the next run starts in the same state as the
        // first.
        context.flags().newBookCreated = false;
    }
    print("create_book_ms", median(createsOnly), "ms");
    print("create_book_with_shelf_rebuild_ms", median(creates), "ms");

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is given in kilobytes, so dividing by 1024 yields megabytes.
    print("peak_rss_mb", double(usage.ru_maxrss) / 1024.0, "MB");
    return 0;
}
