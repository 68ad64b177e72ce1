/*
 * Holds the bookshelf and the create dialog in guarded pointers, so a window that deletes itself
 * on close leaves a null here rather than a dangling pointer. Showing either window reuses the
 * live one. The create dialog is made only while a bookshelf exists, and is built from that
 * bookshelf's tabs. rebuildBrowser closes the old bookshelf before it makes the new one. The
 * organizer is reached only through the opener the main window set.
 */
#include "bookshelf/LibraryWindows.h"

#include "bookshelf/TCollectionForm.h"
#include "bookshelf/TCreateNewBooksOrCollectionForm.h"

LibraryWindows::LibraryWindows(AppContext &context, QWidget *mainWindow)
    : QObject(mainWindow), m_context(context), m_mainWindow(mainWindow)
{
}

LibraryWindows::~LibraryWindows()
{
    // Windows already destroyed are null here, and delete on null does nothing.
    delete m_createDialog;
    delete m_browser;
}

TCollectionForm *LibraryWindows::browser() const
{
    return m_browser;
}

TCreateNewBooksOrCollectionForm *LibraryWindows::createDialog() const
{
    return m_createDialog;
}

void LibraryWindows::LibraryButtonClick()
{
    if (m_browser) {
        m_browser->show();
        m_browser->raise();
        m_browser->activateWindow();
        return;
    }
    createBrowser();
}

TCollectionForm *LibraryWindows::createBrowser(const BrowserOpening &opening)
{
    auto *browser = new TCollectionForm(m_context, *this, m_mainWindow, opening);
    m_browser = browser;
    browser->start(opening);
    return browser;
}

void LibraryWindows::closeBrowser()
{
    if (TCollectionForm *browser = m_browser) {
        // A closed bookshelf is deleted only later, so the pointer is cleared first; otherwise
        // browser() and the library button would still find the closing window.
        m_browser = nullptr;
        browser->closeWithoutQuestion();
    }
}

TCollectionForm *LibraryWindows::rebuildBrowser(const BrowserOpening &opening)
{
    closeBrowser();
    return createBrowser(opening);
}

void LibraryWindows::showCreateDialog()
{
    if (m_createDialog) {
        m_createDialog->show();
        m_createDialog->raise();
        m_createDialog->activateWindow();
        return;
    }
    if (!m_browser)
        return;
    // The dialog takes the tabs and the active tab as they are now; forgetCreateDialog drops it
    // when a new bookshelf replaces this one.
    m_createDialog = new TCreateNewBooksOrCollectionForm(m_context, *this, m_browser->tabs(), m_browser->activeTab(),
                                                         m_mainWindow);
    m_createDialog->start();
}

void LibraryWindows::openOrganizer(int tabCollection)
{
    if (m_openOrganizer)
        m_openOrganizer(tabCollection);
}

QWidget *LibraryWindows::organizer() const
{
    // Null while the organizer is hidden or after it has been destroyed.
    return m_organizer && m_organizer->isVisible() ? m_organizer.data() : nullptr;
}

void LibraryWindows::forgetCreateDialog()
{
    // A new bookshelf may number the collections differently: a dialog made
    // for the old one goes (one hidden after its book was created is not
    // needed again either).
    if (m_createDialog) {
        if (m_createDialog->isVisible())
            m_createDialog->close();
        else
            m_createDialog->deleteLater();
    }
    m_createDialog = nullptr;
}
