/*
 * Runs the help-mode guided tour: a small button window whose Start advances m_step and whose Stop
 * ends the tour, and a table of numbered steps. Each step queues explanation balloons aimed at
 * controls found by object name, and it may drive the program by triggering commands, simulating
 * clicks or typing text letter by letter on a timer. runStep closes the previous balloons, runs
 * the step and then opens the queued balloons, emitting endRequested when a step cannot run or
 * Stop came during one. Steps 26 and 27 switch skins, and step 27 also plays a timed window-size
 * demonstration; the user's skin setting is noted once and put back by endSizeDemonstration or
 * finish.
 */
#include "tour/GuidedTour.h"

#include "bookshelf/LibraryWindows.h"
#include "bookshelf/TCollectionForm.h"
#include "bookshelf/TCreateNewBooksOrCollectionForm.h"
#include "context/AppContext.h"
#include "help/HelpFile.h"
#include "help/HelpKeys.h"
#include "platform/widgets/BalloonService.h"
#include "platform/widgets/SimulatedClick.h"
#include "settings/Profile.h"
#include "tour/THelpTourButtonsForm.h"
#include "tour/TourHost.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

// Declares lcHelp so that tour steps can log to the help category.
Q_DECLARE_LOGGING_CATEGORY(lcHelp)

namespace {

const QString kInterface = QStringLiteral("Interface");
const QString kSkin = QStringLiteral("Skin");
// Main window sizes for the size demonstration: 757 by 712 in its first phase, and 757 by 522 when
// it ends.
constexpr int kWindowWidth = 757;
constexpr int kWindowHeight = 522;
constexpr int kDemoTallHeight = 712;

// Steps that first bring the editor back from the full-window layout.
bool leavesFullWindow(int n)
{
    // runTableStep leaves the full-window layout before these steps; steps 25 and 27 are the ones
    // that enter it, and step 10 leaves it on its own.
    switch (n) {
    case 11: case 16: case 17: case 18: case 19: case 28: case 32: case 33:
        return true;
    default:
        return false;
    }
}

} // namespace

GuidedTour::GuidedTour(AppContext &context, LibraryWindows &windows, TourHost &host, const TourTiming &timing,
                       QObject *parent)
    : QObject(parent), m_context(context), m_windows(windows), m_host(host), m_timing(timing)
{
    // The typing interval is set again by each typeText. CustomizeTimer gets its interval when
    // step 27 starts it and again in phase 0.
    HlpTimer1.setInterval(m_timing.typingMs);
    connect(&HlpTimer1, &QTimer::timeout, this, &GuidedTour::HlpTimer1Timer);
    connect(&CustomizeTimer, &QTimer::timeout, this, &GuidedTour::CustomizeTimerTimer);
}

GuidedTour::~GuidedTour()
{
    delete m_window.data();
}

void GuidedTour::show()
{
    // Step 0 means that no step has run yet, so the first Start runs step 1.
    m_step = 0;
    m_window = new THelpTourButtonsForm(m_context.folders(), m_host.tourWindow());
    connect(m_window, &THelpTourButtonsForm::startClicked, this, &GuidedTour::StartButtonClick);
    connect(m_window, &THelpTourButtonsForm::stopClicked, this, &GuidedTour::StopButtonClick);
    m_window->placeAbove(m_host.tourWindow());
    m_window->show();
}

void GuidedTour::StartButtonClick()
{
    // A press that arrives while a step still opens its balloons waits for
    // no one: it is dropped, as a press on a disabled button would be.
    if (m_running)
        return;
    // Increments first, so Start after step n runs n + 1; past LastStep runStep runs nothing and
    // ends the tour.
    runStep(++m_step);
}

void GuidedTour::StopButtonClick()
{
    // During a step, Stop only marks the end. openStepBalloons then opens no further balloons, and
    // runStep emits endRequested when the step returns.
    if (m_running) {
        m_endAfterStep = true;
        return;
    }
    // Step 0 lies outside 1..LastStep, so runStep runs nothing and emits endRequested.
    runStep(0);
}

void GuidedTour::runStep(int n)
{
    // StartButtonClick and StopButtonClick check m_running against presses that arrive while
    // events are processed during the step.
    m_running = true;
    // Cleared before and after the step, so neither the previous step nor this one leaves
    // tourAction on.
    m_context.flags().tourAction = false;
    closeStepBalloons();
    // Balloons queued but never opened are dropped.
    m_pendingBalloons.clear();
    // A step outside the table, or one whose window is gone, returns false, which ends the tour.
    const bool ran = n >= 1 && n <= LastStep && runTableStep(n);
    m_context.flags().tourAction = false;
    if (ran)
        openStepBalloons();
    m_running = false;
    if (!ran || m_endAfterStep)
        Q_EMIT endRequested();
}

void GuidedTour::finish()
{
    HlpTimer1.stop();
    m_typed.clear();
    m_letters = 0;
    // m_skinStored is also set by step 26 alone, without the demonstration, so the user's skin
    // comes back in that case too.
    if (CustomizeTimer.isActive() || m_skinStored) {
        // Help mode ended during the size demonstration: the user's skin
        // comes back, not the tour's.
        CustomizeTimer.stop();
        m_customizePhase = 0;
        restoreUserSkin();
    }
    closeStepBalloons();
    if (m_window)
        m_window->close();
}

void GuidedTour::closeStepBalloons()
{
    // Only slots this tour opened are closed, and the set is emptied even without a balloon
    // service.
    if (BalloonService *balloons = m_context.balloons())
        for (int slot : std::as_const(m_openSlots))
            balloons->close(slot);
    m_openSlots.clear();
}

void GuidedTour::balloon(int slot, const QString &subject, int width, QPoint tip, const QString &titleSubject)
{
    // Only queued here; openStepBalloons opens the queue after the step's actions have run, with
    // the tip computed now.
    m_pendingBalloons.append({slot, subject, width, tip, titleSubject});
}

void GuidedTour::openStepBalloons()
{
    // std::exchange empties m_pendingBalloons, and the loop walks the taken list.
    const QList<PendingBalloon> pending = std::exchange(m_pendingBalloons, {});
    for (const PendingBalloon &b : pending) {
        // Opening a balloon lets waiting events in; one of them may have
        // ended help mode.
        if (!m_context.flags().helpMode || m_endAfterStep)
            return;
        openBalloon(b.slot, b.subject, b.width, b.tip, b.titleSubject);
    }
}

void GuidedTour::openBalloon(int slot, const QString &subject, int width, QPoint tip, const QString &titleSubject)
{
    BalloonService *balloons = m_context.balloons();
    if (!balloons)
        return;
    const HelpFile help(m_context.folders());
    // A separate titleSubject lets balloons share one caption: step 15 shows its own text under
    // the EditorInstrumentsButton title.
    const QString title = help.captionOf(titleSubject.isEmpty() ? subject : titleSubject);
    balloons->open(slot, title, 255, true, false, width, tip.x(), tip.y(), help.textOf(subject));
    // The slot is recorded so that closeStepBalloons closes it at the next step.
    m_openSlots.insert(slot);
}

// With no widget, the tip points 40 pixels right and 40 pixels down into the main window.
QPoint GuidedTour::at(const QWidget *widget, int dx, int dy) const
{
    // A few tens of pixels in from the control's left edge, at its middle
    // unless told otherwise.
    if (!widget)
        return m_host.tourWindow()->mapToGlobal(QPoint(40, 40));
    // dx is clamped to the widget: on a 20-pixel-wide button, dx 40 gives x 19. A negative dy
    // means the vertical middle.
    const int x = qMin(dx, qMax(0, widget->width() - 1));
    const int y = dy < 0 ? widget->height() / 2 : qMin(dy, qMax(0, widget->height() - 1));
    return widget->mapToGlobal(QPoint(x, y));
}

QPoint GuidedTour::atName(const QWidget *window, const char *name, int dx, int dy) const
{
    // A missing child falls back to the window itself, and a null window falls back to the main
    // window through at.
    const QWidget *control = window ? window->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
    return at(control ? control : window, dx, dy);
}

QWidget *GuidedTour::mainControl(const char *name) const
{
    return m_host.tourWindow()->findChild<QWidget *>(QString::fromLatin1(name));
}

QWidget *GuidedTour::organizer() const
{
    return m_windows.organizer();
}

void GuidedTour::clickMainButton(const char *name)
{
    SimulatedClick::on(mainControl(name));
}

void GuidedTour::leaveFullWindowEditor()
{
    // Leaving goes through the command table, while entering uses a simulated button click; both
    // check the current layout first, so neither toggles the wrong way.
    if (m_host.editorFillsWindow())
        m_context.commands().trigger(CommandId::FullWindowEditor);
}

void GuidedTour::enterFullWindowEditor()
{
    if (!m_host.editorFillsWindow())
        clickMainButton("FullWindowEditorButton");
}

void GuidedTour::setButtonsEnabled(bool enabled)
{
    if (m_window)
        m_window->setButtonsEnabled(enabled);
}

bool GuidedTour::runTableStep(int n)
{
    // Done before the window checks, so it happens even when the step then fails.
    if (leavesFullWindow(n))
        leaveFullWindowEditor();
    QWidget *main = m_host.tourWindow();
    TCollectionForm *browser = m_windows.browser();
    // A window that exists but is not visible counts as absent.
    if (browser && !browser->isVisible())
        browser = nullptr;
    TCreateNewBooksOrCollectionForm *dialog = m_windows.createDialog();
    if (dialog && !dialog->isVisible())
        dialog = nullptr;
    // Steps 2-5, 39 and 40 use the browser, steps 5-9 the create dialog and steps 41-43 the
    // organizer. When the needed window is gone, the tour ends instead of pointing at nothing.
    const bool needsBrowser = (n >= 2 && n <= 5) || n == 39 || n == 40;
    const bool needsDialog = n >= 5 && n <= 9;
    const bool needsOrganizer = n >= 41 && n <= 43;
    if ((needsBrowser && !browser) || (needsDialog && !dialog) || (needsOrganizer && !organizer())) {
        qCInfo(lcHelp) << "tour step" << n << "needs a window the user closed; help mode ends";
        return false;
    }
    // The browser's horizontal middle, 150 pixels below its top, or the main window's when there
    // is no browser.
    const auto browserMiddle = [&] {
        QWidget *w = browser ? static_cast<QWidget *>(browser) : main;
        return QPoint(w->x() + w->width() / 2, w->y() + 150);
    };
    const HelpFile help(m_context.folders());

    switch (n) {
    case 1:
        // The general balloon is closed here because closeStepBalloons closes only slots the tour
        // opened.
        if (BalloonService *balloons = m_context.balloons())
            balloons->close(BalloonService::GeneralSlot);
        balloon(3, QStringLiteral("LibraryButton"), 250, atName(main, "LibraryButton", 20, 30));
        // Opening the library brings up the browser that steps 2-5 require.
        m_context.commands().trigger(CommandId::OpenLibrary);
        break;
    case 2:
        balloon(1, QStringLiteral("PageControl"), 350, browserMiddle());
        break;
    case 3: {
        // The tab bar or shelf page may be missing; at(nullptr) then points into the main window,
        // and the offsets fall back to 28.
        auto *pages = browser->findChild<QTabWidget *>(QStringLiteral("PageControl"));
        QWidget *tabs = pages ? static_cast<QWidget *>(pages->tabBar()) : nullptr;
        balloon(1, QStringLiteral("TabPageControl"), 250, at(tabs));
        balloon(2, QStringLiteral("TabScrollPageControl"), 150, at(tabs, tabs ? tabs->width() - 20 : 28));
        QWidget *shelf = pages ? pages->currentWidget() : nullptr;
        balloon(3, QStringLiteral("BookShelfScrollPageControl"), 150, at(shelf, shelf ? shelf->width() - 12 : 28));
        break;
    }
    case 4: {
        QWidget *create = browser->findChild<QWidget *>(QStringLiteral("CreateNewBookButton"));
        balloon(1, QStringLiteral("CreateNewBook"), 250, at(create));
        m_context.flags().tourAction = true;
        SimulatedClick::on(create);
        m_context.flags().tourAction = false;
        break;
    }
    case 5:
        balloon(6, QStringLiteral("BookNameEdit"), 250, atName(dialog, "BookNameEdit", 50));
        // Typing runs on HlpTimer1 after the step returns, and the tour's buttons stay disabled
        // until the last letter.
        typeText(help.text(QStringLiteral("BookNameEditHelpText")), Target::BookName);
        break;
    case 6:
        balloon(6, QStringLiteral("CollectionNameComboBox"), 250, atName(dialog, "CollectionNameComboBox", 50));
        // Step 6 unticks the new-collection box, and step 7 shows and ticks it again before step 8
        // types the collection name.
        if (auto *tick = dialog->findChild<QCheckBox *>(QStringLiteral("CreateOnNewCollectionRadioBox"))) {
            tick->setChecked(false);
        }
        if (QWidget *list = dialog->findChild<QWidget *>(QStringLiteral("CollectionNameComboBox")))
            list->setFocus();
        break;
    case 7:
        balloon(6, QStringLiteral("CreateOnNewCollectionRadioBox"), 350,
                atName(dialog, "CreateOnNewCollectionRadioBox", 10));
        if (auto *tick = dialog->findChild<QCheckBox *>(QStringLiteral("CreateOnNewCollectionRadioBox"))) {
            tick->setVisible(true);
            tick->setChecked(true);
        }
        break;
    case 8:
        balloon(6, QStringLiteral("CollectionNameEdit"), 250, atName(dialog, "CollectionNameEdit", 50));
        typeText(help.text(QStringLiteral("CollectionNameEditHelpText")), Target::CollectionName);
        break;
    case 9: {
        auto *create = dialog->findChild<QAbstractButton *>(QStringLiteral("CreateButton"));
        if (auto *cancel = dialog->findChild<QWidget *>(QStringLiteral("CancelButton")))
            cancel->setEnabled(true);
        if (create) {
            create->setEnabled(true);
            m_context.flags().tourAction = true;
            SimulatedClick::on(create);
            m_context.flags().tourAction = false;
        }
        break;
    }
    case 10: {
        balloon(1, QStringLiteral("AfterCreateBook"), 250, browserMiddle());
        balloon(2, QStringLiteral("DBNavGroupBox"), 250, atName(main, "DBNavGroupBox", 40));
        // The balloon points were computed above while the browser was still open; only then is it
        // closed.
        leaveFullWindowEditor();
        m_windows.closeBrowser();
        break;
    }
    case 11:
        balloon(6, QStringLiteral("NewRecord"), 250, atName(main, "DBNavNewButton", 16));
        break;
    case 12: {
        QWidget *caption = mainControl("NameDBEdit");
        balloon(1, QStringLiteral("NameDBEdit"), 250, at(caption, caption ? caption->width() - 20 : 28));
        // The buttons stay off through the wait and the typing, and typeText turns them back on
        // after the last letter.
        setButtonsEnabled(false);
        // The wait lets the user find the caption box before it fills; the
        // window stays responsive meanwhile.
        QTimer::singleShot(m_timing.newRecordWaitMs, this, [this] {
            // Help mode may have ended meanwhile: the user's book is back.
            if (!m_context.flags().helpMode || m_step != 12)
                return;
            m_context.commands().trigger(CommandId::NewRecord);
            // A new HelpFile is made because the step's local help no longer exists when the timer
            // fires.
            typeText(HelpFile(m_context.folders()).text(QStringLiteral("NameDBEditHelpText")), Target::Caption);
        });
        break;
    }
    case 13:
        balloon(6, QStringLiteral("MainDBRichEdit"), 250, atName(main, "MainDBRichEdit", 60, 40));
        setButtonsEnabled(false);
        typeText(help.text(QStringLiteral("MainDBRichEditHelpText")), Target::Body);
        break;
    case 14: {
        balloon(6, QStringLiteral("EditorInstrumentsButton"), 150, atName(main, "EditorInstrumentsButton", 16));
        clickMainButton("EditorInstrumentsButton");
        setButtonsEnabled(false);
        QTimer::singleShot(m_timing.toolbarBalloonMs, this, [this] {
            if (!m_context.flags().helpMode || m_step != 14)
                return;
            // Opened directly rather than queued, since the step's queue was opened long before;
            // the slot still enters m_openSlots, so the next step closes it.
            openBalloon(1, QStringLiteral("EditorInstruments"), 150,
                        atName(m_host.tourWindow(), "EditorToolbar", 20, 30), QStringLiteral("EditorInstrumentsButton"));
            // This inner timer has no step check and only re-enables the buttons.
            QTimer::singleShot(m_timing.toolbarWaitMs, this, [this] { setButtonsEnabled(true); });
        });
        break;
    }
    case 15:
        balloon(6, QStringLiteral("EditorInstrumentsButtonClose"), 150, atName(main, "EditorInstrumentsButton", 16),
                QStringLiteral("EditorInstrumentsButton"));
        // A second click on the button step 14 clicked.
        clickMainButton("EditorInstrumentsButton");
        break;
    case 16:
        balloon(6, QStringLiteral("MainDBGrid"), 150, atName(main, "MainDBGrid", 40, 40));
        m_host.reloadButtonPictures();
        if (BalloonService *balloons = m_context.balloons())
            for (int slot = 0; slot <= 3; ++slot)
                balloons->close(slot);
        addItems();
        m_context.commands().trigger(CommandId::SortByDate);
        m_context.commands().trigger(CommandId::FirstRecord);
        break;
    case 17:
        balloon(6, QStringLiteral("MiddleGroupBox"), 350, atName(main, "MiddleGroupBox", 40));
        break;
    case 18:
        balloon(6, QStringLiteral("NewBookmark"), 290, atName(main, "NewBookmarkButton", 16));
        m_host.loadBodyFromFile(HelpFile::welcomeDocumentPath(m_context.folders()));
        m_host.addBookmarkAtCaretLine();
        break;
    case 19:
        balloon(6, QStringLiteral("AboutBookmark"), 290, atName(main, "BookmarkStrip", 40));
        break;
    case 20:
        balloon(6, QStringLiteral("Sort"), 250, atName(main, "NameSortButton", 12));
        break;
    case 21:
        balloon(6, QStringLiteral("Word"), 300, atName(main, "WordButton", 12));
        break;
    case 22:
        balloon(6, QStringLiteral("DocumentPropeties"), 290, atName(main, "DocumentPropetiesButton", 12));
        break;
    case 23:
        balloon(6, QStringLiteral("CopyRecord"), 325, atName(main, "CopyRecordButton", 12));
        break;
    case 24:
        balloon(6, QStringLiteral("PasteRecord"), 290, atName(main, "PasteRecordButton", 12));
        break;
    case 25:
        enterFullWindowEditor();
        balloon(6, QStringLiteral("FullWindowEditor"), 290, atName(main, "FullWindowEditorButton", 12));
        break;
    case 26:
        balloon(6, QStringLiteral("SkinsButton"), 250, atName(main, "SkinsButton", 16));
        // Each tour skin overwrites Interface/Skin; the user's own value was noted on the first
        // call.
        useTourSkin(QStringLiteral("\\Skins\\Techno.skn"));
        break;
    case 27:
        enterFullWindowEditor();
        balloon(6, QStringLiteral("Customize"), 250, atName(main, "EditorGroupBox", 40, 20));
        // The button window is hidden while the main window changes size, and endSizeDemonstration
        // shows it again.
        if (m_window)
            m_window->hide();
        useTourSkin(QStringLiteral("\\Skins\\UltraFX.skn"));
        m_customizePhase = 0;
        // The sequence of phases is driven by CustomizeTimerTimer.
        CustomizeTimer.start(m_timing.sizeDemoFirstMs);
        break;
    case 28:
        // Cut short: the window and the skin are put back at once.
        if (CustomizeTimer.isActive())
            endSizeDemonstration();
        balloon(6, QStringLiteral("FindButton"), 325, atName(main, "FindButton", 16));
        break;
    case 29:
        balloon(6, QStringLiteral("ReplaceButton"), 325, atName(main, "ReplaceButton", 16));
        break;
    case 30:
        balloon(6, QStringLiteral("BackUpButton"), 284, atName(main, "BackUpButton", 16));
        break;
    case 31:
        balloon(6, QStringLiteral("RestoreBackUpButton"), 250, atName(main, "RestoreBackUpButton", 16));
        break;
    case 32:
        balloon(6, QStringLiteral("CalendarButton"), 125, atName(main, "CalendarButton", 16));
        break;
    case 33:
        balloon(6, QStringLiteral("CalculatorButton"), 125, atName(main, "CalculatorButton", 16));
        break;
    case 34:
        balloon(6, QStringLiteral("SearchBox"), 250, atName(main, "SearchBox", 40));
        break;
    case 35:
        balloon(6, QStringLiteral("CreatedStatusPanel"), 250, atName(main, "CreatedStatusPanel", 40));
        break;
    case 36:
        balloon(6, QStringLiteral("ModifiedStatusPanel"), 250, atName(main, "ModifiedStatusPanel", 40));
        break;
    case 37:
        balloon(6, QStringLiteral("RecCountStatusPanel"), 250, atName(main, "RecCountStatusPanel", 40));
        break;
    case 38:
        balloon(2, QStringLiteral("LibraryEditButton"), 350, atName(main, "LibraryButton", 20, 30));
        clickMainButton("LibraryButton");
        break;
    case 39:
        balloon(1, QStringLiteral("EditBook"), 250, atName(browser, "CreateNewBookButton", 16));
        // Step 40 reaches the same action by calling EditLibraryButtonClick directly.
        if (QWidget *edit = browser->findChild<QWidget *>(QStringLiteral("EditLibraryButton")))
            edit->setEnabled(false);
        break;
    case 40: {
        balloon(6, QStringLiteral("EditLibrary"), 450, atName(browser, "EditLibraryButton", 16));
        m_context.flags().tourAction = true;
        browser->EditLibraryButtonClick();
        m_context.flags().tourAction = false;
        break;
    }
    case 41: {
        QWidget *o = organizer();
        // Neighbouring lists get their balloons at different heights, so
        // the four do not cover each other.
        balloon(6, QStringLiteral("CollectionListBox"), 250, atName(o, "CollectionListBoxLeft", 40, 20));
        balloon(1, QStringLiteral("CollectionListBox"), 250, atName(o, "CollectionListBoxRight", 40, 130));
        balloon(2, QStringLiteral("BookListBox"), 225, atName(o, "BookListBoxLeft", 40, 130));
        balloon(3, QStringLiteral("BookListBox"), 225, atName(o, "BookListBoxRight", 40, 20));
        break;
    }
    case 42: {
        QWidget *o = organizer();
        balloon(6, QStringLiteral("CollectionGroupBox"), 250, atName(o, "CollectionLeftUpSpeedButton", 16));
        balloon(1, QStringLiteral("BookGroupBox"), 250, atName(o, "BookRightUpSpeedButton", 16));
        balloon(2, QStringLiteral("MoveGroupBox"), 350, atName(o, "BookLeftToRightSpeedButton", 16));
        balloon(3, QStringLiteral("SortCheckBoxes"), 350, atName(o, "SortCollectionsCheckBox", 10));
        break;
    }
    case 43: {
        balloon(6, QStringLiteral("AboutButton"), 170, atName(main, "AboutButton", 16));
        if (QWidget *o = organizer()) {
            m_context.flags().tourAction = true;
            // The organizer is closed with tourAction set, and the main window is then activated.
            o->close();
            m_context.flags().tourAction = false;
        }
        main->activateWindow();
        break;
    }
    default:
        // Reached only for numbers missing from the table, which runStep already limits to
        // 1..LastStep.
        return false;
    }
    return true;
}

void GuidedTour::typeText(const QString &text, Target target)
{
    setButtonsEnabled(false);
    m_text = text;
    m_typed.clear();
    m_letters = 0;
    m_target = target;
    // HlpTimer1Timer reads m_text.at(m_letters) and needs at least one character, so empty text
    // re-enables the buttons and never starts the timer.
    if (m_text.isEmpty()) {
        setButtonsEnabled(true);
        return;
    }
    HlpTimer1.setInterval(m_timing.typingMs);
    HlpTimer1.start();
}

void GuidedTour::HlpTimer1Timer()
{
    // One letter, whole: a character outside the basic plane is two UTF-16
    // units and is never shown split.
    const int units = m_text.at(m_letters).isHighSurrogate() && m_letters + 1 < m_text.size() ? 2 : 1;
    m_typed += m_text.mid(m_letters, units);
    m_letters += units;
    // Each tick shows the whole text typed so far, not just the new letter.
    switch (m_target) {
    case Target::Caption:
        m_host.showTypedCaption(m_typed);
        break;
    case Target::Body:
        m_host.showTypedBody(m_typed);
        break;
    case Target::BookName:
    case Target::CollectionName: {
        TCreateNewBooksOrCollectionForm *dialog = m_windows.createDialog();
        // If the create dialog has gone, typing stops and the buttons come back, so the tour does
        // not stay locked.
        if (!dialog || !dialog->isVisible()) {
            HlpTimer1.stop();
            m_letters = 0;
            m_typed.clear();
            setButtonsEnabled(true);
            return;
        }
        const QString name = m_target == Target::BookName ? QStringLiteral("BookNameEdit")
                                                          : QStringLiteral("CollectionNameEdit");
        if (auto *field = dialog->findChild<QLineEdit *>(name)) {
            field->setFocus();
            field->setText(m_typed);
        }
        break;
    }
    }
    // After the last unit the state resets, ready for the next typeText.
    if (m_letters >= m_text.size()) {
        HlpTimer1.stop();
        m_letters = 0;
        m_typed.clear();
        setButtonsEnabled(true);
    }
}

void GuidedTour::addItems()
{
    const HelpFile help(m_context.folders());
    CommandTable &commands = m_context.commands();
    // Help texts Item1, Item2 and so on, up to HelpKeys::ItemCount, each become one record's
    // caption.
    for (int i = 1; i <= HelpKeys::ItemCount; ++i) {
        // Saving first keeps what the tour typed before; the new record then
        // takes its caption and is saved in turn.
        commands.trigger(CommandId::SaveRecord);
        commands.trigger(CommandId::NewRecord);
        m_host.showTypedCaption(help.text(QStringLiteral("Item%1").arg(i)));
        commands.trigger(CommandId::SaveRecord);
    }
}

void GuidedTour::useTourSkin(const QString &skin)
{
    Profile settings = m_context.settings();
    // The user's skin is noted once, before the tour's first one.
    if (!m_skinStored) {
        // Existence is kept apart from the value, because a missing key and an empty one both read
        // as an empty string.
        m_skinKeyExisted = settings.valueExists(kInterface, kSkin);
        m_storedSkin = settings.readString(kInterface, kSkin, QString());
        m_skinStored = true;
    }
    settings.writeString(kInterface, kSkin, skin);
    settings.flush();
    m_host.applySkinFromSettings();
}

void GuidedTour::restoreUserSkin()
{
    if (!m_skinStored)
        return;
    // Cleared first, so a second call does nothing; finish and endSizeDemonstration can both reach
    // here.
    m_skinStored = false;
    // Back exactly as it was: a skin never chosen leaves no key behind.
    Profile settings = m_context.settings();
    if (m_skinKeyExisted)
        settings.writeString(kInterface, kSkin, m_storedSkin);
    else
        settings.deleteKey(kInterface, kSkin);
    settings.flush();
    m_host.applySkinFromSettings();
}

void GuidedTour::centreMainWindow(int width, int height)
{
    QWidget *main = m_host.tourWindow();
    // showNormal leaves the maximized state before the new size is set.
    main->showNormal();
    main->resize(width, height);
    // Centred on the screen's available area: 757 by 522 on an area centred at (960, 520) puts the
    // top-left at (582, 259).
    if (const QScreen *screen = main->screen())
        main->move(screen->availableGeometry().center() - QPoint(width / 2, height / 2));
}

void GuidedTour::CustomizeTimerTimer()
{
    // Phase 0, after sizeDemoFirstMs, shows the tall centred window and saves the record. Phase 1,
    // after sizeDemoNextMs, maximizes, and the next tick ends the demonstration.
    switch (m_customizePhase) {
    case 0:
        centreMainWindow(kWindowWidth, kDemoTallHeight);
        CustomizeTimer.setInterval(m_timing.sizeDemoNextMs);
        m_context.commands().trigger(CommandId::SaveRecord);
        m_customizePhase = 1;
        break;
    case 1:
        m_host.tourWindow()->showMaximized();
        m_customizePhase = 2;
        break;
    default:
        endSizeDemonstration();
        break;
    }
}

void GuidedTour::endSizeDemonstration()
{
    // Reached from the timer's last phase and from step 28 cutting the demonstration short; both
    // put back the normal size, the user's skin and the button window.
    CustomizeTimer.stop();
    m_customizePhase = 0;
    centreMainWindow(kWindowWidth, kWindowHeight);
    restoreUserSkin();
    m_host.repaintFrames();
    if (m_window)
        m_window->show();
}
