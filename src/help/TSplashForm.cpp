#include "help/TSplashForm.h"

#include "context/AppContext.h"
#include "platform/NativePath.h"
#include "platform/effects/Transition.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

TSplashForm::TSplashForm(const QString &programFolder, QWidget *mainWindow)
    : QWidget(mainWindow)
{
    // A picture over the middle of the main window rather than a window of
    // its own: it never takes the keyboard or the activation from the main
    // window, and keys reach it through the application's filter.
    setObjectName(QStringLiteral("SplashForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Width, Height);
    m_logo = QPixmap(nativePath(programFolder + QStringLiteral("\\Images\\Logo.jpg")));
    if (mainWindow)
        move((mainWindow->width() - Width) / 2, (mainWindow->height() - Height) / 2);
    raise();
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &QWidget::close);
    Timer1.start(ShowMs);
    qApp->installEventFilter(this);
}

TSplashForm::~TSplashForm()
{
    qApp->removeEventFilter(this);
}

TSplashForm *TSplashForm::showOnce(AppContext &context, QWidget *mainWindow)
{
    if (context.flags().splashShown)
        return nullptr;
    context.flags().splashShown = true;
    if (!context.settings().readBool(QStringLiteral("Splash"), QStringLiteral("Show"), true))
        return nullptr;
    auto *splash = new TSplashForm(context.folders().program, mainWindow);
    splash->show();
    // The logo appears through the program's mask.
    Transition::play(splash, Transition::Kind::Mask, 1000, [] {},
                     context.folders().program + QStringLiteral("\\Images\\Effects\\B.bmp"));
    return splash;
}

void TSplashForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_logo.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawPixmap(rect(), m_logo);
}

void TSplashForm::mousePressEvent(QMouseEvent *)
{
    close();
}

bool TSplashForm::eventFilter(QObject *, QEvent *event)
{
    // Any key closes it; the key itself goes on to where it was typed.
    if (event->type() == QEvent::KeyPress)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return false;
}
