#pragma once

#include "library/CatalogueTypes.h"
#include "platform/NativePath.h"

#include <QString>

// The book the main window shows. It is chosen from the settings and the
// library's catalogue when the main window starts and whenever another book
// is opened; everything that works on "the current book" reads it here.
struct CurrentBook
{
    // The book's place in the current library; none for the placeholder.
    BookRef ref;
    // Its folder in stored form, ending with a backslash: the data folder +
    // the catalogue's "BookDir".
    QString folder;
    BookNames names;
    // The library has no book: the template's empty book is shown, and
    // nothing may write to it.
    bool placeholder = false;

    // The folder as the file system names it, without a separator at the end.
    QString nativeFolder() const
    {
        QString native = nativePath(folder);
        while (native.endsWith(u'/'))
            native.chop(1);
        return native;
    }
};
