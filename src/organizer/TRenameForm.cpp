/*
 * Builds a small modal dialog that asks for one new name: a label, a one-line edit prefilled with
 * the current name, and OK and Cancel buttons. Captions come from the Captions section of the
 * language file, and the window opacity comes from the settings file. ask() builds the dialog on
 * the stack, runs it modally and returns the edit's text only when the dialog was accepted. The
 * size is fixed only after the captions are set, and the dialog is then centred with that size.
 */
#include "organizer/TRenameForm.h"

#include "context/AppContext.h"
#include "settings/AppearancePass.h"
#include "settings/WindowOpacity.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TRenameForm::TRenameForm(AppContext &context, const QString &currentName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("RenameForm"));
    RenameLabel = new QLabel(this);
    RenameLabel->setObjectName(QStringLiteral("RenameLabel"));
    RenameEdit = new QLineEdit(this);
    RenameEdit->setObjectName(QStringLiteral("RenameEdit"));
    RenameEdit->setMaxLength(MaxLength);
    RenameEdit->setText(currentName);
    // Selecting the whole prefilled name lets the first keystroke replace it outright.
    RenameEdit->selectAll();
    RenameLabel->setBuddy(RenameEdit);
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // As the default button, OK is what Enter in the edit triggers.
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(RenameLabel);
    layout->addWidget(RenameEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    const LanguageFile language = context.language();
    const auto caption = [&language](const char *key) {
        return language.text(QStringLiteral("Captions"), QString::fromLatin1(key));
    };
    setWindowTitle(caption("RenameForm"));
    RenameLabel->setText(caption("RenameLabel"));
    OKButton->setText(caption("RenameOKButton"));
    CancelButton->setText(caption("RenameCancelButton"));
    AppearancePass::applyOpacity(WindowOpacity::fromSettings(context.folders().settingsFile()), {this});
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // 303x115 is a floor, and expandedTo keeps the larger value in each dimension, so a longer
    // translation widens the dialog instead of clipping it. A size hint of 350x100, for example,
    // gives 350x115. This line must stay after the captions are set, or the hint would not count
    // them.
    setFixedSize(QSize(303, 115).expandedTo(sizeHint()));
    // With no primary screen, the position is left to the window system.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

QString TRenameForm::name() const
{
    return RenameEdit->text();
}

std::optional<QString> TRenameForm::ask(AppContext &context, const QString &currentName, QWidget *parent)
{
    TRenameForm dialog(context, currentName, parent);
    // Cancel, Escape and the close button all end in rejection and give no name. An accepted empty
    // edit still comes back as an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.name();
}
