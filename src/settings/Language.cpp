/*
 * Reads texts from one language file. The constructor resolves the file name (taken from the
 * settings unless one is given) to a path in the Languages folder and opens it as a Profile.
 * text() reads one key. The static helpers find the current name and list the ".lng" files.
 */
#include "settings/Language.h"

#include "platform/FileOps.h"
#include "platform/NativePath.h"

#include <QDir>

LanguageFile::LanguageFile(const AppFolders &folders) : LanguageFile(folders, currentFileName(folders)) {}

LanguageFile::LanguageFile(const AppFolders &folders, const QString &fileName)
    : m_path(pathFor(folders, fileName)), m_file(m_path)
{
}

QString LanguageFile::text(const QString &section, const QString &key) const
{
    // Only the skin chooser's filter name has a default, "Skins". Section and key match without
    // regard to case, so "skindialog" with "FILTER" also counts.
    const bool skinFilter = section.compare(QStringLiteral("SkinDialog"), Qt::CaseInsensitive) == 0
                            && key.compare(QStringLiteral("Filter"), Qt::CaseInsensitive) == 0;
    return m_file.readString(section, key, skinFilter ? QStringLiteral("Skins") : QString());
}

QString LanguageFile::currentFileName(const AppFolders &folders)
{
    const Profile settings(folders.settingsFile());
    return settings.readString(QStringLiteral("Languages"), QStringLiteral("Language"), QStringLiteral("English.lng"));
}

QString LanguageFile::pathFor(const AppFolders &folders, const QString &fileName)
{
    return folders.languagesFolder() + fileName;
}

QStringList LanguageFile::availableLanguages(const AppFolders &folders)
{
    return languagesIn(nativePath(folders.languagesFolder()));
}

QStringList LanguageFile::languagesIn(const QString &folder)
{
    QStringList names;
    for (const QString &file : FileOps::plainFiles(folder)) {
        if (file.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive))
            names << file.left(file.size() - 4);
    }
    return names;
}
