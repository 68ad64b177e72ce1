#pragma once

#include "settings/AppFolders.h"

#include <QString>

// Start-up's mending of the two files every note hangs on: the settings file
// and the current library's catalogue. A file the program cannot understand
// is moved aside (never deleted, never overwritten) and replaced by its last
// good copy or, without one, rebuilt from what lies on disk, so the user's
// books show again at once.
namespace DataRepair {

struct Report
{
    QString settingsKeptAs;   // native path of the damaged settings file; empty: none
    bool settingsFromLastGood = false;
    QString catalogueKeptAs;  // native path of the damaged catalogue; empty: none
    bool catalogueFromLastGood = false;
    int rebuiltBooks = 0;     // books found on disk for a rebuilt catalogue

    bool settingsRepaired() const { return !settingsKeptAs.isEmpty(); }
    bool catalogueRepaired() const { return !catalogueKeptAs.isEmpty(); }
};

// A settings file that is not understood: moved aside, then the last good
// copy or the skeleton's settings with every library found under
// "\Libraries\" ("Library" + number, holding a catalogue) registered again.
void repairSettings(const AppFolders &folders, Report &report);

// The current library's catalogue, when it is not understood: moved aside,
// then the last good copy or a catalogue rebuilt from the collection and book
// folders, named after the folders.
void repairCatalogue(const AppFolders &folders, Report &report);

// After a start that read both files: their last good copies.
void keepLastGoodCopies(const AppFolders &folders);

} // namespace DataRepair
