#include "library/BookCopy.h"

#include "library/BookFiles.h"
#include "library/LibraryLocation.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"

namespace {

struct CopyFolders {
    QString source;  // stored form, ending with a separator
    QString target;
};

CopyFolders foldersFor(const AppFolders &folders, BookCopyKind kind, const QString &targetFolder)
{
    switch (kind) {
    case BookCopyKind::TemplateFill:
        return {folders.templatesFolder(), targetFolder};
    }
    return {};
}

} // namespace

// The catalogue as it was before the copy, kept beside it.
void keepCatalogueCopy(const AppFolders &folders)
{
    const QString folder = LibraryLocation::libraryFolder(folders);
    if (folder.isEmpty())
        return;
    FileOps::copyFile(nativePath(folder + QStringLiteral("LibTune.ini")),
                      nativePath(folder + QStringLiteral("BackUpLibTune.ini")));
}

bool BookCopy(const AppFolders &folders, BookCopyKind kind, const QString &targetFolder)
{
    keepCatalogueCopy(folders);
    // Backup and restore show the "BackUp" caption in the main window's title
    // while they copy, and a backup reopens the book and stamps its date after
    // the last file; a template fill does neither.
    const CopyFolders copy = foldersFor(folders, kind, targetFolder);
    if (copy.source.isEmpty() || copy.target.isEmpty())
        return false;
    return BookFiles::copyPlainFiles(nativePath(copy.source), nativePath(copy.target));
}
