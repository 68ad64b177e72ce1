#pragma once

#include <QDialog>
#include <QTimer>

class AppContext;
class QLabel;
class QPushButton;

// About the program: its name and picture, a link to the user guide, the
// notice lines.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 431;
    static constexpr int ClientHeight = 188;
    static constexpr int CreditMs = 770000;

    TAboutForm(AppContext &context, QWidget *parent);

    QLabel *siteLink() const { return SiteLinkLabel; }
    // The credit the link label shows once the window has stayed open long.
    static QString secondCredit();

private:
    QLabel *ProgNameLabel = nullptr;
    QLabel *AboutImage = nullptr;
    QLabel *SiteLinkLabel = nullptr;
    QPushButton *AboutButton = nullptr;
    QTimer Timer1;
};
