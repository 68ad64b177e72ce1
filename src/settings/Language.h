#pragma once

#include "settings/AppFolders.h"
#include "settings/Profile.h"

#include <QString>
#include <QStringList>

// One operation's access to a language file of the program folder's
// "Languages" folder; by default the one chosen in the settings ("Language",
// default "English.lng"). Every text reads with the empty default, except the
// skin chooser's filter name, so a missing file or key shows as an empty text.
class LanguageFile
{
public:
    explicit LanguageFile(const AppFolders &folders);
    LanguageFile(const AppFolders &folders, const QString &fileName);

    QString text(const QString &section, const QString &key) const;
    QString path() const { return m_path; }

    // The "Language" value of the settings file.
    static QString currentFileName(const AppFolders &folders);
    // Program folder + "\Languages\" + fileName.
    static QString pathFor(const AppFolders &folders, const QString &fileName);
    // Names of the "*.lng" files of the Languages folder without their last
    // four characters, in directory order; an extension in capitals counts.
    static QStringList availableLanguages(const AppFolders &folders);
    static QStringList languagesIn(const QString &nativeFolder);

private:
    QString m_path;
    Profile m_file;
};
