#pragma once

#include <QDialog>
#include <optional>

class AppContext;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a new name for one collection or book of the organizer.
class TRenameForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxLength = 255;

    TRenameForm(AppContext &context, const QString &currentName, QWidget *parent);

    QString name() const;

    // Shows the dialog modally; the new name when the user confirmed it.
    static std::optional<QString> ask(AppContext &context, const QString &currentName, QWidget *parent);

private:
    QLabel *RenameLabel = nullptr;
    QLineEdit *RenameEdit = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
};
