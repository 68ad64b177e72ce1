#include "tour/HelpMode.h"

#include "bookshelf/LibraryWindows.h"
#include "bookshelf/TCollectionForm.h"
#include "bookshelf/TCreateNewBooksOrCollectionForm.h"
#include "bookshelf/TSearchForm.h"
#include "context/AppContext.h"
#include "context/BookHost.h"
#include "help/ErrorOffer.h"
#include "help/HelpFile.h"
#include "help/HelpLibrary.h"
#include "library/BookFolders.h"
#include "library/DeletionQueue.h"
#include "platform/AppError.h"
#include "platform/NativePath.h"
#include "platform/widgets/BalloonService.h"
#include "settings/Messages.h"
#include "settings/Profile.h"
#include "tour/GuidedTour.h"
#include "tour/TourHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QScreen>
#include <QWidget>

Q_DECLARE_LOGGING_CATEGORY(lcHelp)

namespace {

const QString kProgramName = QStringLiteral("Quillery");

// A search window belongs to the library it was opened on: the user's
// before help mode, the help library's within it.
void closeSearchWindows(QWidget *main)
{
    for (TSearchForm *search : main->findChildren<TSearchForm *>())
        search->close();
}

// A collection folder of the help library: every book folder in it goes,
// then the folder itself; what cannot go now is removed at the next start.
void removeCollectionFolder(const AppFolders &folders, const QString &collectionDir)
{
    QString dir = collectionDir;
    if (!dir.endsWith(u'\\'))
        dir += u'\\';
    const QDir native(nativePath(folders.data + dir));
    for (const QString &book : native.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        BookFolders::deleteHelpLibraryBookFolder(folders, dir + book + u'\\');
    DeletionQueue::removeOrQueue(folders, dir);
}

} // namespace

HelpMode::HelpMode(AppContext &context, LibraryWindows &windows, TourHost &host, QObject *parent)
    : QObject(parent), m_context(context), m_windows(windows), m_host(host)
{
    // A library window closed by the user in help mode asks for the end;
    // it comes after that window's close has finished.
    connect(&m_windows, &LibraryWindows::endHelpModeRequested, this, &HelpMode::end, Qt::QueuedConnection);
}

HelpMode::~HelpMode()
{
    delete m_tour.data();
}

GuidedTour *HelpMode::tour() const
{
    return m_tour.data();
}

bool HelpMode::isOn() const
{
    return m_context.flags().helpMode;
}

void HelpMode::HelpButtonClick()
{
    if (isOn())
        return;
    BookHost &book = *m_context.bookHost();
    QWidget *main = m_host.tourWindow();
    const AppFolders &folders = m_context.folders();
    if (m_windows.browser())
        m_windows.closeBrowser();
    m_windows.forgetCreateDialog();
    closeSearchWindows(main);
    m_host.repaintFrames();
    // What the user typed is saved before the book is put away.
    if (!book.savePendingRecord())
        return;
    // The scratch book comes from the template; without it there is no
    // help mode, and the user's book stays open.
    if (!HelpLibrary::fillBookFolder(folders)) {
        qCWarning(lcHelp) << "the help book could not be made from the template";
        offerErrorReport(main, folders, OpenFailedReport);
        return;
    }

    m_wasMaximized = main->isMaximized();
    m_placement = m_wasMaximized ? main->normalGeometry() : main->geometry();
    main->showNormal();
    main->resize(WindowWidth, WindowHeight);
    if (const QScreen *screen = main->screen())
        main->move(screen->availableGeometry().center() - QPoint(WindowWidth / 2, WindowHeight / 2));

    keepSettings();
    RunFlags &flags = m_context.flags();
    flags.helpMode = true;
    flags.tourAction = false;
    flags.lastCreatedCollectionDir.clear();

    if (!book.CloseBook()) {
        offerErrorReport(main, folders, CloseFailedReport);
        endProgram();
        return;
    }
    m_userBook = m_context.currentBook();
    const HelpFile help(folders);
    CurrentBook scratch;
    scratch.ref = {1, 1};
    scratch.folder = HelpLibrary::bookFolder(folders);
    scratch.names = {help.text(QStringLiteral("CollectionName1")), help.text(QStringLiteral("BookName1"))};
    m_context.setCurrentBook(scratch);
    if (!book.OpenBook()) {
        offerErrorReport(main, folders, OpenFailedReport);
        // The user's book comes back rather than the program ending with
        // no book open.
        flags.helpMode = false;
        restoreSettings();
        m_context.setCurrentBook(m_userBook);
        if (!book.OpenBook())
            endProgram();
        main->setGeometry(m_placement);
        return;
    }
    book.showBookNames(scratch.names);
    book.setBookEditingEnabled(true);
    try {
        HelpLibrary::writeCatalogue(folders, help);
    } catch (const AppError &error) {
        // The bookshelf then shows an empty help library; the tour goes on.
        qCWarning(lcHelp) << "the help library's catalogue could not be written:" << error.message();
    }

    if (BalloonService *balloons = m_context.balloons()) {
        balloons->close(BalloonService::EndOfHelpSlot);
        const QPoint tip = main->frameGeometry().topLeft() + QPoint(10, 10);
        balloons->open(BalloonService::GeneralSlot, help.text(QStringLiteral("WelcomeCaption")), 255, true, false, 250,
                       tip.x(), tip.y(), help.text(QStringLiteral("WelcomeText")));
    }
    m_host.setHelpButtonEnabled(false);
    m_tour = new GuidedTour(m_context, m_windows, m_host, m_timing, this);
    connect(m_tour, &GuidedTour::endRequested, this, &HelpMode::end, Qt::QueuedConnection);
    m_tour->show();
}

void HelpMode::end()
{
    if (!isOn() || m_ending)
        return;
    // A step that is opening its balloons finishes first; it asks again.
    if (m_tour && m_tour->runningStep()) {
        m_tour->endAfterStep();
        return;
    }
    m_ending = true;
    const AppFolders &folders = m_context.folders();
    QWidget *main = m_host.tourWindow();
    RunFlags &flags = m_context.flags();
    flags.helpMode = false;
    flags.tourAction = false;
    // The tour's timers stop before anything else happens.
    if (m_tour) {
        m_tour->finish();
        m_tour->deleteLater();
        m_tour = nullptr;
    }

    if (m_windows.browser())
        m_windows.closeBrowser();
    m_windows.forgetCreateDialog();
    if (QWidget *organizer = m_windows.organizer())
        organizer->close();
    closeSearchWindows(main);
    if (BalloonService *balloons = m_context.balloons())
        for (int slot = 0; slot <= 6; ++slot)
            balloons->close(slot);
    m_host.repaintFrames();
    if (BalloonService *balloons = m_context.balloons()) {
        const QPoint tip = main->frameGeometry().topLeft() + QPoint(10, 10);
        balloons->open(BalloonService::EndOfHelpSlot, kProgramName + u' ', 255, true, false, 250, tip.x(), tip.y(),
                       HelpFile(folders).text(QStringLiteral("AfterHelpTourText")));
        balloons->closeLater(BalloonService::EndOfHelpSlot, EndBalloonMs);
    }

    // The settings come back first, whatever happens next; the list's order
    // is read when the book opens.
    restoreSettings();
    BookHost &book = *m_context.bookHost();
    if (!book.CloseBook()) {
        HelpLibrary::emptyBookFolder(folders);
        endProgram();
        m_ending = false;
        return;
    }
    m_context.setCurrentBook(m_userBook);
    if (!book.OpenBook()) {
        HelpLibrary::emptyBookFolder(folders);
        endProgram();
        m_ending = false;
        return;
    }
    book.setBookEditingEnabled(!m_userBook.placeholder);
    m_host.setHelpButtonEnabled(true);
    HelpLibrary::emptyBookFolder(folders);
    removeTourCollection();
    main->setGeometry(m_placement);
    if (m_wasMaximized)
        main->showMaximized();
    book.showBookNames(m_userBook.names);
    m_ending = false;
    if (std::exchange(m_closeAfterEnd, false))
        QMetaObject::invokeMethod(main, &QWidget::close, Qt::QueuedConnection);
}

bool HelpMode::confirmMainWindowClose()
{
    if (!isOn())
        return true;
    // A close the tour makes itself is not asked about; either way help
    // mode ends before the window goes, so the user's book is back.
    if (!m_context.flags().tourAction
        && !Messages::ask(m_host.tourWindow(), m_context.folders(), QStringLiteral("HelpModeCloseForm")))
        return false;
    if (m_tour && m_tour->runningStep()) {
        // The step finishes first; the window closes once help mode ended.
        m_closeAfterEnd = true;
        m_tour->endAfterStep();
        return false;
    }
    end();
    return !isOn();
}

void HelpMode::keepSettings()
{
    Profile settings = m_context.settings();
    m_keptSettings.clear();
    const QString libraries = QStringLiteral("Libraries");
    const QString helpLibrary = QStringLiteral("LibraryPath0");
    for (const auto &[section, key] : {std::pair{QStringLiteral("Interface"), QStringLiteral("SortByCaption")},
                                       std::pair{libraries, helpLibrary}}) {
        KeptSetting kept{section, key, settings.valueExists(section, key), settings.readString(section, key)};
        m_keptSettings.append(kept);
    }
    // Library 0 must be the help library, or the bookshelf would show (and
    // the tour create books in) whatever the settings name there.
    const QString helpFolder = HelpLibrary::relativeBookFolder();
    if (settings.readString(libraries, helpLibrary) != helpFolder) {
        settings.writeString(libraries, helpLibrary, helpFolder);
        settings.flush();
    }
}

void HelpMode::restoreSettings()
{
    Profile settings = m_context.settings();
    for (const KeptSetting &kept : std::as_const(m_keptSettings)) {
        if (kept.existed)
            settings.writeString(kept.section, kept.key, kept.value);
        else
            settings.deleteKey(kept.section, kept.key);
    }
    try {
        settings.flush();
    } catch (const AppError &error) {
        qCWarning(lcHelp) << "the settings the tour changed could not be put back:" << error.message();
    }
    m_keptSettings.clear();
}

void HelpMode::removeTourCollection()
{
    const AppFolders &folders = m_context.folders();
    QString dir = m_context.flags().lastCreatedCollectionDir;
    m_context.flags().lastCreatedCollectionDir.clear();
    // Only a folder of the help library: a collection the user made before
    // help mode started is the user's own.
    if (dir.isEmpty() || !dir.startsWith(HelpLibrary::relativeBookFolder(), Qt::CaseInsensitive))
        return;
    removeCollectionFolder(folders, dir);
}

void HelpMode::cleanUpAfterInterruptedRun(const AppFolders &folders)
{
    const QDir help(nativePath(HelpLibrary::bookFolder(folders)));
    if (!help.exists())
        return;
    HelpLibrary::emptyBookFolder(folders);
    const QString relative = HelpLibrary::relativeBookFolder();
    // A link in the help folder is never followed: what it leads to may be
    // the user's.
    for (const QString &sub : help.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        // The scratch book's own subfolders stay; anything else is a
        // collection the tour created.
        if (sub.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0
            || sub.compare(QLatin1String("BackUp"), Qt::CaseInsensitive) == 0)
            continue;
        removeCollectionFolder(folders, relative + sub + u'\\');
    }
}

void HelpMode::endProgram()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}
