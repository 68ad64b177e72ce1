#pragma once

#include "context/CurrentBook.h"
#include "tour/TourTiming.h"

#include <QObject>
#include <QPointer>
#include <QList>
#include <QRect>
#include <QString>

class AppContext;
class GuidedTour;
class LibraryWindows;
class TourHost;
struct AppFolders;

// Help mode: the main window shows a scratch book of a small help library
// while the guided tour runs, and the user's book is put back when it ends.
// Nothing of the user's is written meanwhile: the scratch book lives in the
// template's "Sample" folder, which is emptied again at the end.
class HelpMode : public QObject
{
    Q_OBJECT
public:
    static constexpr int WindowWidth = 757;
    static constexpr int WindowHeight = 522;
    static constexpr int EndBalloonMs = 15000;
    // Error report numbers: the user's book could not be closed, the
    // scratch book could not be opened.
    static constexpr int CloseFailedReport = 17;
    static constexpr int OpenFailedReport = 18;

    HelpMode(AppContext &context, LibraryWindows &windows, TourHost &host, QObject *parent = nullptr);
    ~HelpMode() override;

    bool isOn() const;
    GuidedTour *tour() const;
    void setTiming(const TourTiming &timing) { m_timing = timing; }

    // The help button.
    void HelpButtonClick();
    // Ends help mode: the tour's window and balloons go, the user's book and
    // the window's place come back, the scratch files are deleted.
    void end();

    // The main window is being closed by the user: in help mode, asks
    // whether to end it. False keeps the window open.
    bool confirmMainWindowClose();

    // At start-up, before any book opens: a run that ended inside help mode
    // left scratch files and perhaps a collection of the tour; both go.
    static void cleanUpAfterInterruptedRun(const AppFolders &folders);

private:
    void removeTourCollection();
    // Settings the tour changes as it shows the commands (the list's order)
    // go back to what the user had, absent keys staying absent.
    void keepSettings();
    void restoreSettings();
    void endProgram();

    AppContext &m_context;
    LibraryWindows &m_windows;
    TourHost &m_host;
    TourTiming m_timing;
    QPointer<GuidedTour> m_tour;
    QRect m_placement;
    bool m_wasMaximized = false;
    bool m_closeAfterEnd = false;
    CurrentBook m_userBook;
    bool m_ending = false;
    struct KeptSetting
    {
        QString section;
        QString key;
        bool existed = false;
        QString value;
    };
    QList<KeptSetting> m_keptSettings;
};
