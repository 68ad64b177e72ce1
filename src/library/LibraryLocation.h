#pragma once

#include "settings/AppFolders.h"

class Profile;

#include <QString>

// Where the current library lives, read from the settings file on every call:
// [Libraries] "CurLibNum" (default 1) selects "LibraryPath" + number.
namespace LibraryLocation {

// The stored "LibraryPath" value of the current library ("\Libraries\Library1\"),
// or an empty string when it is absent or would leave the data folder.
QString libraryPath(const AppFolders &folders);

// The data folder + libraryPath(), ending with a backslash; empty when there is no
// usable library path.
QString libraryFolder(const AppFolders &folders);

// libraryFolder() + "LibTune.ini"; empty when there is no usable library path.
// An empty path reads as an empty library and refuses every write.
QString cataloguePath(const AppFolders &folders);

// Help mode's bookshelf makes library 0, the help library, current; the
// user's number is noted beside it meanwhile, so a start after a crash goes
// back to that one. setCurrentLibrary makes a library current again and
// drops the note. Both leave flushing to the caller.
void showHelpLibrary(Profile &settings, int userLibrary);
void setCurrentLibrary(Profile &settings, int library);
// At start-up: a 0 left by a crash inside help mode becomes the noted
// number (1 when none was noted).
void recoverAfterHelpMode(Profile &settings);

} // namespace LibraryLocation
