#pragma once

#include <QString>

// The flags of one run of the program, carried by the application context.
struct RunFlags
{
    // The user's first run: the data folder had no settings file and none was
    // moved in, so the skeleton was installed.
    bool firstStart = false;
    // The welcome window greets a first run. Tools that render windows and
    // tests of other windows turn it off.
    bool welcomeOnFirstRun = true;
    // Help mode is on: commands that would change data show a notice.
    bool helpMode = false;
    // Book copying (backup, restore) runs: a new record gets no stamps.
    bool suppressNewRecordStamps = false;
    // The guided tour itself presses a button: no help-mode notice for it.
    bool tourAction = false;
    // A book was just created: the rebuilt bookshelf highlights it and says
    // so in a balloon. Cleared when that balloon goes.
    bool newBookCreated = false;
    // The splash window has had its one showing of the run.
    bool splashShown = false;
    // The folder ("Dir") of the collection created last, for help mode to
    // clean up after the tour.
    QString lastCreatedCollectionDir;
};


// Holds suppressNewRecordStamps for one copy, whichever way the copy ends.
class StampSuppression
{
public:
    explicit StampSuppression(RunFlags &flags) : m_flags(flags) { m_flags.suppressNewRecordStamps = true; }
    ~StampSuppression() { m_flags.suppressNewRecordStamps = false; }
    StampSuppression(const StampSuppression &) = delete;
    StampSuppression &operator=(const StampSuppression &) = delete;

private:
    RunFlags &m_flags;
};
