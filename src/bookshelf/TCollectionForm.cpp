/*
 * The bookshelf window shows one tab per collection of the current library, and each tab's page is
 * a scrolling ShelfView built when first needed. The constructor reads the catalogue once. It
 * fills m_tabs, m_books, m_shelves and m_areas in parallel, so one index means one tab in all
 * four, and it finds the book to highlight. start then places and shows the window and may point a
 * balloon at that book. Spine clicks open books. The two buttons reach the create dialog or the
 * organizer through LibraryWindows. Closing writes the library number read at construction back as
 * the current library.
 */
#include "bookshelf/TCollectionForm.h"

#include "library/LibraryLocation.h"

#include "bookshelf/BookOpening.h"
#include "bookshelf/BookshelfLog.h"
#include "bookshelf/ShelfView.h"
#include "context/AppContext.h"
#include "library/CatalogueKeys.h"
#include "library/CatalogueRules.h"
#include "library/LibraryCatalogue.h"
#include "platform/NativePath.h"
#include "platform/effects/PictureHoverTracker.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/widgets/BalloonService.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/RoundedGroupBox.h"
#include "settings/AppearancePass.h"
#include "settings/Messages.h"
#include "settings/WindowOpacity.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace K = CatalogueKeys;

namespace {

const QString kLibraries = QStringLiteral("Libraries");
const QString kCurLibNum = QStringLiteral("CurLibNum");
constexpr int kGroupWidth = 48;

} // namespace

TCollectionForm::TCollectionForm(AppContext &context, LibraryWindows &windows, QWidget *mainWindow,
                                 const BrowserOpening &opening)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_context(context), m_windows(windows)
{
    setObjectName(QStringLiteral("CollectionForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    m_balloonTimer.setSingleShot(true);
    connect(&m_balloonTimer, &QTimer::timeout, this, [this] { hideBookInfoBalloon(); });

    // A new bookshelf is the user's or the tour's own; no earlier tour
    // click counts for it.
    m_context.flags().tourAction = false;
    Profile settings = m_context.settings();
    // This number, 1 when the setting is missing, is what closeEvent later stores as the current
    // library, whatever help mode shows meanwhile.
    m_libraryNumber = settings.readInteger(kLibraries, kCurLibNum, 1);
    // Help mode shows the help library.
    if (m_context.flags().helpMode) {
        LibraryLocation::showHelpLibrary(settings, m_libraryNumber);
        settings.flush();
    }
    createControls();
    localise();
    // A dialog made for the previous bookshelf is dropped before this one's tabs exist, because
    // the tab order may now differ.
    m_windows.forgetCreateDialog();
    buildShelf();
    // This runs after buildShelf chose the highlight's tab, so it overrides that choice. The tab
    // of the collection active when the organizer opened is shown again, and its page built,
    // unless the open book was deleted. A collection that no longer exists matches no tab.
    if (opening.afterOrganizerCommit && !opening.openBookDeleted) {
        for (int i = 0; i < m_tabs.size(); ++i)
            if (m_tabs[i].number == opening.organizerTabCollection) {
                PageControl->setCurrentIndex(i);
                shelf(i);
            }
    }
    // The handler is connected last, so the tab changes made while building neither hide balloons
    // nor build pages on their own.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
}

TCollectionForm::~TCollectionForm()
{
    m_balloonTimer.stop();
    // The shared balloon slot is closed only if this window opened a balloon in it.
    if (m_balloonShown && m_context.balloons())
        m_context.balloons()->close(BalloonService::GeneralSlot);
}

void TCollectionForm::createControls()
{
    setFixedSize(ClientWidth, ClientHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    LibraryGroupBox = new RoundedGroupBox(this);
    LibraryGroupBox->setObjectName(QStringLiteral("LibraryGroupBox"));
    LibraryGroupBox->setFixedWidth(kGroupWidth);
    auto *buttons = new QVBoxLayout(LibraryGroupBox);
    buttons->setContentsMargins(6, 12, 6, 6);
    buttons->setSpacing(8);
    CreateNewBookButton = new PictureButton(0, LibraryGroupBox);
    CreateNewBookButton->setObjectName(QStringLiteral("CreateNewBookButton"));
    EditLibraryButton = new PictureButton(1, LibraryGroupBox);
    EditLibraryButton->setObjectName(QStringLiteral("EditLibraryButton"));
    for (PictureButton *b : {CreateNewBookButton, EditLibraryButton}) {
        b->setFixedSize(32, 32);
        b->setIconSize(QSize(24, 24));
        buttons->addWidget(b, 0, Qt::AlignHCenter);
    }
    buttons->addStretch(1);
    layout->addWidget(LibraryGroupBox);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setUsesScrollButtons(true);
    PageControl->setElideMode(Qt::ElideNone);
    PageControl->tabBar()->setMouseTracking(true);  // hot-tracked tabs
    layout->addWidget(PageControl, 1);

    LibraryIsEmptyLabel = new QLabel(this);
    LibraryIsEmptyLabel->setObjectName(QStringLiteral("LibraryIsEmptyLabel"));
    LibraryIsEmptyLabel->setAlignment(Qt::AlignCenter);
    LibraryIsEmptyLabel->setWordWrap(true);
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    LibraryIsEmptyLabel->setFont(bold);
    LibraryIsEmptyLabel->hide();
    layout->addWidget(LibraryIsEmptyLabel, 1);

    connect(CreateNewBookButton, &QToolButton::clicked, this,
            [this] { ErrorDisplay::guard("bookshelf: create", [this] { CreateNewBookButtonClick(); }); });
    connect(EditLibraryButton, &QToolButton::clicked, this,
            [this] { ErrorDisplay::guard("bookshelf: organizer", [this] { EditLibraryButtonClick(); }); });

    const QString icons = m_context.folders().iconsFolder();
    m_hover = new PictureHoverTracker(this);
    m_hover->addButton(CreateNewBookButton, icons + QStringLiteral("24x24\\CreateNewBook.png"), 24,
                       icons + QStringLiteral("32x32\\CreateNewBook.png"), 32);
    m_hover->addButton(EditLibraryButton, icons + QStringLiteral("24x24\\EditLibrary.png"), 24,
                       icons + QStringLiteral("32x32\\EditLibrary.png"), 32);
    m_hover->addBackground(this);
    m_hover->addBackground(LibraryGroupBox);
    m_hover->loadNormalPictures();
}

void TCollectionForm::localise()
{
    const LanguageFile language = m_context.language();
    setWindowTitle(language.text(QStringLiteral("Captions"), QStringLiteral("CollectionFormCaption")));
    LibraryIsEmptyLabel->setText(language.text(QStringLiteral("Captions"), QStringLiteral("LibraryIsEmpty")));
    CreateNewBookButton->setToolTip(language.text(QStringLiteral("Hints"), QStringLiteral("CreateNewBook")));
    EditLibraryButton->setToolTip(language.text(QStringLiteral("Hints"), QStringLiteral("EditLibrary")));
    AppearancePass::applyOpacity(WindowOpacity::fromSettings(m_context.folders().settingsFile()), {this});
}

void TCollectionForm::buildShelf()
{
    const LibraryCatalogue catalogue = LibraryCatalogue::current(m_context.folders());
    // One reading of the catalogue for the whole shelf.
    Profile file(catalogue.path());
    const QList<CatalogueShelf> shelves = CatalogueRules::shelvesInDisplayOrder(file);
    // An empty catalogue shows the label instead of tabs; m_tabs then stays empty, so activeTab
    // gives -1 and start opens no balloon.
    if (shelves.isEmpty()) {
        PageControl->hide();
        LibraryIsEmptyLabel->show();
        return;
    }
    // Just after a book is created, the book to mark is the one noted as new in the catalogue;
    // otherwise it is the current book. A missing key reads as 1.
    const BookRef highlight =
        m_context.flags().newBookCreated
            ? BookRef{file.readInteger(K::collections(), K::newBookCollection(), 1),
                      file.readInteger(K::collections(), K::newBook(), 1)}
            : BookRef{file.readInteger(K::collections(), K::curCollectionNum(), 1),
                      file.readInteger(K::collections(), K::curBookNum(), 1)};

    m_picture = QPixmap(nativePath(m_context.folders().program + QStringLiteral("\\Images\\Books\\book.jpg")));
    for (const CatalogueShelf &collection : shelves) {
        // Each tab starts with an empty page; its shelf and scroll area stay null in the parallel
        // lists until buildPage fills them.
        const int tab = PageControl->addTab(new QWidget, collection.collection.name);
        m_tabs.append(collection.collection);
        m_books.append(collection.books);
        m_shelves.append(nullptr);
        m_areas.append(nullptr);
        // Only the first matching book counts; once a tab is found, later collections are not
        // searched.
        if (m_highlightTab < 0) {
            for (int i = 0; i < collection.books.size(); ++i) {
                if (BookRef{collection.collection.number, collection.books[i].number} == highlight) {
                    m_highlightTab = tab;
                    m_highlightIndex = i;
                    break;
                }
            }
        }
    }
    // Without a match nothing is highlighted, and showBookInfoBalloon will show no balloon.
    if (m_highlightTab >= 0) {
        PageControl->setCurrentIndex(m_highlightTab);
        shelf(m_highlightTab)->setHighlighted(m_highlightIndex);
    }
    // The current tab's page is built now even when no book is highlighted; every other page waits
    // until it is shown.
    shelf(PageControl->currentIndex());
}

ShelfView *TCollectionForm::shelf(int tab) const
{
    if (tab < 0 || tab >= m_shelves.size())
        return nullptr;
    if (!m_shelves[tab])
        const_cast<TCollectionForm *>(this)->buildPage(tab);
    return m_shelves[tab];
}

QScrollArea *TCollectionForm::shelfArea(int tab) const
{
    // Calling shelf first builds the page if needed, which also sets the area at the same index.
    return shelf(tab) ? m_areas[tab] : nullptr;
}

void TCollectionForm::buildPage(int tab)
{
    // A page gets its shelf when it is first shown: a library of a hundred
    // collections opens without measuring every name in it.
    const QFontMetrics metrics(font());
    QList<ShelfView::Spine> spines;
    spines.reserve(m_books[tab].size());
    for (const CatalogueEntry &book : m_books[tab])
        spines.append({book.number, book.name, SpineLabel::fit(book.name, metrics)});
    QWidget *page = PageControl->widget(tab);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(page);
    area->setObjectName(QStringLiteral("ShelfArea%1").arg(m_tabs[tab].number));
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->horizontalScrollBar()->setSingleStep(8);
    auto *view = new ShelfView(m_picture);
    view->setObjectName(QStringLiteral("Shelf%1").arg(m_tabs[tab].number));
    view->setSpines(spines);
    area->setWidget(view);
    layout->addWidget(area);
    // The tab index is captured by value; tabs are added only in buildShelf, so the index stays
    // valid for the form's life.
    connect(view, &ShelfView::spineClicked, this, [this, tab](int index) {
        ErrorDisplay::guard("bookshelf: open a book", [this, tab, index] { SpineClick(tab, index); });
    });
    connect(view, &ShelfView::keyboardMoved, area, [area](const QRect &spine) {
        // The x margin of half a spine plus Margin brings the whole spine and its gap into view;
        // no vertical margin is needed because the shelf does not scroll vertically.
        area->ensureVisible(spine.center().x(), spine.center().y(), spine.width() / 2 + ShelfView::Margin, 0);
    });
    m_shelves[tab] = view;
    m_areas[tab] = area;
}

void TCollectionForm::start(const BrowserOpening &opening)
{
    if (QWidget *main = parentWidget())
        move(main->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    show();
    if (!m_tabs.isEmpty()) {
        const QString messages = QStringLiteral("Messages");
        // Choice of balloon: a just-created book always gets the new-book message. Any opening not
        // after an organizer commit gets the open-book notice. After a commit, a balloon with a
        // title and its own duration comes only when OK was pressed and the open book was deleted.
        // Otherwise there is no balloon.
        if (m_context.flags().newBookCreated)
            showBookInfoBalloon(m_context.text(messages, QStringLiteral("NewBookMessage")));
        else if (!opening.afterOrganizerCommit)
            showBookInfoBalloon(m_context.text(messages, QStringLiteral("NowOpenBook")));
        else if (opening.committedWithOk && opening.openBookDeleted)
            showBookInfoBalloon(m_context.text(messages, QStringLiteral("DeleteNowOpenBook")),
                                m_context.text(messages, QStringLiteral("EditingSuccess")), EditingBalloonSeconds);
    }
    raise();
    activateWindow();
}

int TCollectionForm::activeTab() const
{
    return m_tabs.isEmpty() ? -1 : PageControl->currentIndex();
}

void TCollectionForm::showBookInfoBalloon(const QString &text, const QString &title, int seconds)
{
    BalloonService *balloons = m_context.balloons();
    // Without a balloon service or a highlighted book there is nowhere to point.
    if (!balloons || m_highlightTab < 0)
        return;
    // Any earlier balloon is closed first, so the shared slot holds one at a time.
    hideBookInfoBalloon();
    // The book's tab comes to the front and its spine into view; the change
    // of tab must not count as the user's.
    {
        const QSignalBlocker quiet(PageControl);
        PageControl->setCurrentIndex(m_highlightTab);
    }
    ShelfView *view = shelf(m_highlightTab);
    const QRect spine = ShelfView::spineRect(m_highlightIndex);
    m_areas[m_highlightTab]->ensureVisible(spine.center().x(), spine.center().y(), spine.width() / 2 + ShelfView::Margin, 0);
    // The tip sits under the spine, at the shelf's lower edge.
    const QPoint tip(view->mapToGlobal(spine.center()).x(),
                     PageControl->mapToGlobal(QPoint(0, PageControl->height())).y() - 4);
    const QString name = view->spines()[m_highlightIndex].name;
    // The title is the book's full name unless a title was given. If the balloon does not open,
    // nothing is marked as shown and no timer runs.
    if (!balloons->open(BalloonService::GeneralSlot, title.isEmpty() ? name : title, 255, true, false, 270, tip.x(),
                        tip.y(), text))
        return;
    m_balloonShown = true;
    // The single-shot timer calls hideBookInfoBalloon when the time runs out.
    m_balloonTimer.start(seconds * 1000);
}

void TCollectionForm::hideBookInfoBalloon()
{
    if (!m_balloonShown)
        return;
    m_balloonShown = false;
    m_balloonTimer.stop();
    // Once its balloon is gone, the new book is no longer new: a later bookshelf marks the current
    // book and greets it with the open-book notice.
    m_context.flags().newBookCreated = false;
    if (BalloonService *balloons = m_context.balloons())
        balloons->close(BalloonService::GeneralSlot);
    // With no highlighted book the tab is -1 and shelf returns null, so nothing is repainted.
    if (ShelfView *view = shelf(m_highlightTab))
        view->update();
}

void TCollectionForm::SpineClick(int tab, int index)
{
    hideBookInfoBalloon();
    ShelfView *view = shelf(tab);
    // Indices from the signal are checked against the shelf that exists now.
    if (!view || index < 0 || index >= view->spines().size())
        return;
    const BookRef book{m_tabs[tab].number, view->spines()[index].book};
    // The highlight moves only when the book opened: a failure leaves the
    // shelf as it was.
    if (!BookOpening::openBook(m_context, book))
        return;
    // The lime mark leaves the old tab only when the book is on another tab; on the same tab
    // setHighlighted moves it by itself.
    if (m_highlightTab >= 0 && m_highlightTab != tab)
        shelf(m_highlightTab)->setHighlighted(-1);
    view->setHighlighted(index);
    m_highlightTab = tab;
    m_highlightIndex = index;
}

void TCollectionForm::PageControlChange()
{
    hideBookInfoBalloon();
    shelf(PageControl->currentIndex());
}

bool TCollectionForm::refusedInHelpMode()
{
    // Help mode refuses only the user's own clicks; a click made by the tour, marked by
    // tourAction, passes.
    if (!m_context.flags().helpMode || m_context.flags().tourAction)
        return false;
    Messages::helpModeNotice(this, m_context.folders());
    return true;
}

void TCollectionForm::CreateNewBookButtonClick()
{
    if (refusedInHelpMode())
        return;
    hideBookInfoBalloon();
    m_windows.showCreateDialog();
    // The tour mark is used up by this click, so the next click is judged afresh.
    m_context.flags().tourAction = false;
}

void TCollectionForm::EditLibraryButtonClick()
{
    if (refusedInHelpMode())
        return;
    hideBookInfoBalloon();
    m_context.flags().tourAction = false;
    const int tab = activeTab();
    // The organizer is told the active tab's collection number, or 0 when the library has no tabs.
    m_windows.openOrganizer(tab >= 0 && tab < m_tabs.size() ? m_tabs[tab].number : 0);
}

void TCollectionForm::closeWithoutQuestion()
{
    // The flag makes closeEvent skip the help-mode question for this close.
    m_closingQuietly = true;
    close();
}

void TCollectionForm::closeEvent(QCloseEvent *event)
{
    // In help mode a close by the user asks first. No keeps the window open; Yes also asks the
    // main window, through LibraryWindows' signal, to end help mode.
    if (!m_closingQuietly && m_context.flags().helpMode && !m_context.flags().tourAction) {
        if (!Messages::ask(this, m_context.folders(), QStringLiteral("HelpModeCloseForm"))) {
            event->ignore();
            return;
        }
        Q_EMIT m_windows.endHelpModeRequested();
    }
    hideBookInfoBalloon();
    ErrorDisplay::guard("bookshelf: close", [this] {
        Profile settings = m_context.settings();
        // The library number read at construction becomes the current library again.
        LibraryLocation::setCurrentLibrary(settings, m_libraryNumber);
        settings.flush();
    });
    event->accept();
}

void TCollectionForm::reject()
{
    // Escape closes the window as its close button does.
    close();
}
