#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

// A pocket calculator without widgets: keys in, display text out.
// Operators are applied left to right as they come (2 + 3 * 4 = gives 20).
//
// Keys: '0'-'9', '.', '+', '-', '*', '/', '=', '%' (percent), 'Q' (square
// root), 'R' (reciprocal), 'C' (clear) and QChar(0x08) (backspace).
//
// - An operator after a number applies the pending operator and shows the
//   running result; an operator right after another only replaces it.
// - '=' applies the pending operator to the displayed value; a second '='
//   repeats nothing. An operator followed at once by '=' uses the running
//   result as its operand (12 + = gives 24).
// - '%' with an operator pending makes the entry that percentage of the
//   running value (200 + 10 % shows 20), else divides the entry by 100.
// - 'Q' and 'R' act on the displayed value; the next digit starts a new entry.
// - Backspace removes the last typed character of an entry, never from a
//   result.
// - Division by zero, 1/0, the root of a negative number and an overflow
//   leave the engine in the error state; then only 'C' and digits (which
//   start afresh) are taken, other keys are ignored.
//
// Results keep 15 significant digits, which hides binary noise such as
// 0.1 + 0.2 giving 0.30000000000000004.
class CalculatorEngine
{
public:
    static constexpr QChar kBackspace = QChar(0x08);
    static constexpr int kMaxDigits = 32;

    CalculatorEngine();

    // False for a key the calculator does not know. A known key the error
    // state ignores still counts as known.
    bool press(QChar key);
    // Presses each key of keys in turn; false when any was unknown.
    bool pressAll(const QString &keys);
    void clear();

    // The entry as typed while one is being typed, else the value in its
    // shortest form; the error text in the error state.
    QString display() const;
    // The displayed value; 0 in the error state.
    double value() const;
    bool hasError() const { return m_error; }

    // The locale gives the decimal separator of the display only; typed
    // keys always use '.'.
    void setLocale(const QLocale &locale) { m_locale = locale; }
    QLocale locale() const { return m_locale; }
    void setErrorText(const QString &text) { m_errorText = text; }
    QString errorText() const { return m_errorText; }

    static bool isOperator(QChar key);

private:
    void typeDigit(QChar digit);
    void typePoint();
    void backspace();
    // Applies the pending operator to the displayed value and shows the
    // result; with none pending, shows the displayed value as a result.
    void applyPending();
    void applyOperator(QChar op);
    void equals();
    void percent();
    void unary(QChar key);
    // Ends the entry and shows v, or enters the error state when v is not
    // a finite number.
    void showResult(double v);
    QString format(double v) const;

    QLocale m_locale = QLocale::system();
    QString m_errorText = QStringLiteral("Error");
    QString m_entry;           // the entry being typed, '.' as separator
    bool m_typing = false;     // m_entry is shown, not m_result
    double m_result = 0;       // the value shown when not typing
    double m_running = 0;      // left operand of the pending operator
    QChar m_pending;           // null when no operator is pending
    bool m_afterOperator = false;
    bool m_error = false;
};
