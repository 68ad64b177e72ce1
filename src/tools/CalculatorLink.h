#pragma once

#include <QChar>
#include <QString>

class AppContext;

// What the calculator sends into the record: with "SendResult" on, each
// result is added as a new last line of the body; with "EqualOnly" on, only
// the results of "=", "%", square root and reciprocal, otherwise also the
// running result an operator key shows.
class CalculatorLink
{
public:
    explicit CalculatorLink(AppContext &context);

    // Section "Calculator" of the settings: read at start-up and after the
    // options change.
    void loadSettings();

    // Opens the calculator modally.
    void CalculatorButtonClick();

    // The calculator's key, before it is processed: result keys mark the
    // next display as a result.
    void CalculatorCalcKey(QChar key);
    // The calculator's display was set.
    void CalculatorDisplayChange(const QString &display, bool error);

private:
    AppContext &m_context;
    bool m_sendResult = true;
    bool m_equalOnly = false;
    bool CalculatorResultReady = false;
};
