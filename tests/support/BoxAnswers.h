#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers every message box that opens while it lives with the named button
// (the string-table name, "MSG_BTN_OK") and keeps the texts it saw, so a
// test of start-up can check what the user was told; other dialogs are
// cancelled.
class BoxAnswers
{
public:
    explicit BoxAnswers(QString button) : BoxAnswers(QStringList{std::move(button)}) {}

    // The n-th box gets the n-th button; the last one answers the rest.
    explicit BoxAnswers(QStringList buttons) : m_buttons(std::move(buttons))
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
            const QString button = m_buttons.value(std::min(m_texts.size(), m_buttons.size() - 1));
            m_texts << box->text();
            if (m_watch)
                m_watch();
            if (auto *b = box->findChild<QPushButton *>(button))
                b->click();
            else
                box->reject();
        });
        m_timer.start(5);
    }

    const QStringList &texts() const { return m_texts; }
    // Runs while each box is open, before it is answered: what the other
    // windows show meanwhile.
    void watch(std::function<void()> watch) { m_watch = std::move(watch); }

private:
    std::function<void()> m_watch;
    QStringList m_buttons;
    QStringList m_texts;
    QTimer m_timer;
};
