#include "help/HelpFile.h"

#include "settings/Language.h"

namespace {

const QString kSection = QStringLiteral("Help");

} // namespace

HelpFile::HelpFile(const AppFolders &folders) : m_path(pathFor(folders)), m_file(m_path) {}

QString HelpFile::text(const QString &key) const
{
    return m_file.readString(kSection, key, QString());
}

QString HelpFile::languageStem(const AppFolders &folders)
{
    // The name is cut, not parsed: a file named without ".lng" loses its
    // last four characters all the same, as the language chooser lists it.
    const QString name = LanguageFile::currentFileName(folders);
    return name.chopped(qMin(4, name.size()));
}

QString HelpFile::pathFor(const AppFolders &folders)
{
    return folders.languagesFolder() + languageStem(folders) + QStringLiteral(".qhp");
}

QString HelpFile::welcomeDocumentPath(const AppFolders &folders)
{
    return folders.languagesFolder() + languageStem(folders) + QStringLiteral(".rtf");
}
