// The main window in help mode: the help button, and what the guided tour
// does to the window besides running commands.

#include "app/window/TMainForm.h"

#include "app/AppLog.h"
#include "app/editor/EditorPane.h"
#include "book/DBEdit.h"
#include "book/DBRichEdit.h"
#include "platform/NativePath.h"
#include "platform/effects/PictureHoverTracker.h"
#include "platform/rtf/RtfReader.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/RoundedGroupBox.h"
#include "context/AppContext.h"
#include "tour/HelpMode.h"

#include <QFile>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

void TMainForm::HelpButtonClick()
{
    // The help mode object decides what a press does; the window adds nothing of its own.
    m_helpMode->HelpButtonClick();
}

void TMainForm::showTypedCaption(const QString &text)
{
    // The caption box gets focus before the text is typed into it, so the caret is shown in that
    // box.
    m_editor->captionBox()->setFocus();
    m_editor->captionBox()->typeText(text);
}

void TMainForm::showTypedBody(const QString &text)
{
    DBRichEdit *body = m_editor->bodyEditor();
    body->setFocus();
    // The text replaces the body in the format it has, as typing over a
    // selection of all of it would.
    QTextCursor cursor(body->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    // insertText leaves the cursor after the inserted text, so handing it back puts the caret at
    // the end of the new body.
    body->setTextCursor(cursor);
}

void TMainForm::loadBodyFromFile(const QString &path)
{
    // The path is converted with nativePath before QFile opens it; a file that cannot be opened is
    // only logged, and the body keeps its text.
    QFile file(nativePath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcApp) << "the document for the record cannot be read:" << file.fileName() << file.errorString();
        return;
    }
    QTextDocument document;
    // The file is parsed into a scratch document first, so a file that is not RTF leaves the
    // body's current text untouched.
    if (!RtfReader::read(file.readAll(), &document)) {
        qCWarning(lcApp) << "the document for the record is no RTF:" << file.fileName();
        return;
    }
    DBRichEdit *body = m_editor->bodyEditor();
    QTextCursor cursor(body->document());
    cursor.select(QTextCursor::Document);
    // Inserting the fragment over a whole-document selection replaces the body, formatting
    // included, in one edit.
    cursor.insertFragment(QTextDocumentFragment(&document));
    // The caret goes back to the start of the loaded document.
    cursor.movePosition(QTextCursor::Start);
    body->setTextCursor(cursor);
}

void TMainForm::addBookmarkAtCaretLine()
{
    // Runs the same command as the bookmark button, wrapped in ErrorDisplay::guard under a label
    // that names the tour step.
    ErrorDisplay::guard("tour: bookmark", [this] { m_editor->NewBookmarkButtonClick(); });
}

void TMainForm::reloadButtonPictures()
{
    // The hover tracker loads its normal pictures again.
    m_hover->loadNormalPictures();
}

void TMainForm::setHelpButtonEnabled(bool enabled)
{
    // The command action and the picture button are switched together; when no picture button
    // exists, only the action changes.
    m_context.commands().action(CommandId::Help)->setEnabled(enabled);
    if (PictureButton *b = button(CommandId::Help))
        b->setEnabled(enabled);
}

void TMainForm::repaintFrames()
{
    // update() only queues a repaint of each of the eight frames, the editor's own frame among
    // them.
    for (QWidget *box : {static_cast<QWidget *>(MainGroupBox), static_cast<QWidget *>(CaptionGroupBox),
                         static_cast<QWidget *>(EditorGroupBox), static_cast<QWidget *>(m_editor->editorFrame()),
                         static_cast<QWidget *>(DBNavGroupBox), static_cast<QWidget *>(LeftSideGroupBox),
                         static_cast<QWidget *>(MiddleGroupBox), static_cast<QWidget *>(AdditionalGroupBox)})
        box->update();
    // The body editor's vertical scroll bar is queued for a repaint as well.
    m_editor->bodyEditor()->verticalScrollBar()->update();
}
