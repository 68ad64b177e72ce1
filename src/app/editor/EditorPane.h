#pragma once

#include "context/CommandId.h"
#include "editor/EditAction.h"
#include "editor/SearchOptions.h"

#include <QList>
#include <QWidget>

class AppContext;
class BalloonService;
class BookmarkTabStrip;
class CommandTable;
class DBEdit;
class DBRichEdit;
class DataSource;
class DocumentPropertiesPanel;
class FindReplaceDialog;
class FontDialog;
class QDialog;
class QHBoxLayout;
class QKeyEvent;
class QTimer;
class QToolButton;
class RoundedGroupBox;
class Table;
struct InterfaceTexts;

// The right-hand side of the main window: the caption box, the body editor
// in its frame with the editing status line, the editor toolbar, find and
// replace, and the bookmarks of the current record. It works on the main
// window's book table; its commands are entries of the command table.
class EditorPane : public QWidget
{
    Q_OBJECT
public:
    EditorPane(AppContext &context, Table *table, DataSource *source, const InterfaceTexts &texts,
               QWidget *parent = nullptr);
    ~EditorPane() override;

    DBEdit *captionBox() const { return NameDBEdit; }
    DBRichEdit *bodyEditor() const { return MainDBRichEdit; }
    // The frame round the body editor: its caption is the editing status line.
    RoundedGroupBox *editorFrame() const { return EditingGroupBox; }
    QWidget *toolbar() const { return m_toolbar; }
    QToolButton *toolbarButton(CommandId command) const;
    FindReplaceDialog *findDialog() const { return FindDialog1; }
    FindReplaceDialog *replaceDialog() const { return ReplaceDialog1; }
    FontDialog *fontDialog() const { return FontDialog1; }
    BookmarkTabStrip *bookmarkStrip() const { return BookmarkStrip; }
    bool bookmarkStripShown() const { return m_stripShown; }
    QString editingStatus() const;
    bool hasSelection() const { return EditorHasSelection; }

    // Connects the toolbar buttons to their commands and gives the keys of the
    // caption box and the body editor to their actions.
    void attachCommands(CommandTable &commands);
    // Toolbar hints, dialog titles and labels from the texts just loaded.
    void localise();
    // The book changed or another record became current: a strip showing
    // another record's bookmarks closes.
    void recordShown(qint64 recordKey);

    // Toolbar and keys.
    void runToolbarAction(EditAction action);
    void runEditKey(EditAction action);
    void ClearFormatSpeedButtonClick();
    void ClearFormat();
    void FontSpeedButtonClick();
    void FontKeyPress();
    // Loads the font at the cursor (of the selection's start) into the font
    // dialog, as the font command shows it.
    void prepareFontDialog();
    void ShowCaretPosition();
    void EditorInstrumentsButtonClick();

    // The properties panel in the body editor's place: shown (with the roll
    // transition) or hidden again.
    DocumentPropertiesPanel *propertiesPanel() const { return DocumentPropetiesGroupBox; }
    bool propertiesShown() const;
    void showProperties(bool show);
    // The caption of the frame round the body editor.
    void setEditingStatus(const QString &text);

    // Adds the text as a new last line of the body (the first line of an
    // empty one), wherever the caret was; the caret ends after it.
    void appendLastLine(const QString &text);

    // Find and replace.
    void FindButtonClick();
    // F3: the next match when the find dialog holds a text, else the dialog.
    void FindNextKeyPress();
    void ReplaceButtonClick();
    void FindDialog1Find();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace();

    // Bookmarks.
    void ShowBookmarkButtonClick();
    void NewBookmarkButtonClick();
    void DeleteBookmarkButtonClick();
    void DeleteAllBookmarksButtonClick();
    void ShowBookmarkStrip();
    void HideBookmarkStrip();
    void BookmarkMouseDown(int tab);
    void BookmarkPageControlMouseMove(int tab);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createToolbar();
    void placeDialog(QDialog *dialog);
    // Find Next for either dialog; when nothing more is found up to the end
    // of the book, the place stays, the user is told, and `fromStart` makes
    // the next search begin at the book's start.
    bool findNextOrSayNotFound(FindReplaceDialog *dialog, const SearchOptions &options, int &topLine,
                               bool &fromStart);
    // Ctrl+Tab: Tab itself is text in the body.
    void leaveBody(bool forward);
    // Edit keys go to their command only when the action can act on the
    // focused control; otherwise the control sees the key as usual.
    bool claimEditKey(QWidget *target, QKeyEvent *event);
    void putRecordIntoEditing();
    void afterEditAction(EditAction action);
    void fontCommand(bool editAfterDialog);
    void playToolbarRoll();
    void MainDBRichEditSelectionChange();
    void MainDBRichEditKeyDown(QKeyEvent *event);
    void MainDBRichEditKeyUp();
    void MainDBRichEditClick();
    void MainDBRichEditMouseDown();
    void MainDBRichEditExit();
    void captionShortened();
    QString bookFolder() const;

    AppContext &m_context;
    Table *m_table;
    const InterfaceTexts &m_texts;
    BalloonService *m_balloons;

    DBEdit *NameDBEdit = nullptr;
    RoundedGroupBox *EditingGroupBox = nullptr;
    QWidget *MainDBRichEditEffectsPanel = nullptr;  // the panel holding the body editor
    DBRichEdit *MainDBRichEdit = nullptr;
    QWidget *m_toolbar = nullptr;  // 50 x 200, right of the editor frame
    QList<QToolButton *> m_toolbarButtons;
    QHBoxLayout *m_stripRow = nullptr;
    FindReplaceDialog *FindDialog1 = nullptr;
    FindReplaceDialog *ReplaceDialog1 = nullptr;
    FontDialog *FontDialog1 = nullptr;
    BookmarkTabStrip *BookmarkStrip = nullptr;  // exists only while shown

    bool EditorHasSelection = false;
    bool ReplaceSearchFirst = true;
    int FindTopLine = 0;
    DocumentPropertiesPanel *DocumentPropetiesGroupBox = nullptr;
    bool m_findFromStart = false;  // the last Find Next found nothing more
    bool m_replaceFromStart = false;  // the same for the replace dialog
    int ReplaceTopLine = 0;
    bool m_stripShown = false;
    qint64 m_stripRecordKey = 0;
    int m_balloonTab = -1;
    int m_balloonFirstTab = -1;
    QTimer *m_captionBalloonTimer = nullptr;
    qint64 m_captionBalloonRecord = -1;  // the record whose caption was cut
};
