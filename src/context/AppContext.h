#pragma once

#include "context/CommandTable.h"
#include "context/CurrentBook.h"
#include "context/RunFlags.h"
#include "library/FolderRunCounters.h"
#include "settings/AppFolders.h"
#include "settings/Language.h"
#include "settings/Profile.h"

#include <QObject>

class BalloonService;
class BookHost;

// What every window of the program shares for one run: the folders, the
// current book, the run's flags and counters, access to the settings and the
// language file, and the command table. It is created in main() and handed to
// the main window, which hands it on to the windows it opens.
class AppContext : public QObject
{
    Q_OBJECT
public:
    explicit AppContext(QString programFolder, QObject *parent = nullptr);
    ~AppContext() override;

    const AppFolders &folders() const { return m_folders; }
    // Fixed once while the program starts, before anything reads the data.
    void setDataFolder(const QString &dataFolder) { m_folders.data = dataFolder; }

    // One operation's access to the settings file and to the language file in
    // use; each opens its file anew, so what one window wrote the next sees.
    Profile settings() const { return Profile(m_folders.settingsFile()); }
    LanguageFile language() const { return LanguageFile(m_folders); }
    QString text(const QString &section, const QString &key) const { return language().text(section, key); }

    RunFlags &flags() { return m_flags; }
    const RunFlags &flags() const { return m_flags; }
    FolderRunCounters &folderCounters() { return m_folderCounters; }

    const CurrentBook &currentBook() const { return m_currentBook; }
    void setCurrentBook(const CurrentBook &book);

    CommandTable &commands() { return *m_commands; }
    // The numbered balloon slots every window shows its balloons through;
    // the main window owns them.
    BalloonService *balloons() const { return m_balloons; }
    void setBalloons(BalloonService *balloons) { m_balloons = balloons; }
    // The main window's book, for the windows that open another one.
    BookHost *bookHost() const { return m_bookHost; }
    void setBookHost(BookHost *host) { m_bookHost = host; }

Q_SIGNALS:
    void currentBookChanged();

private:
    AppFolders m_folders;
    RunFlags m_flags;
    FolderRunCounters m_folderCounters;
    CurrentBook m_currentBook;
    CommandTable *m_commands = nullptr;
    BalloonService *m_balloons = nullptr;
    BookHost *m_bookHost = nullptr;
};
