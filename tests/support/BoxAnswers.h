#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

// Answers every message box that opens while it lives with the named button
// (the string-table name, "MSG_BTN_OK") and keeps the texts it saw, so a
// test of start-up can check what the user was told; other dialogs are
// cancelled.
class BoxAnswers
{
public:
    explicit BoxAnswers(QString button) : m_button(std::move(button))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box) {
                // Any other dialog a command opens is cancelled.
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else if (modal)
                    modal->close();
                return;
            }
            m_texts << box->text();
            if (auto *b = box->findChild<QPushButton *>(m_button))
                b->click();
            else
                box->reject();
        });
        m_timer.start(5);
    }

    const QStringList &texts() const { return m_texts; }

private:
    QString m_button;
    QStringList m_texts;
    QTimer m_timer;
};
