/*
 * Builds and starts the program's main window. The constructor creates the shared services, the
 * widgets, the commands and their connections, then prepares the data folder, repairs settings and
 * catalogue, recovers interrupted commits and expires trashed books, and finally calls FormCreate
 * to place the window and open the startup book. When the data cannot be moved or no book can be
 * opened, m_usable is cleared and the remaining start-up steps are skipped. Opening failures go
 * through openAnotherBook, which first offers restoreFromBackup and then the library's other
 * books.
 */
#include "app/window/TMainForm.h"

#include "bookshelf/LibraryWindows.h"
#include "library/LibraryTrash.h"
#include "library/OrganizerCommit.h"
#include "library/SearchIndex.h"
#include "tour/HelpMode.h"
#include "platform/NativePath.h"
#include "library/BookBackup.h"
#include "tools/BackupCommands.h"
#include "tools/CalculatorLink.h"

#include "app/DataFolderSetup.h"
#include "app/book/BookController.h"
#include "book/BookLog.h"
#include "app/commands/MainButtons.h"
#include "app/commands/MainCommands.h"
#include "app/editor/EditorPane.h"
#include "book/DBEdit.h"
#include "book/DBGrid.h"
#include "book/DBRichEdit.h"
#include "book/Table.h"
#include "context/AppContext.h"
#include "platform/skin/ErrorDisplay.h"
#include "library/DataRepair.h"
#include "library/DeletionQueue.h"
#include "library/LibraryCatalogue.h"
#include "platform/AppError.h"
#include "platform/skin/SkinMessageBox.h"
#include "platform/widgets/BalloonService.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/RoundedGroupBox.h"
#include "settings/Messages.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>

namespace {
const QString kProductName = QStringLiteral("Quillery");
constexpr int kDefaultWidth = TMainForm::DefaultWidth;
constexpr int kDefaultHeight = TMainForm::DefaultHeight;

// Zero margins and the given spacing; it returns the same layout so a freshly created one can be
// wrapped inline.
QBoxLayout *tightLayout(QBoxLayout *layout, int spacing = 2)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The frame is only parented; the caller places it in a layout.
RoundedGroupBox *frame(const char *name, QWidget *parent)
{
    auto *box = new RoundedGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A fixed-width, centred label with a sunken styled frame; the fixed width keeps the status row's
// parts from shifting as texts change.
QLabel *statusPanel(const char *name, int width, QWidget *parent)
{
    auto *panel = new QLabel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFixedWidth(width);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}
} // namespace

TMainForm::TMainForm(AppContext &context, QWidget *parent) : QMainWindow(parent), m_context(context)
{
    // The balloon service and book host are registered with the context before anything else is
    // built; the destructor clears both again.
    m_balloons = new BalloonService(this);
    m_context.setBalloons(m_balloons);
    m_context.setBookHost(this);
    m_library = new LibraryWindows(m_context, this);
    m_library->setOrganizerOpener([this](int tabCollection) { openOrganizer(tabCollection); });
    // HelpMode receives a reference to the library windows, so m_library has to exist first.
    m_helpMode = new HelpMode(m_context, *m_library, *this, this);
    m_backup = std::make_unique<BackupCommands>(m_context);
    m_calculator = std::make_unique<CalculatorLink>(m_context);
    // Order matters here: createControls makes the widgets, m_book and m_editor that the next
    // three calls use, and MainCommands::define must create the actions before connectControls
    // looks them up.
    createControls();
    attachAppearance();
    MainCommands::define(m_context.commands(), *this);
    connectControls();

    const AppFolders &folders = m_context.folders();
    m_context.setDataFolder(DataFolderSetup::InitDataFolder());
    // If the data cannot be moved out of the program folder, the window is marked unusable and
    // none of the later steps, FormCreate included, are run.
    if (!DataFolderSetup::MoveDataFromProgramFolder(folders.program, folders.data)) {
        m_usable = false;
        return;
    }
    // The result of installing the skeleton is remembered as the first-start flag, which decides
    // below whether the first collection and book get names.
    m_context.flags().firstStart = DataFolderSetup::InstallSkeleton(folders.program, folders.data);
    // One report collects both the settings repair here and the catalogue repair further down, so
    // reportRepairs shows a single message.
    DataRepair::Report repairs;
    DataRepair::repairSettings(folders, repairs);
    // Settings are repaired before this point, so localisation, appearance and calculator settings
    // read the mended files.
    loadButtonPictures();
    LocaliseMainForm();
    applyAppearanceSettings();
    m_calculator->loadSettings();
    applyEditorLook();
    DeletionQueue::runStartupPass(folders);
    // A run that ended inside help mode left the scratch book behind.
    HelpMode::cleanUpAfterInterruptedRun(folders);
    if (m_context.flags().firstStart)
        nameFirstCollectionAndBook();
    // An organizer commit cut short by a crash is finished or undone before
    // the catalogue is looked at, so its digest is the one the commit wrote.
    try {
        recoverInterruptedCommits(folders);
    } catch (const AppError &error) {
        qCWarning(lcBook) << "an interrupted commit could not be put right:" << error.message();
    }
    // Only after the recovery, which may still need a book from the trash.
    try {
        // The current time is the cut-off against which each trashed book's age is judged.
        expireTrashedBooks(folders, QDateTime::currentDateTime());
    } catch (const AppError &error) {
        qCWarning(lcBook) << "deleted books kept long enough could not be removed:" << error.message();
    }
    // The catalogue is checked last, after commit recovery and trash expiry have made their own
    // changes to it.
    DataRepair::repairCatalogue(folders, repairs);
    reportRepairs(repairs);
    setWindowTitle(kProductName);
    // Runs only when the data folder was usable; it places the window and opens the first book.
    FormCreate();
}

// HelpMode holds a reference to the library windows, so it is deleted first; both are deleted here
// rather than left to Qt's child cleanup so the order is fixed. The context then keeps no pointer
// to this window.
TMainForm::~TMainForm()
{
    delete m_helpMode;
    m_helpMode = nullptr;
    delete m_library;
    m_library = nullptr;
    m_context.setBookHost(nullptr);
    m_context.setBalloons(nullptr);
}

// Null for a command that has no main button; callers check before use.
PictureButton *TMainForm::button(CommandId command) const
{
    const MainButton *b = mainButtonFor(command);
    return b ? m_buttons[b->tag] : nullptr;
}

void TMainForm::createControls()
{
    setObjectName(QStringLiteral("MainForm"));
    // One PictureButton per entry of kMainButtons, stored by tag; the fixed size is the button's
    // whole area and the icon gets the smaller normal size.
    for (const MainButton &b : kMainButtons) {
        auto *button = new PictureButton(b.tag, this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFixedSize(b.areaWidth(), b.areaHeight());
        button->setIconSize(QSize(b.normalSize(), b.normalSize()));
        m_buttons[b.tag] = button;
    }
    // Buttons appear in the order the tags are listed, not in tag order: the caption row, for
    // example, puts tag 31 second.
    const auto addButtons = [this](QBoxLayout *layout, std::initializer_list<int> tags) {
        for (int tag : tags)
            layout->addWidget(m_buttons[tag]);
    };

    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *centralLayout = tightLayout(new QVBoxLayout(central));
    centralLayout->setContentsMargins(1, 2, 1, 1);

    // The status bar is a plain row, so its four parts keep their exact
    // widths inside the window's default width.
    MainStatusBar = new QWidget(central);
    MainStatusBar->setObjectName(QStringLiteral("MainStatusBar"));
    MainStatusBar->setFixedHeight(21);
    auto *statusLayout = tightLayout(new QHBoxLayout(MainStatusBar));
    SearchBox = new QLineEdit(MainStatusBar);
    SearchBox->setObjectName(QStringLiteral("SearchBox"));
    SearchBox->setFixedWidth(SearchBoxWidth);
    SearchBox->setCursor(Qt::PointingHandCursor);
    // With the search box, the panels take SearchBoxWidth plus 232 + 232 + 132 pixels; the stretch
    // after them takes any width beyond that.
    CreatedStatusPanel = statusPanel("CreatedStatusPanel", 232, MainStatusBar);
    ModifiedStatusPanel = statusPanel("ModifiedStatusPanel", 232, MainStatusBar);
    RecCountStatusPanel = statusPanel("RecCountStatusPanel", 132, MainStatusBar);
    statusLayout->addWidget(SearchBox);
    statusLayout->addWidget(CreatedStatusPanel);
    statusLayout->addWidget(ModifiedStatusPanel);
    statusLayout->addWidget(RecCountStatusPanel);
    statusLayout->addStretch(1);

    MainGroupBox = frame("MainGroupBox", central);
    centralLayout->addWidget(MainGroupBox);
    auto *mainLayout = tightLayout(new QVBoxLayout(MainGroupBox), 4);

    // Top row: the command buttons, at the right.
    CaptionGroupBox = frame("CaptionGroupBox", MainGroupBox);
    auto *captionLayout = tightLayout(new QHBoxLayout(CaptionGroupBox), 0);
    addButtons(captionLayout, {0, 31, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    auto *topRow = tightLayout(new QHBoxLayout);
    // The stretch comes before the caption frame, which pushes the command buttons to the right
    // edge.
    topRow->addStretch(1);
    topRow->addWidget(CaptionGroupBox);
    mainLayout->addLayout(topRow);

    // Middle: the left strip, then list and editor in the book's frame.
    auto *middleRow = tightLayout(new QHBoxLayout, 4);
    LeftSideGroupBox = frame("LeftSideGroupBox", MainGroupBox);
    LeftSideGroupBox->setFrameVisible(false);
    auto *leftLayout = tightLayout(new QVBoxLayout(LeftSideGroupBox), 0);
    addButtons(leftLayout, {24, 25, 30, 26, 27, 28, 29});
    leftLayout->addStretch(1);
    middleRow->addWidget(LeftSideGroupBox);

    EditorGroupBox = frame("EditorGroupBox", MainGroupBox);
    auto *editorLayout = tightLayout(new QVBoxLayout(EditorGroupBox));
    EditorSplitter = new QSplitter(Qt::Horizontal, EditorGroupBox);
    EditorSplitter->setObjectName(QStringLiteral("EditorSplitter"));
    // Neither the list nor the editor can be dragged down to nothing.
    EditorSplitter->setChildrenCollapsible(false);

    ItemsGroupBox = frame("ItemsGroupBox", EditorSplitter);
    ItemsGroupBox->setFrameVisible(false);
    auto *itemsLayout = tightLayout(new QVBoxLayout(ItemsGroupBox));
    MainDBGrid = new DBGrid(ItemsGroupBox);
    MainDBGrid->setObjectName(QStringLiteral("MainDBGrid"));
    MainDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MainDBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    MainDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainDBGrid->verticalHeader()->setDefaultSectionSize(19);
    MainDBGrid->horizontalHeader()->setStretchLastSection(true);
    itemsLayout->addWidget(MainDBGrid);

    // BookController is made before EditorPane because the editor is built on the controller's
    // table and data source.
    m_book = new BookController(m_context, m_texts.status,
                                {CreatedStatusPanel, ModifiedStatusPanel, RecCountStatusPanel}, this);
    m_editor = new EditorPane(m_context, m_book->table(), m_book->dataSource(), m_texts, EditorSplitter);
    EditorSplitter->addWidget(ItemsGroupBox);
    EditorSplitter->addWidget(m_editor);
    // On resizing, extra width is shared 2 to 5 between list and editor; the starting split is 200
    // and 500 pixels.
    EditorSplitter->setStretchFactor(0, 2);
    EditorSplitter->setStretchFactor(1, 5);
    EditorSplitter->setSizes({200, 500});
    editorLayout->addWidget(EditorSplitter);
    middleRow->addWidget(EditorGroupBox, 1);
    mainLayout->addLayout(middleRow, 1);

    // Bottom row: navigation, bookmarks, calendar and calculator.
    auto *bottomRow = tightLayout(new QHBoxLayout, 4);
    DBNavGroupBox = frame("DBNavGroupBox", MainGroupBox);
    addButtons(tightLayout(new QHBoxLayout(DBNavGroupBox), 0), {10, 11, 12, 13, 14, 15, 16, 17});
    MiddleGroupBox = frame("MiddleGroupBox", MainGroupBox);
    addButtons(tightLayout(new QHBoxLayout(MiddleGroupBox), 0), {18, 19, 20, 21});
    AdditionalGroupBox = frame("AdditionalGroupBox", MainGroupBox);
    addButtons(tightLayout(new QHBoxLayout(AdditionalGroupBox), 0), {22, 23});
    bottomRow->addWidget(DBNavGroupBox);
    bottomRow->addWidget(MiddleGroupBox);
    bottomRow->addWidget(AdditionalGroupBox);
    bottomRow->addStretch(1);
    mainLayout->addLayout(bottomRow);
    // Added after MainGroupBox, so the status bar sits below everything else.
    centralLayout->addWidget(MainStatusBar);

}

void TMainForm::connectControls()
{
    MainDBGrid->setDataSource(m_book->dataSource());
    MainDBGrid->setColumns({QStringLiteral("Caption")});
    // The controller asks the body editor whether there are unsaved changes instead of tracking
    // them itself.
    m_book->bodyModified = [this] { return m_editor->bodyEditor()->isModified(); };
    m_book->newRecordStarted = [this] { applyRecordFonts(); };
    connect(m_book, &BookController::recordShown, m_editor, &EditorPane::recordShown);
    connect(m_book, &BookController::aboutToWrite, this, [this] {
        // What the book file looked like before this write: the index tells
        // from it whether the file changed behind the program's back.
        if (searchIndexReady())
            m_stampBeforeWrite = SearchIndex::stampOf(currentBookFile());
    });
    // A save passes 0 to the index update, a deletion the key of the deleted record.
    connect(m_book, &BookController::recordSaved, this, [this] { updateSearchIndex(0); });
    connect(m_book, &BookController::recordDeleted, this, [this](qint64 key) { updateSearchIndex(key); });
    // Another book: its identifier in the index is looked up again.
    connect(&m_context, &AppContext::currentBookChanged, this, [this] {
        m_searchBookId = 0;
        m_searchIndexPath.clear();
    });
    connect(ItemsGroupBox, &RoundedGroupBox::frameClicked, this,
            [this] { ErrorDisplay::guard("record list frame", [this] { ItemsGroupBoxClick(); }); });

    CommandTable &commands = m_context.commands();
    for (const MainButton &b : kMainButtons) {
        const CommandId id = b.command;
        // The command id is captured by value, so each button triggers its own command through the
        // command table, the same path its shortcut takes.
        connect(m_buttons[b.tag], &QToolButton::clicked, this, [&commands, id] { commands.trigger(id); });
    }
    m_editor->attachCommands(commands);
    // The record keys work wherever the user is in the record: the list, the
    // caption box and the body editor, which all live in the splitter.
    for (CommandId id : MainCommands::recordKeyCommands()) {
        QAction *action = commands.action(id);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        EditorSplitter->addAction(action);
    }
    for (CommandId id : MainCommands::windowKeyCommands()) {
        QAction *action = commands.action(id);
        // Window-wide keys act anywhere in the main window, unlike the record keys, which act only
        // inside the splitter.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    // The keyboard's way through the window: search box, list, caption,
    // body; the body takes Tab as text, so Ctrl+Tab leaves it.
    setTabOrder(SearchBox, MainDBGrid);
    setTabOrder(MainDBGrid, m_editor->captionBox());
    setTabOrder(m_editor->captionBox(), m_editor->bodyEditor());
    // The program's web page: window managers here give programs no system
    // menu, so the item is in the window's own context menu.
    auto *guide = new QAction(this);
    guide->setObjectName(QStringLiteral("SysMenuMySite"));
    connect(guide, &QAction::triggered, this, [this] { ErrorDisplay::guard("user guide", [this] { SysMenuMySiteClick(); }); });
    centralWidget()->addAction(guide);
    centralWidget()->setContextMenuPolicy(Qt::ActionsContextMenu);
    commands.setHelpMode([this] { return m_context.flags().helpMode; },
                         [this] { Messages::helpModeNotice(this, m_context.folders()); });

    // Events of these three widgets go through this window's eventFilter before the widgets see
    // them.
    m_editor->captionBox()->installEventFilter(this);
    MainDBGrid->installEventFilter(this);
    SearchBox->installEventFilter(this);
    // Only what the user types searches: emptying the box on a click and
    // putting the placeholder back are the program's own changes and leave
    // the book where it is.
    connect(SearchBox, &QLineEdit::textEdited, this, &TMainForm::SearchBoxChange);
}

void TMainForm::FormCreate()
{
    try {
        const Profile settings = m_context.settings();
        // With saving on, size and place come from the Positions section, each value falling back
        // to 0 when missing.
        if (settings.readBool(QStringLiteral("Positions"), QStringLiteral("SavePositions"), false)) {
            const QString positions = QStringLiteral("Positions");
            resize(settings.readInteger(positions, QStringLiteral("Width"), 0),
                   settings.readInteger(positions, QStringLiteral("Height"), 0));
            move(settings.readInteger(positions, QStringLiteral("Left"), 0),
                 settings.readInteger(positions, QStringLiteral("Top"), 0));
        } else {
            // Otherwise the default size is centred on the primary screen's available area: the
            // centre minus half the width and height puts the window's middle on the screen's
            // middle. Without a primary screen the window is only resized.
            resize(kDefaultWidth, kDefaultHeight);
            if (const QScreen *screen = QGuiApplication::primaryScreen())
                move(screen->availableGeometry().center() - QPoint(kDefaultWidth / 2, kDefaultHeight / 2));
        }

        const CurrentBook book = m_book->chooseStartupBook();
        MainGroupBox->setCaption(book.names.collection);
        EditorGroupBox->setCaption(book.names.book);
        // The placeholder book opens read-only: setBookEditingEnabled turns off the editors and
        // every book-changing command.
        setBookEditingEnabled(!book.placeholder);

        // openAnotherBook runs only if the startup book fails; if it also fails, the window
        // becomes unusable and nothing after this point runs.
        if (!m_book->OpenBook() && !openAnotherBook()) {
            m_usable = false;
            return;
        }
        setWindowTitle(kProductName);
        m_book->clearRecordFlags();
        m_book->table()->edit();
        applyRecordFonts();
        // Both files were read: they are what a later damaged start falls
        // back on.
        DataRepair::keepLastGoodCopies(m_context.folders());
    } catch (const AppError &error) {
        // An error here is shown to the user but leaves m_usable as it was.
        ErrorDisplay::show(error);
    }
}


bool TMainForm::openAnotherBook()
{
    // Says which book failed and why, and offers the library's other books
    // one by one; the failed file itself is never touched.
    const QString messages = QStringLiteral("Messages");
    // Each failed book is added before alternatives are asked for, so none is offered twice.
    // Example: A fails and its restore is declined, B is offered and accepted, B fails; tried is
    // now A and B, and a third book is offered.
    QList<BookRef> tried;
    for (;;) {
        const CurrentBook failed = m_context.currentBook();
        tried << failed.ref;
        const QString problem = openFailureText();
        qCWarning(lcBook) << "the current book cannot be opened:" << m_book->bookFilePath();
        // A backup of the failing book is offered before any other book.
        if (restoreFromBackup(problem))
            return true;
        // When no book is left, the user is told why the program closes and the loop ends with
        // false.
        const std::optional<CurrentBook> other = m_book->alternativeBook(tried);
        if (!other) {
            SkinMessageBox::show(this, SkinMessageBox::Warning,
                                 problem + QStringLiteral("\n\n") + m_context.text(messages, QStringLiteral("ProgramWillClose")),
                                 SkinMessageBox::OK);
            return false;
        }
        const QString question = problem + QStringLiteral("\n\n")
                                 + m_context.text(messages, QStringLiteral("OpenAnotherBook")).arg(other->names.book);
        // Declining the other book ends the loop with false, as if no book were left.
        if (SkinMessageBox::show(this, SkinMessageBox::Confirmation, question, SkinMessageBox::Yes | SkinMessageBox::No)
            != SkinMessageBox::ResultYes)
            return false;
        // The book is chosen and the captions are changed before opening, so they name the book
        // being tried; if it fails, the loop repeats with it as the failed book.
        m_book->chooseBook(*other);
        MainGroupBox->setCaption(other->names.collection);
        EditorGroupBox->setCaption(other->names.book);
        if (m_book->OpenBook())
            return true;
    }
}

// Returns true only when the backup replaced the file and the book then opened; the placeholder, a
// missing backup, a refusal, a failed copy aside or a failed restore all return false.
bool TMainForm::restoreFromBackup(const QString &problem)
{
    // A book that has a backup can be given it back; the file that failed
    // is kept in the book's "Damaged" folder, never thrown away.
    const CurrentBook book = m_context.currentBook();
    if (book.placeholder)
        return false;
    const QString folder = book.nativeFolder();
    // A backup counts as present only if its book file exists in the BackUp subfolder.
    if (!QFileInfo::exists(folder + QStringLiteral("/BackUp/bf.db")))
        return false;
    const QString messages = QStringLiteral("Messages");
    const QString question = problem + QStringLiteral("\n\n")
                             + m_context.text(messages, QStringLiteral("RestoreDamagedBook")).arg(m_backup->ReadBackupDate());
    if (SkinMessageBox::show(this, SkinMessageBox::Confirmation, question, SkinMessageBox::Yes | SkinMessageBox::No)
        != SkinMessageBox::ResultYes)
        return false;
    const QString kept = folder + QStringLiteral("/Damaged");
    QDir().mkpath(kept);
    // Earlier kept files are not overwritten: with bf.db and bf.db.2 already in Damaged, the loop
    // settles on bf.db.3.
    QString target = kept + QStringLiteral("/bf.db");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = kept + QStringLiteral("/bf.db.%1").arg(n);
    // A missing book file is nothing to keep and the restore goes ahead; if the copy fails, the
    // restore is abandoned so the failed file stays in place.
    if (QFileInfo::exists(folder + QStringLiteral("/bf.db")) && !QFile::copy(folder + QStringLiteral("/bf.db"), target)) {
        qCWarning(lcBook) << "the damaged book file could not be kept aside; it is not replaced";
        return false;
    }
    const BookBackup::Result restored = BookBackup(folder).restore();
    if (restored != BookBackup::Result::Done) {
        // The restore result is logged as its number.
        qCWarning(lcBook) << "the backup could not replace the damaged book:" << int(restored);
        return false;
    }
    qCInfo(lcBook) << "the book was restored from its backup; the damaged file is" << target;
    return m_book->OpenBook();
}

void TMainForm::reportRepairs(const DataRepair::Report &repairs)
{
    // One message for what start-up mended, so the user knows where the
    // damaged files went and why the settings may look fresh.
    QStringList parts;
    const QString messages = QStringLiteral("Messages");
    // Each repaired file adds one paragraph saying whether it came from the last good copy or was
    // rebuilt, filled with the name the damaged file was kept under; with no repairs nothing is
    // shown.
    if (repairs.settingsRepaired())
        parts << m_context.text(messages, repairs.settingsFromLastGood ? QStringLiteral("SettingsRestored")
                                                                       : QStringLiteral("SettingsRebuilt"))
                     .arg(repairs.settingsKeptAs);
    if (repairs.catalogueRepaired())
        parts << m_context.text(messages, repairs.catalogueFromLastGood ? QStringLiteral("CatalogueRestored")
                                                                        : QStringLiteral("CatalogueRebuilt"))
                     .arg(repairs.catalogueKeptAs);
    if (!parts.isEmpty())
        SkinMessageBox::show(this, SkinMessageBox::Warning, parts.join(QStringLiteral("\n\n")), SkinMessageBox::OK);
}

void TMainForm::nameFirstCollectionAndBook()
{
    const LanguageFile language = m_context.language();
    // The two name templates come from the Library section of the current language and are handed
    // to the catalogue, which names the first collection and book.
    LibraryCatalogue::current(m_context.folders()).nameFirstCollection(
        language.text(QStringLiteral("Library"), QStringLiteral("FirstRunCollectionNameTemplate")),
        language.text(QStringLiteral("Library"), QStringLiteral("FirstRunBookNameTemplate")));
}

void TMainForm::setBookEditingEnabled(bool enabled)
{
    // The flag is stored as well as applied to the controls, so later code can ask whether the
    // book may be edited.
    m_bookEditable = enabled;
    m_editor->captionBox()->setEnabled(enabled);
    MainDBGrid->setEnabled(enabled);
    m_editor->bodyEditor()->setEnabled(enabled);
    // The placeholder is the template's empty book: no command may write it.
    CommandTable &commands = m_context.commands();
    // For each book-changing command the action, its main button and its editor toolbar button are
    // all switched; a command with no button on either is skipped by the null checks.
    for (CommandId id : MainCommands::bookChangingCommands()) {
        commands.action(id)->setEnabled(enabled);
        if (PictureButton *b = button(id))
            b->setEnabled(enabled);
        if (QToolButton *b = m_editor->toolbarButton(id))
            b->setEnabled(enabled);
    }
}


void TMainForm::FullWindowEditorButtonClick()
{
    // The list and the bottom button rows leave and the editor takes their
    // room; the splitter's sizes are kept so that leaving restores them.
    const bool entering = !FullWindowEditorOn;
    // The splitter sizes are saved only on entering, so leaving restores the split the user had
    // before.
    if (entering)
        m_splitterSizes = EditorSplitter->sizes();
    for (QWidget *w : {static_cast<QWidget *>(ItemsGroupBox), static_cast<QWidget *>(DBNavGroupBox),
                       static_cast<QWidget *>(MiddleGroupBox), static_cast<QWidget *>(AdditionalGroupBox)})
        w->setVisible(!entering);
    // On leaving, the saved sizes are put back only if some were recorded; for example a saved 200
    // and 500 return the list and editor to that split.
    if (!entering && !m_splitterSizes.isEmpty())
        EditorSplitter->setSizes(m_splitterSizes);
    FullWindowEditorOn = entering;
}
