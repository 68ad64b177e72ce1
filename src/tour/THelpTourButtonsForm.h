#pragma once

#include <QPixmap>
#include <QWidget>

class QToolButton;
struct AppFolders;

// The tour's small control window: a Stop and a Start picture button on the
// tour's background, borderless, above the main window.
class THelpTourButtonsForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 131;
    static constexpr int Height = 63;

    THelpTourButtonsForm(const AppFolders &folders, QWidget *mainWindow);

    // 10 pixels above the main window, its right edge at the main window's
    // left + 757; kept on the screen.
    void placeAbove(const QWidget *mainWindow);
    void setButtonsEnabled(bool enabled);
    QToolButton *startButton() const { return StartButton; }
    QToolButton *stopButton() const { return StopButton; }

Q_SIGNALS:
    void startClicked();
    void stopClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *pictureButton(const QString &picture, const char *name, int x);

    QPixmap m_background;
    QToolButton *StopButton = nullptr;
    QToolButton *StartButton = nullptr;
};
