#pragma once

#include "settings/AppFolders.h"
#include "settings/Profile.h"

#include <QString>

// The help texts of the language in use: the file beside the language file
// with the extension ".qhp" (for "English.lng", "English.qhp"), section
// "Help". Every read passes the empty text as default, so a missing file or
// key shows as an empty balloon rather than an error.
class HelpFile
{
public:
    explicit HelpFile(const AppFolders &folders);

    QString text(const QString &key) const;
    QString path() const { return m_path; }

    // A balloon about a subject: its title and its text.
    QString captionOf(const QString &subject) const { return text(subject + QStringLiteral("Caption")); }
    QString textOf(const QString &subject) const { return text(subject + QStringLiteral("Text")); }

    // The language file's name without its last four characters (".lng"),
    // the stem the help file and the welcome document share.
    static QString languageStem(const AppFolders &folders);
    // Program folder + "\Languages\" + stem + ".qhp".
    static QString pathFor(const AppFolders &folders);
    // The welcome document of the language in use: stem + ".rtf".
    static QString welcomeDocumentPath(const AppFolders &folders);

private:
    QString m_path;
    Profile m_file;
};
