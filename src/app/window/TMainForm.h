#pragma once

#include "app/window/InterfaceTexts.h"
#include "context/BookHost.h"
#include "context/CommandId.h"
#include "settings/MaskCounter.h"
#include "tour/TourHost.h"

#include <QList>
#include <QMainWindow>
#include <array>
#include <memory>

namespace DataRepair {
struct Report;
}

class AppContext;
class BackupCommands;
class BalloonService;
class CalculatorLink;
class BookController;
class DBGrid;
class EditorPane;
class HelpMode;
class LibraryWindows;
class PictureButton;
class PictureHoverTracker;
class QLabel;
class SearchIndex;
class QLineEdit;
class QSplitter;
class RoundedGroupBox;
class Transition;

// The main window: shows one book and lives for the whole run. It composes
// the book (BookController), the editor pane and the record list, and runs
// the commands of the command table; other windows reach the book and the
// commands through the application context, not through this class.
class TMainForm : public QMainWindow, public BookHost, public TourHost
{
    Q_OBJECT
public:
    // The window's size when no placement is stored.
    static constexpr int DefaultWidth = 757;
    static constexpr int DefaultHeight = 522;

    explicit TMainForm(AppContext &context, QWidget *parent = nullptr);
    ~TMainForm() override;

    // False when start-up could not go on (the data folder could not be
    // prepared, or the current book could not be opened); the program then
    // ends without showing the window.
    bool isUsable() const { return m_usable; }

    AppContext &context() const { return m_context; }
    BookController &book() const { return *m_book; }
    EditorPane &editor() const { return *m_editor; }
    // The picture button of a command; null for a command without one.
    PictureButton *button(CommandId command) const;

    // The texts of the current language that the window keeps in memory.
    const InterfaceTexts &texts() const { return m_texts; }

    // Reads every text of the window from the language file in use and
    // applies it; run at start-up and whenever the language changes.
    void LocaliseMainForm();
    // Writes "Language" and localises the window again.
    void switchLanguage(const QString &languageName);

    // The editor's spine, colours and toolbar glyphs for the skin's category.
    void applyEditorLook();
    // Caption box, record list and body editor take their fonts from the
    // settings.
    void applyRecordFonts();

    // Record commands.
    void DBNavFirstButtonClick();
    void DBNavPriorButtonClick();
    void DBNavNewButtonClick();
    void DBNavDeleteButtonClick();
    void DBNavSaveButtonClick();
    void DBNavCancelButtonClick();
    void DBNavNextButtonClick();
    void DBNavLastButtonClick();
    void ItemsGroupBoxClick();

    // Search box and sorting.
    void SearchBoxClick();
    void SearchBoxChange();
    void SearchBoxExit();
    void NameSortButtonClick();
    void DateSortButtonClick();

    void SkinsButtonClick();
    // The record clipboard and the properties panel.
    void CopyRecordButtonClick();
    void PasteRecordButtonClick();
    void DocumentPropetiesButtonClick();
    bool recordClipboardFilled() const { return RecordClipboardFilled; }
    void FullWindowEditorButtonClick();
    // Shows the bookshelf, or builds it.
    void LibraryButtonClick();
    void BackUpButtonClick();
    void RestoreBackUpButtonClick();
    void CalendarButtonClick();
    void CalculatorButtonClick();
    BackupCommands &backup() const { return *m_backup; }
    CalculatorLink &calculator() const { return *m_calculator; }
    // The organizer, opened from the bookshelf; modal.
    void openOrganizer(int tabCollection);
    LibraryWindows &libraryWindows() const { return *m_library; }
    HelpMode &helpMode() const { return *m_helpMode; }
    void HelpButtonClick();

    // TourHost
    QWidget *tourWindow() override { return this; }
    bool editorFillsWindow() const override { return FullWindowEditorOn; }
    void showTypedCaption(const QString &text) override;
    void showTypedBody(const QString &text) override;
    void loadBodyFromFile(const QString &path) override;
    void addBookmarkAtCaretLine() override;
    void applySkinFromSettings() override;
    void reloadButtonPictures() override;
    void setHelpButtonEnabled(bool enabled) override;
    void repaintFrames() override;

    // The book, for the windows that open another one.
    bool savePendingRecord() override;
    bool CloseBook() override;
    bool OpenBook() override;
    QString openFailureText() const override;
    void showBookNames(const BookNames &names) override;
    // Enables or disables the controls that edit a book (disabled while the
    // placeholder book is open).
    void setBookEditingEnabled(bool enabled) override;
    void appendBodyLine(const QString &text) override;
    qint64 currentRecordKey() const override;
    Place currentPlace() const override;
    void returnToPlace(const Place &place) override;
    bool showRecord(qint64 recordKey, const QStringList &words) override;
    // Searches every book of the library.
    void SearchLibraryClick();
    void WordButtonClick();
    void AboutButtonClick();
    void OptionsButtonClick();
    // After the options were stored: skin, transparency, calculator,
    // languages and fonts again, the record in editing.
    void refreshAfterOptions();
    // The program's web page: its user guide.
    void SysMenuMySiteClick();
    QWidget *hostWindow() override { return this; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void connectControls();
    void FormCreate();
    void nameFirstCollectionAndBook();
    void reportRepairs(const DataRepair::Report &repairs);
    // The current book could not be opened: offer the others. False when
    // none opened and the program must end.
    bool openAnotherBook();
    // Offers the book's backup in place of its damaged file; true when the
    // book opened from it.
    bool restoreFromBackup(const QString &problem);
    // Loads every picture button's picture at its normal size; a missing picture
    // leaves its button blank.
    void loadButtonPictures();
    // The editor's look, the frames and the button pictures after a skin
    // was loaded.
    void restyleForSkin();
    void applyAppearanceSettings();
    // The status panels as wide as their longest texts in the current
    // language and font, so a book of millions of records shows its count
    // whole; the search box gives way where the window's default width
    // would be exceeded.
    void sizeStatusPanels();
    void attachAppearance();
    Transition *prepareNewRecordTransition();
    void playNewRecordTransition(Transition *transition);
    // Enter in the caption box or the record list moves to the body editor.
    void NameDBEditKeyDown(QKeyEvent *event);
    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    bool FormClose();

    AppContext &m_context;
    BookController *m_book = nullptr;
    EditorPane *m_editor = nullptr;
    BalloonService *m_balloons = nullptr;
    LibraryWindows *m_library = nullptr;
    HelpMode *m_helpMode = nullptr;
    std::unique_ptr<BackupCommands> m_backup;
    std::unique_ptr<CalculatorLink> m_calculator;
    // The library's search index, kept current while it exists.
    std::unique_ptr<SearchIndex> m_searchIndex;
    int m_searchBookId = 0;
    // Where the library's index would be, found once per book rather than
    // from the settings at every save.
    QString m_searchIndexPath;
    QString m_stampBeforeWrite;
    // The library's index is there and knows the current book (it is opened
    // once, and the book looked up once per book).
    bool searchIndexReady();
    QString currentBookFile() const;
    // After a save (deletedKey 0) or the deletion of that record.
    void updateSearchIndex(qint64 deletedKey);

    // Frames
    RoundedGroupBox *MainGroupBox = nullptr;
    RoundedGroupBox *CaptionGroupBox = nullptr;
    RoundedGroupBox *EditorGroupBox = nullptr;
    RoundedGroupBox *LeftSideGroupBox = nullptr;
    RoundedGroupBox *ItemsGroupBox = nullptr;
    RoundedGroupBox *DBNavGroupBox = nullptr;
    RoundedGroupBox *MiddleGroupBox = nullptr;
    RoundedGroupBox *AdditionalGroupBox = nullptr;
    DBGrid *MainDBGrid = nullptr;
    QSplitter *EditorSplitter = nullptr;
    // Status bar
    QWidget *MainStatusBar = nullptr;
    QLineEdit *SearchBox = nullptr;
    static constexpr int SearchBoxWidth = 153;
    QLabel *CreatedStatusPanel = nullptr;
    QLabel *ModifiedStatusPanel = nullptr;
    QLabel *RecCountStatusPanel = nullptr;

    std::array<PictureButton *, 32> m_buttons{};
    // The record copied last, as stored: kept for the whole run, whichever
    // book is open.
    struct StoredRecord
    {
        QString caption;
        QByteArray body;
    };
    StoredRecord RecordClipboard;
    bool RecordClipboardFilled = false;
    bool m_usable = true;
    bool m_bookEditable = true;  // false while the placeholder book is open
    bool m_firstShowDone = false;
    bool m_firstActivationDone = false;
    bool FullWindowEditorOn = false;
    QList<int> m_splitterSizes;
    InterfaceTexts m_texts;
    PictureHoverTracker *m_hover = nullptr;
    MaskCounter m_masks;
};
