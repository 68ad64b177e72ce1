// Speed of the organizer on a generated library of 100 collections of 200
// books: opening it, moving 50 books in the working copy, and committing a
// move of 50 books of 1 MB each beside a plain copy of the same files made
// in the same run. Prints one "name value unit" line per figure.
//   bench_organizer [collections] [books]

#include "../support/BenchReport.h"
#include "../support/LargeLibrary.h"
#include "app/Application.h"
#include "app/window/TMainForm.h"
#include "bookshelf/LibraryWindows.h"
#include "context/AppContext.h"
#include "library/OrganizerCommit.h"
#include "organizer/OrganizerEdits.h"
#include "organizer/TEditCollectionForm.h"
#include "platform/effects/Effects.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    Application app(argc, argv);
    Effects::setInstant(true);
    const int collections = argc > 1 ? std::max(2, atoi(argv[1])) : 100;
    const int books = argc > 2 ? std::max(50, atoi(argv[2])) : 200;

    AppContext context(QCoreApplication::applicationDirPath());
    TMainForm form(context);
    form.show();
    writeLargeLibrary(context.folders(), collections, books);
    const AppFolders &folders = context.folders();
    const QString library = LibraryLocation::libraryFolder(folders);

    std::vector<double> opens;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        TEditCollectionForm organizer(context, form.libraryWindows(), 1, &form);
        organizer.start();
        organizer.show();
        organizer.grab();
        opens.push_back(msSince(t));
        organizer.CancelButtonClick();
    }
    print("organizer_open_ms", median(opens), "ms");

    // Fifty books of collection 2 get real folders of 1 MB each.
    const QByteArray megabyte(1 << 20, 'q');
    for (int b = 1; b <= 50; ++b) {
        const QString dir = nativePath(folders.data + QStringLiteral("\\Libraries\\Library1\\Collection2\\Book%1").arg(b));
        QDir().mkpath(dir + "/Date");
        QDir().mkpath(dir + "/BackUp");
        QFile file(dir + "/bf.db");
        file.open(QIODevice::WriteOnly);
        file.write(megabyte);
    }

    // Baseline: a plain copy of the same 50 files.
    QTemporaryDir copies;
    QElapsedTimer baseline;
    baseline.start();
    for (int b = 1; b <= 50; ++b)
        QFile::copy(nativePath(folders.data + QStringLiteral("\\Libraries\\Library1\\Collection2\\Book%1\\bf.db").arg(b)),
                    copies.filePath(QStringLiteral("%1.db").arg(b)));
    print("baseline_copy_50mb_ms", msSince(baseline), "ms");

    OrganizerEdits edits(folders, library, context.folderCounters());
    edits.start();
    QList<int> numbers;
    for (int b = 1; b <= 50; ++b)
        numbers << b;
    QElapsedTimer t;
    t.start();
    const OrganizerEdits::MoveOutcome outcome = edits.moveBooks(2, 3, numbers);
    print("move_50_books_ms", msSince(t), "ms");
    if (outcome.moved != 50)
        std::fprintf(stderr, "moved %d books\n", outcome.moved);

    t.restart();
    const OrganizerCommit::Result result = OrganizerCommit(folders, library).run(edits.work());
    print("commit_move_50_books_ms", msSince(t), "ms");
    if (result != OrganizerCommit::Result::Done)
        std::fprintf(stderr, "the commit did not finish\n");

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    print("peak_rss_mb", double(usage.ru_maxrss) / 1024.0, "MB");
    return 0;
}
