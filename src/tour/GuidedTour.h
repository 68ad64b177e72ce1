#pragma once

#include "tour/THelpTourButtonsForm.h"
#include "tour/TourTiming.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimer>

class AppContext;
class HelpFile;
class LibraryWindows;
class TourHost;
class QWidget;

// The guided tour of help mode: 43 steps through the main window, the
// bookshelf, the create dialog and the organizer. Each press of Start runs
// the next step: the previous step's balloons close, the step's balloons
// point at what it explains, and some steps act on the program (open a
// window, type a text letter by letter, add records, switch skins). Stop, a
// step whose window the user closed, or Start after the last step asks help
// mode to end (endRequested).
class GuidedTour : public QObject
{
    Q_OBJECT
public:
    static constexpr int LastStep = 43;
    // Targets of the typing.
    enum class Target { Caption, Body, BookName, CollectionName };

    GuidedTour(AppContext &context, LibraryWindows &windows, TourHost &host, const TourTiming &timing,
               QObject *parent = nullptr);
    ~GuidedTour() override;

    // Creates the control window above the main window and shows it.
    void show();
    THelpTourButtonsForm *controlWindow() const { return m_window; }

    int step() const { return m_step; }
    // A step is running: its balloons open and may let other events in.
    bool runningStep() const { return m_running; }
    // Help mode is to end once the running step has finished.
    void endAfterStep() { m_endAfterStep = true; }
    bool typing() const { return HlpTimer1.isActive(); }
    bool sizeDemonstrationRunning() const { return CustomizeTimer.isActive(); }
    // The skin the tour put in place at steps 26 and 27 is still in use.
    bool skinChanged() const { return m_skinStored; }

    void StartButtonClick();
    void StopButtonClick();
    // Steps 1 to 43 run the table; any other number ends help mode.
    void runStep(int n);

    // Help mode ends: typing and the size demonstration stop, the user's
    // skin comes back if the tour's is still in use, the control window
    // closes.
    void finish();

Q_SIGNALS:
    void endRequested();

private:
    bool runTableStep(int n);
    void closeStepBalloons();
    // A balloon of the step: noted while the step acts, opened when it has
    // finished acting, so no window the step uses can go away meanwhile.
    void balloon(int slot, const QString &subject, int width, QPoint tip, const QString &titleSubject = {});
    void openBalloon(int slot, const QString &subject, int width, QPoint tip, const QString &titleSubject);
    void openStepBalloons();
    QPoint at(const QWidget *widget, int dx = 28, int dy = -1) const;
    QPoint atName(const QWidget *window, const char *name, int dx = 28, int dy = -1) const;
    QWidget *mainControl(const char *name) const;
    QWidget *organizer() const;
    void leaveFullWindowEditor();
    void enterFullWindowEditor();
    void clickMainButton(const char *name);
    void typeText(const QString &text, Target target);
    void HlpTimer1Timer();
    void CustomizeTimerTimer();
    // The window at its tour size, the user's skin, the control window back.
    void endSizeDemonstration();
    void setButtonsEnabled(bool enabled);
    void addItems();
    void useTourSkin(const QString &skin);
    void restoreUserSkin();
    void centreMainWindow(int width, int height);

    AppContext &m_context;
    LibraryWindows &m_windows;
    TourHost &m_host;
    TourTiming m_timing;
    QPointer<THelpTourButtonsForm> m_window;
    int m_step = 0;
    bool m_running = false;
    bool m_endAfterStep = false;
    QSet<int> m_openSlots;
    struct PendingBalloon
    {
        int slot;
        QString subject;
        int width;
        QPoint tip;
        QString titleSubject;
    };
    QList<PendingBalloon> m_pendingBalloons;

    QString m_text;
    QString m_typed;
    int m_letters = 0;
    Target m_target = Target::Caption;
    QTimer HlpTimer1;

    QTimer CustomizeTimer;
    int m_customizePhase = 0;
    bool m_skinStored = false;
    bool m_skinKeyExisted = false;
    QString m_storedSkin;
};
