#pragma once

#include "settings/AppFolders.h"

#include <QString>

class HelpFile;

// The small library help mode shows: nine collections whose books all name
// the one scratch book in the help book folder, the data folder's
// "\Libraries\Templates\Sample\" (library number 0 in the settings).
namespace HelpLibrary {

// The help book folder relative to the data folder, as catalogues and the
// settings name folders: "\Libraries\Templates\Sample\".
QString relativeBookFolder();
// The same in stored form under the data folder, ending with a backslash.
QString bookFolder(const AppFolders &folders);
// Books in collections 1 to 9.
int booksInCollection(int collection);

// Copies the template's book files into the help book folder, replacing
// those of the same name. Unlike filling a new book of the user's library,
// the user's catalogue copy is left alone: help mode writes nothing there.
bool fillBookFolder(const AppFolders &folders);

// Writes the help library's catalogue ("LibTune.ini" in the help book
// folder) with its names from the help file. Raises AppError when the file
// cannot be written.
void writeCatalogue(const AppFolders &folders, const HelpFile &help);

// Deletes every plain file of the help book folder (the scratch book and
// the catalogue) and of its "Date" and "BackUp" folders; the folders stay.
// False when a file stayed.
bool emptyBookFolder(const AppFolders &folders);

} // namespace HelpLibrary
