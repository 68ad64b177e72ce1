// The main window's lifecycle: first show, first activation, closing.

#include "app/window/TMainForm.h"

#include "app/book/BookController.h"
#include "book/BookLog.h"
#include "app/editor/EditorPane.h"
#include "context/AppContext.h"
#include "platform/skin/ErrorDisplay.h"
#include "help/ErrorOffer.h"
#include "help/TFirstRunForm.h"
#include "help/TSplashForm.h"
#include "tour/HelpMode.h"
#include "platform/AppError.h"
#include "book/DBEdit.h"
#include "book/DBRichEdit.h"
#include "book/Table.h"
#include "settings/Profile.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    // A skin or the options may give the window another font.
    if (event->type() == QEvent::FontChange && RecCountStatusPanel)
        sizeStatusPanels();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery() || !FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TMainForm::FormShow()
{
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    TSplashForm::showOnce(m_context, this);
}

void TMainForm::FormActivate()
{
    if (m_firstActivationDone)
        return;
    m_firstActivationDone = true;
    m_editor->bodyEditor()->setFocus();
    // The user's first run: the welcome window, once the activation that
    // asked for it has finished.
    if (m_context.flags().firstStart && m_context.flags().welcomeOnFirstRun)
        QTimer::singleShot(0, this, [this] { TFirstRunForm::showWelcome(m_context, this); });
}

bool TMainForm::FormCloseQuery()
{
    // Help mode asks before closing; outside it the window always closes.
    return m_helpMode->confirmMainWindowClose();
}

bool TMainForm::FormClose()
{
    Profile settings = m_context.settings();
    // The placeholder book holds nothing of the user's: nothing to save.
    bool editing = m_bookEditable;
    try {
        if (editing)
            m_book->table()->edit();
    } catch (const AppError &error) {
        qCInfo(lcBook) << "closing without an open book:" << error.message();
        editing = false;
    }
    if (editing) {
        // Something of the user's waits to be saved: typed text, or a record
        // started and not yet stored.
        const bool pending = m_book->table()->isModified() || m_book->table()->state() == Table::State::Insert
                             || m_editor->bodyEditor()->isModified() || m_editor->captionBox()->isModified();
        try {
            m_book->table()->post();
        } catch (const AppError &error) {
            // Closing now would throw the user's text away: say why and keep
            // the window open, so the record can be mended or cancelled. With
            // nothing pending there is nothing to lose, and the window closes.
            if (pending) {
                ErrorDisplay::show(error);
                return false;
            }
            qCInfo(lcBook) << "nothing pending; closing although the save failed:" << error.message();
        }
    }
    if (!m_book->CloseBook())
        offerErrorReport(this, m_context.folders(), 2);
    if (settings.readBool(QStringLiteral("Positions"), QStringLiteral("SavePositions"), false)) {
        settings.writeInteger(QStringLiteral("Positions"), QStringLiteral("Height"), height());
        settings.writeInteger(QStringLiteral("Positions"), QStringLiteral("Width"), width());
        settings.writeInteger(QStringLiteral("Positions"), QStringLiteral("Left"), x());
        settings.writeInteger(QStringLiteral("Positions"), QStringLiteral("Top"), y());
    }
    settings.flush();
    return true;
}
