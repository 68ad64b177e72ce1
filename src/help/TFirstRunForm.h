#pragma once

#include <QDialog>

class AppContext;
class QPushButton;
class QTextEdit;

// The welcome window of the user's first run: the welcome document of the
// language in use, read-only, and a Close button. When it closes, a balloon
// points at the help button for a while.
class TFirstRunForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 558;
    static constexpr int ClientHeight = 423;
    static constexpr int TextHeight = 377;
    static constexpr int HelpBalloonMs = 15000;

    TFirstRunForm(AppContext &context, QWidget *mainWindow);

    // Creates the window over the main window and shows it modally; it goes
    // when closed.
    static TFirstRunForm *showWelcome(AppContext &context, QWidget *mainWindow);

    QTextEdit *document() const { return FirstRunRichEdit; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void pointAtHelpButton();

    AppContext &m_context;
    QWidget *m_mainWindow;
    QTextEdit *FirstRunRichEdit = nullptr;
    QPushButton *CloseButton = nullptr;
    bool m_closed = false;
};
