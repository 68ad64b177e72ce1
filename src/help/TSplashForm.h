#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class AppContext;

// The program's logo over the main window while it first shows. It goes
// after 3.5 seconds, or at once on a click or a key; the main window works
// meanwhile, so an error the start-up has to show is never held up.
class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 319;
    static constexpr int Height = 212;
    static constexpr int ShowMs = 3500;

    TSplashForm(const QString &programFolder, QWidget *mainWindow);
    ~TSplashForm() override;

    // Shows the splash once per run when "Splash"/"Show" (default on) says
    // so; the run's flag remembers that it was shown.
    static TSplashForm *showOnce(AppContext &context, QWidget *mainWindow);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPixmap m_logo;
    QTimer Timer1;
};
