/*
 * Builds a fixed-size About dialog on a grid: the program name, a picture from the program folder,
 * a link that opens the user guide, two notice lines and a Close button. The title and the button
 * caption come from context.text under "Captions". A single-shot timer started in the constructor
 * later replaces the link label's text with the second credit.
 */
#include "help/TAboutForm.h"

#include "context/AppContext.h"
#include "help/UserGuide.h"
#include "platform/NativePath.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

const QString kProgramName = QStringLiteral("Quillery");

} // namespace

QString TAboutForm::secondCredit()
{
    return QStringLiteral("Thank you for keeping your notes with Quillery.");
}

TAboutForm::TAboutForm(AppContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(context.text(QStringLiteral("Captions"), QStringLiteral("About")));
    ProgNameLabel = new QLabel(kProgramName + u' ', this);
    ProgNameLabel->setObjectName(QStringLiteral("ProgNameLabel"));
    ProgNameLabel->setAlignment(Qt::AlignCenter);
    QFont big = ProgNameLabel->font();
    // 1.6 times the label's own point size, so a 9-point font becomes 14.4 points.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    ProgNameLabel->setFont(big);
    AboutImage = new QLabel(this);
    AboutImage->setObjectName(QStringLiteral("AboutImage"));
    AboutImage->setFixedSize(128, 128);
    AboutImage->setScaledContents(true);
    // A missing picture file gives a null pixmap and leaves the 128 by 128 box blank.
    AboutImage->setPixmap(QPixmap(nativePath(context.folders().program + QStringLiteral("\\Images\\About.png"))));
    SiteLinkLabel = new QLabel(this);
    SiteLinkLabel->setObjectName(QStringLiteral("SiteLinkLabel"));
    SiteLinkLabel->setText(QStringLiteral("<a href=\"guide\">%1</a>").arg(kProgramName));
    SiteLinkLabel->setCursor(Qt::PointingHandCursor);
    const QString program = context.folders().program;
    // Any activation of the link opens the guide; the href value "guide" is not looked at.
    connect(SiteLinkLabel, &QLabel::linkActivated, this, [program] { UserGuide::open(program); });
    auto *notice1 = new QLabel(QStringLiteral("Notes kept as a library of books."), this);
    auto *notice2 = new QLabel(QStringLiteral("Written with C++ and Qt; your notes stay on your computer."), this);
    AboutButton = new QPushButton(context.text(QStringLiteral("Captions"), QStringLiteral("CloseButtons")), this);
    AboutButton->setObjectName(QStringLiteral("AboutButton"));
    AboutButton->setDefault(true);
    connect(AboutButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    grid->addWidget(ProgNameLabel, 0, 0, 1, 2);
    grid->addWidget(AboutImage, 1, 0, 4, 1);
    grid->addWidget(SiteLinkLabel, 1, 1);
    grid->addWidget(notice1, 2, 1);
    grid->addWidget(notice2, 3, 1);
    grid->addWidget(AboutButton, 4, 1, Qt::AlignRight | Qt::AlignBottom);
    // The size is 431 by 188 unless the layout's size hint needs more in either direction.
    setFixedSize(QSize(ClientWidth, ClientHeight).expandedTo(sizeHint()));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    Timer1.setSingleShot(true);
    // After 770000 ms, about 12.8 minutes, the label shows the plain credit text instead; with the
    // anchor gone, it no longer opens the guide.
    connect(&Timer1, &QTimer::timeout, this, [this] { SiteLinkLabel->setText(secondCredit()); });
    Timer1.start(CreditMs);
}
