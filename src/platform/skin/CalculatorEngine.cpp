/*
 * Implements CalculatorEngine as a small state machine: m_entry holds the number being typed while
 * m_typing is set, m_result the shown value otherwise, and m_running with m_pending the left
 * operand and the operator waiting for its right one. press validates a key and dispatches it to
 * one handler; every computation ends in showResult, which ends typing and either stores a rounded
 * result or enters the error state through clear. value and display read the same state, so
 * outside the error state the text shown is the number value returns.
 */
#include "platform/skin/CalculatorEngine.h"

#include <cmath>

namespace {

// Doubles hold 15 significant decimal digits reliably; rounding results to
// them keeps noise from the binary representation off the display.
double rounded(double v)
{
    // Round trip through a 15-digit string: 0.1 * 3 gives 0.30000000000000004, printed as "0.3"
    // and read back as 0.3.
    const double r = QString::number(v, 'g', 15).toDouble();
    // -0 compares equal to 0, so 0 * -5 is stored as plain 0.
    return r == 0 ? 0 : r; // no "-0"
}

// Counts digits only, so the point does not count toward kMaxDigits; "0." counts one.
int digitCount(const QString &entry)
{
    int n = 0;
    for (const QChar c : entry)
        n += c.isDigit() ? 1 : 0;
    return n;
}

} // namespace

CalculatorEngine::CalculatorEngine() = default;

bool CalculatorEngine::isOperator(QChar key)
{
    return key == u'+' || key == u'-' || key == u'*' || key == u'/';
}

bool CalculatorEngine::press(QChar key)
{
    const bool digit = key >= u'0' && key <= u'9';
    const bool known = digit || isOperator(key) || key == u'.' || key == u'=' || key == u'%' || key == u'Q'
                       || key == u'R' || key == u'C' || key == kBackspace;
    if (!known)
        return false;
    // A digit in the error state clears and then starts a new entry below, since clear resets
    // m_error; 'C' always clears.
    if (key == u'C' || (m_error && digit))
        clear();
    // Any other known key in the error state is taken but does nothing.
    if (m_error)
        return true;

    if (digit)
        typeDigit(key);
    else if (key == u'.')
        typePoint();
    else if (key == kBackspace)
        backspace();
    else if (isOperator(key))
        applyOperator(key);
    else if (key == u'=')
        equals();
    else if (key == u'%')
        percent();
    else if (key == u'Q' || key == u'R')
        unary(key);
    return true;
}

bool CalculatorEngine::pressAll(const QString &keys)
{
    bool allKnown = true;
    for (const QChar key : keys)
        allKnown = press(key) && allKnown;
    return allKnown;
}

void CalculatorEngine::clear()
{
    m_entry.clear();
    m_typing = false;
    m_result = 0;
    m_running = 0;
    m_pending = QChar();
    m_afterOperator = false;
    m_error = false;
}

void CalculatorEngine::typeDigit(QChar digit)
{
    // The first digit after a result or an operator starts a fresh entry, replacing the shown
    // result.
    if (!m_typing) {
        m_entry.clear();
        m_typing = true;
    }
    m_afterOperator = false;
    // At the limit further digits are dropped but the entry stays open.
    if (digitCount(m_entry) >= kMaxDigits)
        return;
    // A lone leading zero is replaced: "0" then "5" gives "5", while "0.5" keeps its zero.
    if (m_entry == u"0")
        m_entry = digit;
    else
        m_entry += digit;
}

void CalculatorEngine::typePoint()
{
    if (!m_typing) {
        m_entry.clear();
        m_typing = true;
    }
    m_afterOperator = false;
    if (m_entry.contains(u'.'))
        return;
    // A point on an empty entry gives "0."; a second point is ignored.
    m_entry += m_entry.isEmpty() ? QStringLiteral("0.") : QStringLiteral(".");
}

void CalculatorEngine::backspace()
{
    // Results are not edited; deleting every character leaves an empty entry, which shows and
    // counts as 0.
    if (m_typing && !m_entry.isEmpty())
        m_entry.chop(1);
}

void CalculatorEngine::applyPending()
{
    const double operand = value();
    // Checked before computing; showResult's clear drops the pending operator as well.
    if (m_pending == u'/' && operand == 0) {
        showResult(NAN);
        return;
    }
    switch (m_pending.unicode()) {
    case u'+': showResult(m_running + operand); break;
    case u'-': showResult(m_running - operand); break;
    case u'*': showResult(m_running * operand); break;
    case u'/': showResult(m_running / operand); break;
    // With nothing pending the operand becomes the result, so "7 +" makes 7 the running value.
    default: showResult(operand); break;
    }
    m_pending = QChar();
    m_afterOperator = false;
}

void CalculatorEngine::applyOperator(QChar op)
{
    // A repeated operator skips this, so "5 + * 2 =" uses only '*' and gives 10.
    if (!m_afterOperator)
        applyPending();
    if (m_error)
        return;
    // m_result holds what applyPending just showed, or the previous result when the operator was
    // replaced.
    m_running = m_result;
    m_pending = op;
    m_afterOperator = true;
}

void CalculatorEngine::equals()
{
    // Right after an operator the operand is the running result still on
    // the display, so "12 + =" gives 24.
    applyPending();
}

void CalculatorEngine::percent()
{
    const double entry = value();
    // The pending operator stays, so "200 + 10 % =" shows 20 and then 220; "50 %" alone gives 0.5.
    showResult(m_pending.isNull() ? entry / 100 : m_running * entry / 100);
    m_afterOperator = false;
}

void CalculatorEngine::unary(QChar key)
{
    const double v = value();
    if (key == u'Q')
        showResult(v < 0 ? NAN : std::sqrt(v));
    else
        showResult(v == 0 ? NAN : 1 / v);
    // Cleared so a following operator applies the pending one; "9 + Q =" takes the root of the
    // running 9 and gives 12.
    m_afterOperator = false;
}

void CalculatorEngine::showResult(double v)
{
    m_entry.clear();
    m_typing = false;
    // NaN from the checks above and infinity from an overflow both end in the error state, after a
    // full clear.
    if (!std::isfinite(v)) {
        clear();
        m_error = true;
        return;
    }
    m_result = rounded(v);
}

double CalculatorEngine::value() const
{
    if (m_error)
        return 0;
    if (m_typing)
        return m_entry.isEmpty() ? 0 : m_entry.toDouble();
    return m_result;
}

QString CalculatorEngine::display() const
{
    if (m_error)
        return m_errorText;
    if (!m_typing)
        return format(m_result);
    if (m_entry.isEmpty())
        return format(0);
    QString shown = m_entry;
    return shown.replace(u'.', m_locale.decimalPoint());
}

QString CalculatorEngine::format(double v) const
{
    QLocale locale = m_locale;
    // No group separators, so 1234567 shows without thousands marks.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double magnitude = std::abs(v);
    // Plain digits for everyday magnitudes; only the extremes get an exponent.
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude <= 1e15);
    return locale.toString(v, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}
