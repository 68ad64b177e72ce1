/*
 * Shows the first-run welcome window and, once it closes, a balloon at the main window's help
 * button. showWelcome creates the form, which deletes itself on close, and plays a roll
 * transition. The constructor loads the language's RTF welcome document into a read-only box
 * coloured like tooltips. closeEvent runs pointAtHelpButton once, which uses the context's
 * BalloonService and the help file's HelpButton texts.
 */
#include "help/TFirstRunForm.h"

#include "context/AppContext.h"
#include "help/HelpFile.h"
#include "platform/NativePath.h"
#include "platform/effects/Transition.h"
#include "platform/rtf/RtfReader.h"
#include "platform/widgets/BalloonService.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

// Declares the category defined with the help library, so these warnings share the "quillery.help"
// name.
Q_DECLARE_LOGGING_CATEGORY(lcHelp)

TFirstRunForm::TFirstRunForm(AppContext &context, QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_context(context), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("FirstRunForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quillery "));
    setFixedSize(ClientWidth, ClientHeight);

    FirstRunRichEdit = new QTextEdit(this);
    FirstRunRichEdit->setObjectName(QStringLiteral("FirstRunRichEdit"));
    FirstRunRichEdit->setReadOnly(true);
    FirstRunRichEdit->setGeometry(0, 0, ClientWidth, TextHeight);
    FirstRunRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FirstRunRichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette tip = FirstRunRichEdit->palette();
    // The text box takes the tooltip colours of its current palette.
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    FirstRunRichEdit->setPalette(tip);

    CloseButton = new QPushButton(context.text(QStringLiteral("Captions"), QStringLiteral("CloseButtons")), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // Right-aligned in the strip under the text, with a 10-pixel margin: x = 558 - 90 - 10 = 458,
    // and y = 377 + (423 - 377 - 25) / 2 = 387.
    CloseButton->setGeometry(ClientWidth - 90 - 10, TextHeight + (ClientHeight - TextHeight - 25) / 2, 90, 25);
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);

    // A missing or unreadable document leaves the box empty; the window
    // still greets and points at the help button.
    QFile file(nativePath(HelpFile::welcomeDocumentPath(context.folders())));
    if (file.open(QIODevice::ReadOnly)) {
        if (!RtfReader::read(file.readAll(), FirstRunRichEdit->document()))
            qCWarning(lcHelp) << "the welcome document could not be read:" << file.fileName();
    } else {
        qCWarning(lcHelp) << "no welcome document:" << file.fileName() << file.errorString();
    }
    // Puts the cursor, and with it the view, at the start of the loaded text.
    FirstRunRichEdit->moveCursor(QTextCursor::Start);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

TFirstRunForm *TFirstRunForm::showWelcome(AppContext &context, QWidget *mainWindow)
{
    auto *form = new TFirstRunForm(context, mainWindow);
    // Modal for the user, without a nested event loop: the main window's
    // first activation returns at once.
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    Transition::play(form, Transition::Kind::Roll, 1500, [] {});
    return form;
}

void TFirstRunForm::closeEvent(QCloseEvent *event)
{
    // The window always closes; the balloon is given once.
    event->accept();
    // A close can arrive more than once; the flag stops a second balloon from opening.
    if (m_closed)
        return;
    m_closed = true;
    pointAtHelpButton();
}

void TFirstRunForm::pointAtHelpButton()
{
    // Without a main window, or later without a balloon service, closing shows nothing.
    if (!m_mainWindow)
        return;
    m_mainWindow->activateWindow();
    BalloonService *balloons = m_context.balloons();
    if (!balloons)
        return;
    const HelpFile help(m_context.folders());
    // Without a child named "HelpButton", the tip falls back to the point 10, 75 inside the main
    // window. Otherwise it sits at the button's horizontal centre, 4 pixels above its bottom edge.
    QPoint tip = m_mainWindow->mapToGlobal(QPoint(10, 75));
    if (const QWidget *button = m_mainWindow->findChild<QWidget *>(QStringLiteral("HelpButton")))
        tip = button->mapToGlobal(QPoint(button->width() / 2, button->height() - 4));
    // Whatever occupies the end-of-help slot is closed before the new balloon opens there.
    balloons->close(BalloonService::EndOfHelpSlot);
    balloons->open(BalloonService::EndOfHelpSlot, help.text(QStringLiteral("HelpButtonCaption")), 255, true, false, 250,
                   tip.x(), tip.y(), help.text(QStringLiteral("HelpButtonText")));
    // The balloon closes by itself after 15000 ms.
    balloons->closeLater(BalloonService::EndOfHelpSlot, HelpBalloonMs);
}
