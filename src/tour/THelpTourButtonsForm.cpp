/*
 * A frameless tool window that stays on top and holds two picture buttons, Stop on the left and
 * Start on the right, whose clicks it passes on as stopClicked and startClicked. The background
 * image is drawn over the tooltip-coloured fill; if it fails to load, only the fill shows.
 * placeAbove places the window over the main window's top edge, kept on screen, and the form
 * filters the buttons' mouse events to give them a pressed look.
 */
#include "tour/THelpTourButtonsForm.h"

#include "platform/NativePath.h"
#include "settings/AppFolders.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace {

constexpr int kButtonSize = 48;
constexpr int kPressShift = 3;

} // namespace

THelpTourButtonsForm::THelpTourButtonsForm(const AppFolders &folders, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("HelpTourButtonsForm"));
    // Closing deletes the form, so a QPointer holding it, as the tour's does, becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Width, Height);
    QPalette tip = palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    setPalette(tip);
    setAutoFillBackground(true);
    m_background = QPixmap(nativePath(folders.program + QStringLiteral("\\Images\\Background.jpg")));
    const QString icons = folders.iconsFolder() + QStringLiteral("48x48\\");
    // The margin centres the buttons vertically; the same margin plus 4 pixels insets each button
    // from its side edge.
    const int margin = (Height - kButtonSize) / 2;
    StopButton = pictureButton(icons + QStringLiteral("Stop.png"), "StopButton", margin + 4);
    StartButton = pictureButton(icons + QStringLiteral("Start.png"), "StartButton", Width - margin - 4 - kButtonSize);
    connect(StopButton, &QToolButton::clicked, this, &THelpTourButtonsForm::stopClicked);
    connect(StartButton, &QToolButton::clicked, this, &THelpTourButtonsForm::startClicked);
}

QToolButton *THelpTourButtonsForm::pictureButton(const QString &picture, const char *name, int x)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIcon(QIcon(QPixmap(nativePath(picture))));
    button->setIconSize(QSize(kButtonSize - 4, kButtonSize - 4));
    button->setGeometry(x, (Height - kButtonSize) / 2, kButtonSize, kButtonSize);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->installEventFilter(this);
    return button;
}

void THelpTourButtonsForm::placeAbove(const QWidget *mainWindow)
{
    if (!mainWindow)
        return;
    const QRect frame = mainWindow->frameGeometry();
    // The right edge lines up 757 pixels right of the frame's left edge, help mode's window width,
    // and the bottom edge sits 10 pixels above the frame.
    QPoint place(frame.left() + 757 - Width, frame.top() - 10 - Height);
    if (const QScreen *screen = mainWindow->screen()) {
        // A window at the top of the screen leaves no room above it: the
        // control window then sits over the window's top edge.
        const QRect room = screen->availableGeometry();
        // Clamping to the available area keeps the whole control window on screen.
        place.setX(qBound(room.left(), place.x(), room.right() - Width));
        place.setY(qBound(room.top(), place.y(), room.bottom() - Height));
    }
    move(place);
}

void THelpTourButtonsForm::setButtonsEnabled(bool enabled)
{
    StartButton->setEnabled(enabled);
    StopButton->setEnabled(enabled);
}

void THelpTourButtonsForm::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_background.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_background);
}

bool THelpTourButtonsForm::eventFilter(QObject *watched, QEvent *event)
{
    // The pressed button steps 3 pixels right and down, as a key would.
    auto *button = qobject_cast<QToolButton *>(watched);
    // A disabled button is left where it is.
    if (button && button->isEnabled()) {
        if (event->type() == QEvent::MouseButtonPress)
            button->move(button->pos() + QPoint(kPressShift, kPressShift));
        else if (event->type() == QEvent::MouseButtonRelease)
            button->move(button->pos() - QPoint(kPressShift, kPressShift));
    }
    // The base result lets the button still handle the press and emit clicked.
    return QWidget::eventFilter(watched, event);
}
