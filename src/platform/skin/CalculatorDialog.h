#pragma once

#include "platform/skin/CalculatorEngine.h"

#include <QDialog>

class QKeyEvent;
class QLineEdit;
class QPushButton;

// The calculator window: a read-only display over a grid of keys, driven
// by mouse or keyboard. Escape clears instead of closing; the window's
// close button closes. Title and error text come from the caller.
//
// Object names: the display is "CalculatorDisplay"; the keys are
// "CalculatorButton_0" to "CalculatorButton_9", "CalculatorButton_Point",
// "CalculatorButton_Plus", "CalculatorButton_Minus",
// "CalculatorButton_Multiply", "CalculatorButton_Divide",
// "CalculatorButton_Equals", "CalculatorButton_Percent",
// "CalculatorButton_SquareRoot", "CalculatorButton_Reciprocal",
// "CalculatorButton_Clear" and "CalculatorButton_Backspace".
class CalculatorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CalculatorDialog(QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &errorText);

    QString displayText() const { return m_engine.display(); }
    bool hasError() const { return m_engine.hasError(); }
    // Callers may set the engine's locale; the display follows on the
    // next key or when the dialog is shown.
    CalculatorEngine &engine() { return m_engine; }

    // Handles a calculator key (see CalculatorEngine) as its button would.
    void pressKey(QChar key);

    // The object name of the button for key, empty for an unknown key.
    static QString buttonName(QChar key);

Q_SIGNALS:
    // Before the engine takes the key.
    void keyPressed(QChar key);
    // After a key that changed the display text, and after every operator,
    // '=', '%', 'Q' and 'R' the engine took even when the text stayed the
    // same, so listeners can pick up the running result.
    void displayChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    CalculatorEngine m_engine;
    QLineEdit *m_display = nullptr;
    QPushButton *m_pointButton = nullptr;
};
