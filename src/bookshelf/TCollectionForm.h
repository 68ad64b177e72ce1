#pragma once

#include "bookshelf/LibraryWindows.h"
#include "library/CatalogueTypes.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QTimer>

class AppContext;
class PictureButton;
class PictureHoverTracker;
class QLabel;
class QScrollArea;
class QTabWidget;
class RoundedGroupBox;
class ShelfView;

// The bookshelf: the current library with one tab per collection and the
// collection's books standing as spines. Clicking a spine opens that book
// in the main window; the two buttons open the create dialog and the
// organizer. Every opening builds the shelf from the catalogue; a changed
// library is shown by building a new bookshelf.
class TCollectionForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 556;
    static constexpr int ClientHeight = 269;
    static constexpr int BalloonSeconds = 4;
    static constexpr int EditingBalloonSeconds = 10;

    TCollectionForm(AppContext &context, LibraryWindows &windows, QWidget *mainWindow,
                    const BrowserOpening &opening = {});
    ~TCollectionForm() override;

    // Shows the window and the balloon the opening calls for.
    void start(const BrowserOpening &opening);
    void closeWithoutQuestion();

    // Collection number and name of each tab, in tab order, and the active
    // tab: what the create dialog offers.
    const QList<CatalogueEntry> &tabs() const { return m_tabs; }
    int activeTab() const;
    ShelfView *shelf(int tab) const;
    QScrollArea *shelfArea(int tab) const;

    // The book-info balloon, pointing at the highlighted book.
    void showBookInfoBalloon(const QString &text, const QString &title = QString(),
                             int seconds = BalloonSeconds);
    void hideBookInfoBalloon();
    bool balloonShown() const { return m_balloonShown; }
    const QTimer &balloonTimer() const { return m_balloonTimer; }

    // Handlers.
    void SpineClick(int tab, int index);
    void PageControlChange();
    void CreateNewBookButtonClick();
    void EditLibraryButtonClick();

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void localise();
    void buildShelf();
    void buildPage(int tab);
    // In help mode a button shows the notice instead, unless the tour
    // presses it.
    bool refusedInHelpMode();

    AppContext &m_context;
    LibraryWindows &m_windows;
    int m_libraryNumber = 1;  // "CurLibNum" when the window was made
    bool m_closingQuietly = false;
    QList<CatalogueEntry> m_tabs;
    QList<QList<CatalogueEntry>> m_books;  // each tab's books, in display order
    QPixmap m_picture;
    QList<ShelfView *> m_shelves;  // built when first shown
    QList<QScrollArea *> m_areas;

    // The highlighted book, which the balloon points at.
    int m_highlightTab = -1;
    int m_highlightIndex = -1;
    bool m_balloonShown = false;
    QTimer m_balloonTimer;

    QTabWidget *PageControl = nullptr;
    QLabel *LibraryIsEmptyLabel = nullptr;
    RoundedGroupBox *LibraryGroupBox = nullptr;
    PictureButton *CreateNewBookButton = nullptr;
    PictureButton *EditLibraryButton = nullptr;
    PictureHoverTracker *m_hover = nullptr;
};
