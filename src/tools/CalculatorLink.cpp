/*
 * Connects a modal calculator dialog to the current record. A key press reaches CalculatorCalcKey
 * first, which may set CalculatorResultReady. The next display change consumes that flag in
 * CalculatorDisplayChange and, when sending is on and the display shows no error, appends the
 * display text as a body line. The two flags read by loadSettings decide whether anything is sent
 * and which keys count as results.
 */
#include "tools/CalculatorLink.h"

#include "context/AppContext.h"
#include "context/BookHost.h"
#include "platform/skin/CalculatorDialog.h"
#include "platform/skin/ErrorDisplay.h"

CalculatorLink::CalculatorLink(AppContext &context) : m_context(context)
{
}

void CalculatorLink::loadSettings()
{
    const Profile settings = m_context.settings();
    // Missing keys give the defaults: results are sent, and operator keys count as results too.
    m_sendResult = settings.readBool(QStringLiteral("Calculator"), QStringLiteral("SendResult"), true);
    m_equalOnly = settings.readBool(QStringLiteral("Calculator"), QStringLiteral("EqualOnly"), false);
}

void CalculatorLink::CalculatorButtonClick()
{
    QWidget *parent = m_context.bookHost() ? m_context.bookHost()->hostWindow() : nullptr;
    CalculatorDialog calculator(parent);
    calculator.setTexts(m_context.text(QStringLiteral("Captions"), QStringLiteral("Calculator")),
                        m_context.text(QStringLiteral("Captions"), QStringLiteral("CalculatorError")));
    QObject::connect(&calculator, &CalculatorDialog::keyPressed, &calculator, [this](QChar key) {
        CalculatorCalcKey(key);
    });
    QObject::connect(&calculator, &CalculatorDialog::displayChanged, &calculator, [this, &calculator] {
        ErrorDisplay::guard("calculator", [this, &calculator] {
            CalculatorDisplayChange(calculator.displayText(), calculator.hasError());
        });
    });
    calculator.exec();
}

void CalculatorLink::CalculatorCalcKey(QChar key)
{
    static const QString finishing = QStringLiteral("=%QR");
    static const QString operators = QStringLiteral("+-*/");
    // With EqualOnly off, "+" marks the next display, the running total; with it on, only "=",
    // "%", "Q" and "R" do.
    if (finishing.contains(key) || (!m_equalOnly && operators.contains(key)))
        CalculatorResultReady = true;
}

void CalculatorLink::CalculatorDisplayChange(const QString &display, bool error)
{
    if (!m_sendResult || !CalculatorResultReady)
        return;
    // The display set by the key that marked it: the running or final
    // result. An error sends nothing.
    CalculatorResultReady = false;
    if (error)
        return;
    // With no book host the result is dropped, and the flag has already been consumed.
    if (BookHost *host = m_context.bookHost())
        host->appendBodyLine(display);
}
