#pragma once

#include <QObject>
#include <functional>
#include <QPointer>

class AppContext;
class QWidget;
class TCollectionForm;
class TCreateNewBooksOrCollectionForm;

// Why the bookshelf is being built again after the organizer changed the
// library: which tab to show and which balloon to give.
struct BrowserOpening
{
    bool afterOrganizerCommit = false;
    bool committedWithOk = false;
    bool openBookDeleted = false;
    // The collection whose tab was active when the organizer was opened.
    int organizerTabCollection = 0;
};

// The library's windows for one run: at most one bookshelf and one create
// dialog at a time. The main window owns this; the windows use it to reach
// each other, so a changed library can be shown by building the bookshelf
// anew.
class LibraryWindows : public QObject
{
    Q_OBJECT
public:
    LibraryWindows(AppContext &context, QWidget *mainWindow);
    ~LibraryWindows() override;

    // The main window's library button: shows the bookshelf, or builds it.
    void LibraryButtonClick();

    TCollectionForm *browser() const;
    TCollectionForm *createBrowser(const BrowserOpening &opening = {});
    // Closes the bookshelf without the help-mode question (its callers are
    // the program, not the user).
    void closeBrowser();
    // The catalogue changed: the bookshelf shows it as it is now.
    TCollectionForm *rebuildBrowser(const BrowserOpening &opening = {});

    TCreateNewBooksOrCollectionForm *createDialog() const;

    // The organizer is a window of a layer above: the main window says how
    // it opens. tabCollection is the collection of the bookshelf's active
    // tab.
    void setOrganizerOpener(std::function<void(int tabCollection)> opener) { m_openOrganizer = std::move(opener); }
    void openOrganizer(int tabCollection);
    // The organizer the opener made, while it is shown; null otherwise.
    void setOrganizer(QWidget *organizer) { m_organizer = organizer; }
    QWidget *organizer() const;
    // The bookshelf's create button: shows the dialog, or makes one.
    void showCreateDialog();
    // A new bookshelf forgets the dialog of the old one; the next press of
    // its create button makes a new dialog.
    void forgetCreateDialog();

Q_SIGNALS:
    // The user closed a library window in help mode and chose to end it.
    void endHelpModeRequested();

private:
    AppContext &m_context;
    QWidget *m_mainWindow;
    QPointer<TCollectionForm> m_browser;
    QPointer<TCreateNewBooksOrCollectionForm> m_createDialog;
    QPointer<QWidget> m_organizer;
    std::function<void(int)> m_openOrganizer;
};
