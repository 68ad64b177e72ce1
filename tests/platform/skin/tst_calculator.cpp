// The calculator: key sequences give the display a pocket calculator would,
// errors hold until cleared, the locale's separator is shown, and the
// dialog takes the keyboard and reports each key before its effect.

#include "platform/skin/CalculatorDialog.h"
#include "platform/skin/CalculatorEngine.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestCalculator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sequences_data();
    void sequences();
    void localeSeparatorAndErrorText();
    void dialogSignalsAndKeyboard();
};

// Each row is a string of keys fed one by one, the text expected on the display afterwards and
// whether the engine should be in its error state. As the rows show, Q takes the square root, R
// the reciprocal, C clears and % takes a percentage.
void TestCalculator::sequences_data()
{
    QTest::addColumn<QString>("keys"); // '\b' is backspace
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("error");

    QTest::newRow("add") << "12+30=" << "42" << false;
    // No precedence: 2+3 gives 5, then 5*4 gives 20.
    QTest::newRow("left to right") << "2+3*4=" << "20" << false;
    // A second operator completes the pending one first: 12+30 shows 42 before the multiplication
    // is entered.
    QTest::newRow("running result after operator") << "12+30*" << "42" << false;
    QTest::newRow("operator keeps the entry shown") << "12+" << "12" << false;
    QTest::newRow("second operator replaces") << "2+*3=" << "6" << false;
    // With no second operand typed, the shown entry is used again: 12+12 = 24.
    QTest::newRow("operator then equals") << "12+=" << "24" << false;
    // A second = does not repeat the last operation, so the display stays at 5.
    QTest::newRow("equals again repeats nothing") << "2+3==" << "5" << false;
    QTest::newRow("new number after result") << "2+3=7*2=" << "14" << false;
    QTest::newRow("go on from result") << "2+3=*4=" << "20" << false;
    QTest::newRow("decimal") << "1.5*2=" << "3" << false;
    // The result is rounded for display, so the binary error of 0.1+0.2 does not show.
    QTest::newRow("binary noise hidden") << "0.1+0.2=" << "0.3" << false;
    // Results are shown to 15 significant digits.
    QTest::newRow("third") << "1/3=" << "0.333333333333333" << false;
    QTest::newRow("small without exponent") << "1/1000000=" << "0.000001" << false;
    QTest::newRow("large without exponent") << "1000000*1000000=" << "1000000000000" << false;
    QTest::newRow("negative") << "3-5=" << "-2" << false;
    QTest::newRow("square root") << "16Q" << "4" << false;
    // The root applies to the entry on show: 9 minus the square root of 9 gives 6.
    QTest::newRow("root mid-calculation") << "9-Q=" << "6" << false;
    QTest::newRow("reciprocal") << "2R" << "0.5" << false;
    // % takes the percentage of the running value: 10% of 200 is 20; the row after it then adds
    // that, 200+20 = 220.
    QTest::newRow("percent of running value") << "200+10%" << "20" << false;
    QTest::newRow("percent then equals") << "200+10%=" << "220" << false;
    // With no pending operation, % simply divides by 100.
    QTest::newRow("percent alone") << "50%" << "0.5" << false;
    QTest::newRow("typed point shown") << "12." << "12." << false;
    QTest::newRow("second point ignored") << "1..5" << "1.5" << false;
    QTest::newRow("point starts with zero") << "5+.5=" << "5.5" << false;
    QTest::newRow("leading zeros") << "007" << "7" << false;
    QTest::newRow("zero stays zero") << "00" << "0" << false;
    QTest::newRow("zero point zero") << "0.0" << "0.0" << false;
    QTest::newRow("backspace") << "123\b" << "12" << false;
    QTest::newRow("backspace point") << "1.\b" << "1" << false;
    QTest::newRow("backspace to empty") << "5\b\b" << "0" << false;
    // A result cannot be edited, so backspace leaves 42 as it is.
    QTest::newRow("backspace on result") << "12+30=\b" << "42" << false;
    // Backspace after an operator leaves the operator in place: the next entry 3 still completes
    // 12+3.
    QTest::newRow("backspace after operator") << "12+\b3=" << "15" << false;
    QTest::newRow("clear") << "12+30C" << "0" << false;
    QTest::newRow("clear forgets operator") << "12+C5=" << "5" << false;
    QTest::newRow("divide by zero") << "7/0=" << "Error" << true;
    QTest::newRow("divide by zero mid-chain") << "7/0+" << "Error" << true;
    QTest::newRow("reciprocal of zero") << "0R" << "Error" << true;
    QTest::newRow("negative root") << "2-9=Q" << "Error" << true;
    // Once in error, every key except C or a digit is ignored.
    QTest::newRow("error ignores other keys") << "7/0=+.\b%QR=" << "Error" << true;
    QTest::newRow("clear after error") << "7/0=C" << "0" << false;
    // A digit clears the error and begins a new calculation: 5+1 gives 6.
    QTest::newRow("digit after error starts afresh") << "7/0=5+1=" << "6" << false;
    // The entry stops growing after 32 digits; later digits are dropped.
    QTest::newRow("entry capped") << QString(40, u'9') << QString(32, u'9') << false;
}

void TestCalculator::sequences()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(bool, error);

    CalculatorEngine engine;
    // The C locale makes '.' the decimal separator, matching the expected strings.
    engine.setLocale(QLocale::c());
    // pressAll returning true means every key in the row was accepted.
    QVERIFY(engine.pressAll(keys));
    QCOMPARE(engine.display(), display);
    QCOMPARE(engine.hasError(), error);
    // The numeric value must agree with what is displayed.
    if (!error)
        QCOMPARE(engine.value(), display.toDouble());
    // A key the calculator does not know is rejected.
    QVERIFY(!engine.press(u'x'));
}

void TestCalculator::localeSeparatorAndErrorText()
{
    CalculatorEngine engine;
    engine.setLocale(QLocale(QLocale::German, QLocale::Germany));
    engine.setErrorText(QStringLiteral("Fehler"));

    // The typed point shows as the German decimal comma.
    engine.pressAll(QStringLiteral("12."));
    QCOMPARE(engine.display(), QStringLiteral("12,"));
    // The digits continue the entry 12, so this is 12.5 × 3 = 37.5.
    engine.pressAll(QStringLiteral("5*3="));
    QCOMPARE(engine.display(), QStringLiteral("37,5"));
    QCOMPARE(engine.value(), 37.5);
    // No group separators: a calculator display shows bare digits.
    engine.pressAll(QStringLiteral("1234*1000="));
    // A digit after a result starts a new number, so the 37.5 is discarded.
    QCOMPARE(engine.display(), QStringLiteral("1234000"));
    // Continues from the result 1234000 and divides it by zero.
    engine.pressAll(QStringLiteral("/0="));
    QCOMPARE(engine.display(), QStringLiteral("Fehler"));
}

void TestCalculator::dialogSignalsAndKeyboard()
{
    CalculatorDialog dialog;
    dialog.engine().setLocale(QLocale::c());
    dialog.setTexts(QStringLiteral("Calculator"), QStringLiteral("Oops"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The display is found by its object name and must not accept typing of its own.
    auto *display = dialog.findChild<QLineEdit *>(QStringLiteral("CalculatorDisplay"));
    QVERIFY(display && display->isReadOnly());

    // Each signal logs the display it sees: keyPressed must still see the
    // state before the key.
    QStringList log;
    connect(&dialog, &CalculatorDialog::keyPressed, &dialog,
            [&](QChar key) { log << QStringLiteral("key %1 on %2").arg(QString(key), dialog.displayText()); });
    connect(&dialog, &CalculatorDialog::displayChanged, &dialog,
            [&] { log << QStringLiteral("changed to %1").arg(dialog.displayText()); });
    // Counts displayChanged apart from the log, so it can be reset on its own later.
    QSignalSpy changed(&dialog, &CalculatorDialog::displayChanged);

    QTest::keyClick(&dialog, '1');
    QTest::keyClick(&dialog, '2');
    QTest::keyClick(&dialog, '+');
    // The + key also emits displayChanged even though the text stays 12.
    QCOMPARE(log, (QStringList{"key 1 on 0", "changed to 1", "key 2 on 1", "changed to 12", "key + on 12",
                               "changed to 12"}));

    QTest::keyClick(&dialog, '3');
    // Return acts as equals: 12+3 = 15.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(dialog.displayText(), QStringLiteral("15"));
    QCOMPARE(display->text(), QStringLiteral("15"));
    changed.clear();
    log.clear();
    QTest::keyClick(&dialog, Qt::Key_Backspace); // on a result: nothing to change
    // Only keyPressed fires; no displayChanged follows when nothing changes.
    QCOMPARE(log, QStringList{QStringLiteral("key \b on 15")});
    QCOMPARE(changed.count(), 0);

    // Typed stand-ins: ',' is the point, lower-case letters, Enter.
    QTest::keyClicks(&dialog, QStringLiteral("2,25q"));
    // "2,25" is entered as 2.25, and q takes its root, 1.5.
    QCOMPARE(dialog.displayText(), QStringLiteral("1.5"));
    QTest::keyClicks(&dialog, QStringLiteral("r"));
    // The reciprocal of 1.5 shown to 15 significant digits.
    QCOMPARE(dialog.displayText(), QStringLiteral("0.666666666666667"));
    QTest::keyClicks(&dialog, QStringLiteral("c"));
    QCOMPARE(dialog.displayText(), QStringLiteral("0"));

    // Buttons go the same way as keys.
    QSignalSpy keys(&dialog, &CalculatorDialog::keyPressed);
    // Buttons are found by object name and clicked, which should give 8 / 0 = and so an error.
    for (const char *name : {"CalculatorButton_8", "CalculatorButton_Divide", "CalculatorButton_0",
                             "CalculatorButton_Equals"}) {
        auto *button = dialog.findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Each of the four clicks emits one keyPressed.
    QCOMPARE(keys.count(), 4);
    // The argument of the second emission is the divide key.
    QCOMPARE(keys.at(1).at(0).value<QChar>(), QChar(u'/'));
    QVERIFY(dialog.hasError());
    // In error, the display shows the second text given to setTexts.
    QCOMPARE(display->text(), QStringLiteral("Oops"));

    // Escape clears and leaves the dialog open.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Escape does not close the dialog.
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.hasError());
    QCOMPARE(dialog.displayText(), QStringLiteral("0"));
}

QTEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
