#include "app/editor/EditorPane.h"
#include "settings/Messages.h"

#include "app/commands/ToolbarButtons.h"
#include "editor/EditorLog.h"
#include "app/window/InterfaceTexts.h"
#include "book/DBEdit.h"
#include "book/DBRichEdit.h"
#include "book/EditKeys.h"
#include "book/Table.h"
#include "context/AppContext.h"
#include "editor/BookmarkFile.h"
#include "editor/BookmarkTabStrip.h"
#include "editor/EditorText.h"
#include "editor/DocumentPropertiesPanel.h"
#include "editor/FindReplaceDialog.h"
#include "editor/FontDialog.h"
#include "editor/RecordSearch.h"
#include "editor/ReplaceAllRun.h"
#include "editor/TReplaceAllForm.h"
#include "platform/AppError.h"
#include "platform/effects/Transition.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/skin/SkinMessageBox.h"
#include "platform/widgets/BalloonService.h"
#include "platform/widgets/RoundedGroupBox.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kToolbarWidth = 50;
constexpr int kToolbarHeight = 200;
constexpr int kToolbarButton = 25;
constexpr int kBalloonWidth = 300;
constexpr int kCaptionBalloonMs = 8000;

QBoxLayout *tightLayout(QBoxLayout *layout, int spacing)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

EditorPane::EditorPane(AppContext &context, Table *table, DataSource *source, const InterfaceTexts &texts,
                       QWidget *parent)
    : QWidget(parent), m_context(context), m_table(table), m_texts(texts), m_balloons(context.balloons())
{
    setObjectName(QStringLiteral("EditorPane"));
    createControls();
    NameDBEdit->setDataSource(source);
    NameDBEdit->setDataField(QStringLiteral("Caption"));
    MainDBRichEdit->setDataSource(source);
    MainDBRichEdit->setDataField(QStringLiteral("Description"));

    m_captionBalloonTimer = new QTimer(this);
    m_captionBalloonTimer->setSingleShot(true);
    connect(m_captionBalloonTimer, &QTimer::timeout, this, [this] {
        if (m_balloons)
            m_balloons->close(BalloonService::CaptionSlot);
    });
    connect(NameDBEdit, &DBEdit::insertionShortened, this, &EditorPane::captionShortened);

    NameDBEdit->installEventFilter(this);
    MainDBRichEdit->installEventFilter(this);
    MainDBRichEdit->viewport()->installEventFilter(this);
    connect(MainDBRichEdit, &QTextEdit::selectionChanged, this, &EditorPane::MainDBRichEditSelectionChange);

    FindDialog1 = new FindReplaceDialog(false, this);
    ReplaceDialog1 = new FindReplaceDialog(true, this);
    // The dialogs' buttons are edges of their own: an error stops there.
    connect(FindDialog1, &FindReplaceDialog::findRequested, this,
            [this] { ErrorDisplay::guard("find", [this] { FindDialog1Find(); }); });
    connect(ReplaceDialog1, &FindReplaceDialog::findRequested, this,
            [this] { ErrorDisplay::guard("replace: find", [this] { ReplaceDialog1Find(); }); });
    connect(ReplaceDialog1, &FindReplaceDialog::replaceRequested, this,
            [this] { ErrorDisplay::guard("replace", [this] { ReplaceDialog1Replace(); }); });
    FontDialog1 = new FontDialog(this);
}

EditorPane::~EditorPane() = default;

void EditorPane::createControls()
{
    auto *layout = tightLayout(new QVBoxLayout(this), 3);
    NameDBEdit = new DBEdit(this);
    NameDBEdit->setObjectName(QStringLiteral("NameDBEdit"));
    // The table's own limit: a stored caption is never cut by showing it.
    NameDBEdit->setMaxLength(Table::MaxCaptionLength);
    layout->addWidget(NameDBEdit);
    // The editor frame and, right of it, the toolbar: showing the toolbar
    // takes its 50 pixels and a gap of 6 from the frame.
    auto *editorRow = tightLayout(new QHBoxLayout, 6);
    EditingGroupBox = new RoundedGroupBox(this);
    EditingGroupBox->setObjectName(QStringLiteral("EditingGroupBox"));
    auto *editingLayout = tightLayout(new QVBoxLayout(EditingGroupBox), 0);
    MainDBRichEditEffectsPanel = new QWidget(EditingGroupBox);
    MainDBRichEditEffectsPanel->setObjectName(QStringLiteral("MainDBRichEditEffectsPanel"));
    auto *panelLayout = tightLayout(new QVBoxLayout(MainDBRichEditEffectsPanel), 0);
    MainDBRichEdit = new DBRichEdit(MainDBRichEditEffectsPanel);
    MainDBRichEdit->setObjectName(QStringLiteral("MainDBRichEdit"));
    MainDBRichEdit->setLineWrapMode(QTextEdit::WidgetWidth);
    MainDBRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MainDBRichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    panelLayout->addWidget(MainDBRichEdit);
    DocumentPropetiesGroupBox = new DocumentPropertiesPanel(MainDBRichEditEffectsPanel);
    DocumentPropetiesGroupBox->hide();
    panelLayout->addWidget(DocumentPropetiesGroupBox);
    editingLayout->addWidget(MainDBRichEditEffectsPanel, 1);
    // The bookmark strip's row: empty, and so of no height, until shown.
    m_stripRow = new QHBoxLayout;
    m_stripRow->setSpacing(0);
    m_stripRow->setContentsMargins(20, 0, 20, 0);
    editingLayout->addLayout(m_stripRow);
    editorRow->addWidget(EditingGroupBox, 1);
    createToolbar();
    editorRow->addWidget(m_toolbar, 0, Qt::AlignTop);
    layout->addLayout(editorRow, 1);
}

void EditorPane::createToolbar()
{
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("EditorToolbar"));
    m_toolbar->setFixedSize(kToolbarWidth, kToolbarHeight);
    auto *grid = new QGridLayout(m_toolbar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int i = 0; i < int(kToolbarButtons.size()); ++i) {
        auto *button = new QToolButton(m_toolbar);
        button->setObjectName(kToolbarButtons[i].name());
        button->setFixedSize(kToolbarButton, kToolbarButton);
        button->setIconSize(QSize(20, 20));
        button->setAutoRaise(true);
        // The editor keeps the focus and its selection.
        button->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(button, i / 2, i % 2);
        m_toolbarButtons << button;
    }
    // Hidden when the program starts; the toolbar command rolls it in.
    m_toolbar->hide();
}

QToolButton *EditorPane::toolbarButton(CommandId command) const
{
    for (int i = 0; i < int(kToolbarButtons.size()); ++i)
        if (kToolbarButtons[i].command == command)
            return m_toolbarButtons[i];
    return nullptr;
}

void EditorPane::attachCommands(CommandTable &commands)
{
    for (int i = 0; i < int(kToolbarButtons.size()); ++i) {
        const CommandId id = kToolbarButtons[i].command;
        connect(m_toolbarButtons[i], &QToolButton::clicked, this, [&commands, id] { commands.trigger(id); });
    }
    // Edit keys act on whichever of the two controls has the focus; the
    // body-only ones belong to the body editor alone.
    for (int i = 0; i < EditActions::Count; ++i) {
        const auto action = EditAction(i);
        QAction *key = commands.action(editKeyCommand(action));
        key->setShortcutContext(Qt::WidgetShortcut);
        MainDBRichEdit->addAction(key);
        if (!EditActions::worksOnBodyOnly(action))
            NameDBEdit->addAction(key);
    }
    for (CommandId id : {CommandId::FontKey, CommandId::ClearFormatKey, CommandId::ToggleBookmarkStrip,
                         CommandId::NewBookmark, CommandId::DeleteBookmark, CommandId::DeleteAllBookmarks}) {
        QAction *key = commands.action(id);
        key->setShortcutContext(Qt::WidgetShortcut);
        MainDBRichEdit->addAction(key);
    }
}

void EditorPane::localise()
{
    for (int i = 0; i < int(kToolbarButtons.size()); ++i)
        m_toolbarButtons[i]->setToolTip(m_texts.hints.value(QString::fromLatin1(kToolbarButtons[i].hintKey)));
    FindDialog1->setWindowTitle(m_texts.findDialogTitle);
    ReplaceDialog1->setWindowTitle(m_texts.replaceDialogTitle);
    FindDialog1->retranslate();
    ReplaceDialog1->retranslate();
    FontDialog1->retranslate(m_context.folders());
}

void EditorPane::recordShown(qint64 recordKey)
{
    // The strip shows one record's bookmarks: another current record
    // closes it.
    if (m_stripShown && recordKey != m_stripRecordKey)
        HideBookmarkStrip();
    // The user went elsewhere: the next search starts from there.
    m_findFromStart = false;
    m_replaceFromStart = false;
    // The note about a shortened caption belongs to the record it was pasted
    // into; field changes of that record leave it.
    if (m_balloons && m_balloons->isOpen(BalloonService::CaptionSlot) && recordKey != m_captionBalloonRecord) {
        m_captionBalloonTimer->stop();
        m_balloons->close(BalloonService::CaptionSlot);
    }
}

void EditorPane::captionShortened()
{
    if (!m_balloons)
        return;
    const QString text = m_context.language()
                             .text(QStringLiteral("Messages"), QStringLiteral("CaptionShortened"))
                             .arg(NameDBEdit->maxLength());
    // The tip points at the box, a little in from its left end.
    const QPoint tip = NameDBEdit->mapToGlobal(QPoint(qMin(40, NameDBEdit->width() / 2), NameDBEdit->height()));
    m_balloons->open(BalloonService::CaptionSlot, QString(), 255, false, false, kBalloonWidth, tip.x(), tip.y(), text);
    m_captionBalloonRecord = m_table->recordKey();
    m_captionBalloonTimer->start(kCaptionBalloonMs);
}

void EditorPane::leaveBody(bool forward)
{
    // The next control of the window's focus chain that takes Tab.
    QWidget *next = MainDBRichEdit;
    do {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    } while (next && next != MainDBRichEdit
             && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled()
                 || next->window() != window() || next->focusProxy()));
    if (next && next != MainDBRichEdit)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

QString EditorPane::editingStatus() const
{
    return EditingGroupBox->title();
}

QString EditorPane::bookFolder() const
{
    return m_context.currentBook().folder;
}

bool EditorPane::eventFilter(QObject *watched, QEvent *event)
{
    try {
        if ((watched == NameDBEdit || watched == MainDBRichEdit) && event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            auto *target = static_cast<QWidget *>(watched);
            if (watched == MainDBRichEdit && (key->modifiers() & Qt::ControlModifier))
                putRecordIntoEditing();  // before any command the key runs
            if (claimEditKey(target, key)) {
                // Not claimed by the control: the edit key's command runs.
                key->ignore();
                return true;
            }
        }
        if (watched == MainDBRichEdit || watched == MainDBRichEdit->viewport()) {
            switch (event->type()) {
            case QEvent::KeyPress: {
                auto *key = static_cast<QKeyEvent *>(event);
                MainDBRichEditKeyDown(key);
                if (watched == MainDBRichEdit && (key->modifiers() & Qt::ControlModifier)
                    && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
                    leaveBody(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                    return true;
                }
                // An Alt key is a command key or nothing, never text.
                if (watched == MainDBRichEdit && EditKeys::isAltKeyThatMustNotType(key))
                    return true;
                break;
            }
            case QEvent::KeyRelease: MainDBRichEditKeyUp(); break;
            case QEvent::MouseButtonPress: MainDBRichEditMouseDown(); break;
            case QEvent::MouseButtonRelease: MainDBRichEditClick(); break;
            case QEvent::FocusOut: MainDBRichEditExit(); break;
            default: break;
            }
        }
    } catch (const AppError &error) {
        // A key or click must still reach the editor; the record simply
        // stays as it was.
        qCWarning(lcEditor) << "editor key handling:" << error.message();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Edit actions: toolbar and keys

void EditorPane::putRecordIntoEditing()
{
    m_table->edit();
}

bool EditorPane::claimEditKey(QWidget *target, QKeyEvent *event)
{
    const QKeySequence pressed(event->keyCombination());
    for (int i = 0; i < EditActions::Count; ++i) {
        const auto action = EditAction(i);
        if (QKeySequence(EditActions::shortcutKey(action)) != pressed)
            continue;
        return (target == MainDBRichEdit || !EditActions::worksOnBodyOnly(action))
               && EditActions::canRun(action, target);
    }
    return false;
}

void EditorPane::runEditKey(EditAction action)
{
    // The key acts on the focused control: the caption box for the actions a
    // one-line box takes, the body editor otherwise.
    QWidget *target = MainDBRichEdit;
    if (NameDBEdit->hasFocus() && !EditActions::worksOnBodyOnly(action))
        target = NameDBEdit;
    if (!EditActions::canRun(action, target))
        return;
    if (target == MainDBRichEdit && action != EditAction::Copy && action != EditAction::SelectAll)
        m_table->edit();
    EditActions::run(action, target);
    if (target == MainDBRichEdit)
        afterEditAction(action);
}

void EditorPane::runToolbarAction(EditAction action)
{
    m_table->edit();
    EditActions::run(action, MainDBRichEdit);
    afterEditAction(action);
}

void EditorPane::afterEditAction(EditAction action)
{
    if (action == EditAction::Paste || action == EditAction::Cut || action == EditAction::Delete)
        ShowCaretPosition();
    else if (action == EditAction::Undo && !EditorHasSelection)
        ShowCaretPosition();
}

void EditorPane::ClearFormatSpeedButtonClick()
{
    m_table->edit();
    ClearFormat();
}

void EditorPane::ClearFormat()
{
    try {
        m_table->edit();
    } catch (const AppError &error) {
        // Formatting goes on even when the record cannot enter editing.
        qCWarning(lcEditor) << "clear format without editing:" << error.message();
    }
    EditorText::clearFormat(MainDBRichEdit);
}

void EditorPane::FontSpeedButtonClick()
{
    fontCommand(true);
}

void EditorPane::FontKeyPress()
{
    // Ctrl held has put the record into editing before the dialog opens.
    putRecordIntoEditing();
    fontCommand(false);
}

void EditorPane::prepareFontDialog()
{
    FontDialog1->setOptions(FontDialog::Options(FontDialog::ShowEffects) | FontDialog::ExistingFontsOnly);
    FontDialog1->setAttributes(MainDBRichEdit->selectionAttributes());
}

void EditorPane::fontCommand(bool editAfterDialog)
{
    // The dialog shows the text's own font, never the one it showed last,
    // and only what the user changed in it is applied: a size changed over
    // a selection of several colours and fonts keeps each run's colour and
    // font.
    prepareFontDialog();
    if (FontDialog1->exec() != QDialog::Accepted)
        return;
    const CharAttributeFields changed = FontDialog1->changedFields();
    if (!changed)
        return;
    if (editAfterDialog)
        m_table->edit();
    MainDBRichEdit->setSelectionFont(FontDialog1->attributes(), changed);
}

// ---- Editing status line

void EditorPane::setEditingStatus(const QString &text)
{
    EditingGroupBox->setCaption(text);
}

void EditorPane::ShowCaretPosition()
{
    setEditingStatus(EditorText::caretPosition(MainDBRichEdit));
}

void EditorPane::MainDBRichEditSelectionChange()
{
    const int length = MainDBRichEdit->selectionLength();
    if (length >= 1) {
        const QString prefix = m_context.language().text(QStringLiteral("Captions"), QStringLiteral("Selection"));
        setEditingStatus(EditorText::selectionLength(prefix, length));
        EditorHasSelection = true;
    } else {
        EditorHasSelection = false;
    }
}

void EditorPane::MainDBRichEditKeyUp()
{
    if (!EditorHasSelection)
        ShowCaretPosition();
}

void EditorPane::MainDBRichEditClick()
{
    if (!EditorHasSelection)
        ShowCaretPosition();
}

void EditorPane::MainDBRichEditMouseDown()
{
    m_findFromStart = false;
    m_replaceFromStart = false;
    // After a click the selection need not be a match any more.
    ReplaceSearchFirst = true;
}

void EditorPane::MainDBRichEditExit()
{
    setEditingStatus(QString());
}

void EditorPane::MainDBRichEditKeyDown(QKeyEvent *event)
{
    // Any key with Ctrl puts the record into editing. The editor's command
    // keys (font, clear format, bookmarks, the record keys) are actions of
    // the command table, so they never reach the editor as typed text.
    if (event->modifiers() & Qt::ControlModifier)
        putRecordIntoEditing();
}

// ---- Layouts

void EditorPane::playToolbarRoll()
{
    // The toolbar rolls into the editor's row: the row's old look (without
    // the toolbar) gives way from the top to the new one.
    QWidget *row = m_toolbar->parentWidget();
    if (!row || !row->isVisible()) {
        m_toolbar->show();
        return;
    }
    Transition::play(row, Transition::Kind::Roll, 1500, [this] { m_toolbar->show(); });
}

void EditorPane::EditorInstrumentsButtonClick()
{
    // The toolbar sits in the editor's row, so showing it narrows the editor
    // frame, its panel and the bookmark strip by 56 pixels, and hiding it
    // gives them back.
    if (m_toolbar->isVisible())
        m_toolbar->hide();
    else
        playToolbarRoll();
}

bool EditorPane::propertiesShown() const
{
    return DocumentPropetiesGroupBox->isVisibleTo(MainDBRichEditEffectsPanel);
}

void EditorPane::showProperties(bool show)
{
    if (!show) {
        DocumentPropetiesGroupBox->hide();
        MainDBRichEdit->show();
        DocumentPropetiesGroupBox->clearValues();
        return;
    }
    Transition::play(MainDBRichEditEffectsPanel, Transition::Kind::Roll, 600, [this] {
        MainDBRichEdit->hide();
        DocumentPropetiesGroupBox->show();
    });
    setEditingStatus(QString());
}

void EditorPane::appendLastLine(const QString &text)
{
    QTextCursor cursor(MainDBRichEdit->document());
    cursor.movePosition(QTextCursor::End);
    if (!MainDBRichEdit->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
    MainDBRichEdit->setTextCursor(cursor);
    MainDBRichEdit->document()->setModified(true);
}

// ---- Find and replace

void EditorPane::placeDialog(QDialog *dialog)
{
    // Beside the main window when the screen has room there; otherwise over
    // the lower right of the body editor, where it hides neither the caption
    // box nor the record list.
    dialog->adjustSize();
    const QSize size = dialog->frameGeometry().size().expandedTo(dialog->sizeHint());
    const QRect outer = window()->frameGeometry();
    const QScreen *screen = window()->screen();
    const QRect room = screen ? screen->availableGeometry() : outer;
    const QPoint editorTop = EditingGroupBox->mapToGlobal(QPoint(0, 0));
    QPoint at(outer.right() + 8, editorTop.y());
    if (at.x() + size.width() > room.right() + 1) {
        const QPoint editorEnd = EditingGroupBox->mapToGlobal(QPoint(EditingGroupBox->width(), EditingGroupBox->height()));
        at = QPoint(editorEnd.x() - size.width() - 8, editorEnd.y() - size.height() - 8);
        at.setX(std::max(at.x(), editorTop.x()));
        at.setY(std::max(at.y(), editorTop.y()));
    }
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    dialog->move(at);
}

void EditorPane::FindButtonClick()
{
    FindDialog1->setFindText(MainDBRichEdit->selectedText());
    placeDialog(FindDialog1);
    FindDialog1->showWithFocus();
}

void EditorPane::FindNextKeyPress()
{
    if (FindDialog1->isVisible() && !FindDialog1->findText().isEmpty())
        FindDialog1Find();
    else
        FindButtonClick();
}

void EditorPane::ReplaceButtonClick()
{
    ReplaceDialog1->setFindText(MainDBRichEdit->selectedText());
    placeDialog(ReplaceDialog1);
    ReplaceDialog1->showWithFocus();
}

void EditorPane::FindDialog1Find()
{
    const SearchOptions options = FindDialog1->options();
    if (options.text.isEmpty())
        return;
    if (!findNextOrSayNotFound(FindDialog1, options, FindTopLine, m_findFromStart))
        return;
    // Line and column of the match's start.
    const int start = MainDBRichEdit->selectionStart();
    const int line = MainDBRichEdit->lineFromIndex(start);
    setEditingStatus(QString::number(line + 1) + u':'
                     + QString::number(start - MainDBRichEdit->lineStartIndex(line) + 1));
}

bool EditorPane::findNextOrSayNotFound(FindReplaceDialog *dialog, const SearchOptions &options, int &topLine,
                                       bool &fromStart)
{
    // After "not found" the next search starts again at the book's start.
    if (fromStart && m_table->rowCount() > 0) {
        m_table->first();
        MainDBRichEdit->setSelection(0, 0);
    }
    fromStart = false;
    RecordSearch search(m_table, MainDBRichEdit);
    if (search.findNextOrStay(options, topLine))
        return true;
    // The book stays at the last match (or replacement), and the user hears
    // why nothing moved.
    fromStart = true;
    SkinMessageBox::show(dialog->isVisible() ? static_cast<QWidget *>(dialog) : window(), SkinMessageBox::Information,
                         ReplaceAllRun::report(m_texts.findReplaceText, m_texts.replaceCountText,
                                               m_texts.findReplaceNotFound, options.text, 0),
                         SkinMessageBox::Yes);
    // After a last replacement nothing is selected: the status line shows
    // the caret, not the length of a selection that is gone.
    if (!EditorHasSelection)
        ShowCaretPosition();
    return false;
}

void EditorPane::ReplaceDialog1Find()
{
    const SearchOptions options = ReplaceDialog1->options();
    if (options.text.isEmpty())
        return;
    // No match up to the end of the book: the next Replace searches again,
    // from the book's start.
    ReplaceSearchFirst = !findNextOrSayNotFound(ReplaceDialog1, options, ReplaceTopLine, m_replaceFromStart);
}

void EditorPane::ReplaceDialog1Replace()
{
    m_table->edit();
    if (ReplaceDialog1->replaceMark()) {
        if (ReplaceSearchFirst) {
            ReplaceSearchFirst = false;
            ReplaceDialog1Find();
            return;
        }
        if (MainDBRichEdit->selectionLength() > 0)
            EditorText::replaceSelection(MainDBRichEdit, ReplaceDialog1->replaceText());
        ReplaceDialog1Find();
    }
    if (ReplaceDialog1->replaceAllMark()) {
        TReplaceAllForm form(m_context.folders(), m_table, MainDBRichEdit, ReplaceDialog1,
                             {m_texts.findReplaceText, m_texts.replaceCountText, m_texts.findReplaceNotFound}, this);
        form.exec();
    }
}

// ---- Bookmarks

void EditorPane::ShowBookmarkButtonClick()
{
    if (m_table->count() < 1)
        return;
    if (m_stripShown)
        HideBookmarkStrip();
    else
        ShowBookmarkStrip();
}

void EditorPane::ShowBookmarkStrip()
{
    const qint64 key = m_table->recordKey();
    const std::optional<QList<int>> marks = BookmarkFile(bookFolder()).positions(key);
    if (!marks) {
        SkinMessageBox::show(this, SkinMessageBox::Warning,
                             m_context.language().text(QStringLiteral("Messages"), QStringLiteral("NoBookmarks")),
                             SkinMessageBox::Yes);
        return;
    }
    m_stripShown = true;
    m_stripRecordKey = key;
    BookmarkStrip = new BookmarkTabStrip(EditingGroupBox);
    BookmarkStrip->setObjectName(QStringLiteral("BookmarkStrip"));
    BookmarkStrip->setTabCount(int(marks->size()));
    connect(BookmarkStrip, &BookmarkTabStrip::tabPressed, this,
            [this](int tab) { ErrorDisplay::guard("bookmark jump", [this, tab] { BookmarkMouseDown(tab); }); });
    connect(BookmarkStrip, &BookmarkTabStrip::tabHovered, this, [this](int tab) {
        ErrorDisplay::guard("bookmark preview", [this, tab] { BookmarkPageControlMouseMove(tab); });
    });
    m_stripRow->addWidget(BookmarkStrip);
    m_balloonTab = m_balloonFirstTab = -1;
}

void EditorPane::HideBookmarkStrip()
{
    if (m_balloons)
        m_balloons->close(BalloonService::BookmarkSlot);
    m_stripShown = false;
    if (BookmarkStrip) {
        m_stripRow->removeWidget(BookmarkStrip);
        delete BookmarkStrip;
        BookmarkStrip = nullptr;
    }
}

void EditorPane::NewBookmarkButtonClick()
{
    if (m_table->count() < 1)
        return;
    // A record not stored yet has no key to file its bookmarks under; it is
    // saved first, or every new record would share one list.
    if (m_table->recordKey() == 0) {
        m_table->post();
        m_table->edit();
    }
    const int line = MainDBRichEdit->caretLine();
    BookmarkFile(bookFolder()).add(m_table->recordKey(), MainDBRichEdit->lineStartIndex(line));
    if (m_stripShown)
        HideBookmarkStrip();
    ShowBookmarkStrip();
}

void EditorPane::DeleteBookmarkButtonClick()
{
    if (m_table->count() < 1)
        return;
    if (!m_stripShown)
        ShowBookmarkStrip();
    if (!m_stripShown)
        return;
    const int tab = BookmarkStrip->selectedTab();
    if (tab < 0) {
        SkinMessageBox::show(this, SkinMessageBox::Warning,
                             m_context.language().text(QStringLiteral("Messages"), QStringLiteral("NoOneBookmarkChoose")),
                             SkinMessageBox::Yes);
        return;
    }
    const int left = BookmarkFile(bookFolder()).removeAt(m_table->recordKey(), tab);
    HideBookmarkStrip();
    if (left > 0)
        ShowBookmarkStrip();
}

void EditorPane::DeleteAllBookmarksButtonClick()
{
    if (m_table->count() < 1)
        return;
    const auto message = [this](const char *key) {
        return m_context.language().text(QStringLiteral("Messages"), QString::fromLatin1(key));
    };
    BookmarkFile file(bookFolder());
    const qint64 key = m_table->recordKey();
    if (!file.positions(key)) {
        SkinMessageBox::show(this, SkinMessageBox::Warning, message("NoBookmarks"), SkinMessageBox::Yes);
        return;
    }
    // Nothing can bring the bookmarks back, so the user says yes first; a
    // Return pressed out of habit keeps them.
    if (SkinMessageBox::show(this, SkinMessageBox::Confirmation, message("BeforeDeleteAllBookmarks"),
                             SkinMessageBox::Yes | SkinMessageBox::No, SkinMessageBox::No)
        != SkinMessageBox::ResultYes)
        return;
    file.removeAll(key);
    HideBookmarkStrip();
    SkinMessageBox::show(this, SkinMessageBox::Warning, message("SuccessDeleteAllBookmark"), SkinMessageBox::Yes);
}

void EditorPane::BookmarkMouseDown(int tab)
{
    // In help mode the strip is shown, not used.
    if (m_context.flags().helpMode) {
        Messages::helpModeNotice(this, m_context.folders());
        return;
    }
    int position = BookmarkFile(bookFolder()).position(m_table->recordKey(), tab);
    const int length = int(MainDBRichEdit->text().size());
    // A missing position lands on the first line; one past a shortened
    // body on the start of its last line.
    const int line = position < 0 ? 0 : MainDBRichEdit->lineFromIndex(position);
    if (position < 0 || position > length)
        position = qMax(0, MainDBRichEdit->lineStartIndex(line));
    MainDBRichEdit->setFocus();
    EditorText::scrollLineToTop(MainDBRichEdit, line);
    MainDBRichEdit->setSelection(position, 0);
    EditorText::scrollLineToTop(MainDBRichEdit, line);
    ShowCaretPosition();
}

void EditorPane::BookmarkPageControlMouseMove(int tab)
{
    if (tab < 0 || !BookmarkStrip) {
        // The pointer left the tabs: the balloon goes, and the next tab
        // shows one again.
        m_balloons->close(BalloonService::BookmarkSlot);
        m_balloonTab = m_balloonFirstTab = -1;
        return;
    }
    const int first = BookmarkStrip->firstVisibleTab();
    if (tab == m_balloonTab && first == m_balloonFirstTab)
        return;
    m_balloons->close(BalloonService::BookmarkSlot);
    const LanguageFile language = m_context.language();
    const QString title = language.text(QStringLiteral("Messages"), QStringLiteral("Bookmark")) + u' '
                          + QString::number(tab + 1);
    const int position = BookmarkFile(bookFolder()).position(m_table->recordKey(), tab);
    const int line = position < 0 ? 0 : MainDBRichEdit->lineFromIndex(position);
    QString text = MainDBRichEdit->lineText(line);
    if (line < MainDBRichEdit->lineCount() - 1)
        text += u'\n' + MainDBRichEdit->lineText(line + 1);
    const QRect r = BookmarkStrip->tabRect(tab);
    const QPoint tip = BookmarkStrip->mapToGlobal(QPoint(r.center().x(), r.bottom()));
    m_balloons->open(BalloonService::BookmarkSlot, title, 255, true, false, kBalloonWidth, tip.x(), tip.y(), text);
    m_balloonTab = tab;
    m_balloonFirstTab = first;
}
