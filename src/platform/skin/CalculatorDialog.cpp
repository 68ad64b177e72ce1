/*
 * Builds the calculator window around a CalculatorEngine and routes every button click and
 * recognised typed key through pressKey, which feeds the engine, copies its display into the
 * read-only line edit and raises the signals. The display and the buttons take no focus, so
 * keyboard input reaches this dialog's keyPressEvent. The constructor creates m_display and finds
 * m_pointButton by its object name before its first refresh, because refresh uses both without
 * checking. refresh runs after construction, after setTexts, after each key the engine takes and
 * on each show, so a locale set through engine() shows up at one of those points.
 */
#include "platform/skin/CalculatorDialog.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct KeyName
{
    char16_t key;
    const char *name;
};

// Maps each non-digit key to the suffix of its button's object name; buttonName searches it in
// order, and 0x08 is the engine's backspace key.
constexpr KeyName kNames[] = {
    {u'.', "Point"},      {u'+', "Plus"},       {u'-', "Minus"},      {u'*', "Multiply"},
    {u'/', "Divide"},     {u'=', "Equals"},     {u'%', "Percent"},    {u'Q', "SquareRoot"},
    {u'R', "Reciprocal"}, {u'C', "Clear"},      {0x08, "Backspace"},
};

// Button caption for a key: operators, Q, R and backspace get symbols, and every other key shows
// itself; refresh later replaces the point button's caption with the locale's separator.
QString symbolOf(QChar key)
{
    switch (key.unicode()) {
    case u'*': return QString(QChar(0x00D7));                       // ×
    case u'/': return QString(QChar(0x00F7));                       // ÷
    case u'-': return QString(QChar(0x2212));                       // −
    case u'Q': return QString(QChar(0x221A));                       // √
    case u'R': return QStringLiteral("1/x");
    case 0x08: return QString(QChar(0x2190));                       // ←
    default: return QString(key);
    }
}

// The calculator key a typed key stands for; null for none. ',' is taken
// as the decimal point too, whatever the display uses.
QChar keyOf(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return u'=';
    case Qt::Key_Escape:
        return u'C';
    case Qt::Key_Backspace:
        return CalculatorEngine::kBackspace;
    default:
        break;
    }
    // Return, Enter, Escape and Backspace are mapped above whatever the modifiers; other keys with
    // Ctrl, Alt or Meta go to the base class, so shortcuts are not read as calculator keys.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString text = event->text();
    if (text.size() != 1)
        return {};
    const QChar c = text.at(0);
    // Only ASCII digits, the only digits CalculatorEngine::press accepts.
    if (c.isDigit() && c.unicode() < 128)
        return c;
    if (c == u',')
        return u'.';
    // Lowercase q, r and c act as their uppercase keys; the uppercase letters pass the check
    // below.
    if (c == u'q' || c == u'r' || c == u'c')
        return c.toUpper();
    if (QStringLiteral(".+-*/=%QRC").contains(c))
        return c;
    return {};
}

// Keys that always produce a new result even when the text stays the same, as in "5 +": the
// display shows "5" before and after.
bool alwaysSetsDisplay(QChar key)
{
    return CalculatorEngine::isOperator(key) || key == u'=' || key == u'%' || key == u'Q' || key == u'R';
}

} // namespace

CalculatorDialog::CalculatorDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CalculatorDialog"));
    auto *layout = new QVBoxLayout(this);

    m_display = new QLineEdit(this);
    m_display->setObjectName(QStringLiteral("CalculatorDisplay"));
    m_display->setReadOnly(true);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFocusPolicy(Qt::NoFocus);
    QFont font = m_display->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    m_display->setFont(font);
    layout->addWidget(m_display);

    auto makeButton = [this](QChar key) {
        auto *button = new QPushButton(symbolOf(key), this);
        button->setObjectName(buttonName(key));
        // The dialog keeps the keyboard, and Enter must mean '=' rather
        // than clicking whichever button was last used.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // key is captured by value, so each button presses its own key.
        connect(button, &QPushButton::clicked, this, [this, key] { pressKey(key); });
        return button;
    };

    auto *functions = new QHBoxLayout;
    // Function row, left to right: clear, backspace, percent, square root, reciprocal.
    for (const QChar key : {QChar(u'C'), CalculatorEngine::kBackspace, QChar(u'%'), QChar(u'Q'), QChar(u'R')})
        functions->addWidget(makeButton(key));
    layout->addLayout(functions, 1);

    auto *grid = new QGridLayout;
    const QString rows[] = {QStringLiteral("789/"), QStringLiteral("456*"), QStringLiteral("123-"),
                            QStringLiteral("0.=+")};
    // Four rows of four keys; the '.' button is made here, at row 3, column 1.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            grid->addWidget(makeButton(rows[r].at(c)), r, c);
    // Stretch 4 against the function row's 1 gives the grid most of the height.
    layout->addLayout(grid, 4);
    // Must follow the grid, which creates the point button, and precede refresh, which sets its
    // caption.
    m_pointButton = findChild<QPushButton *>(buttonName(u'.'));

    // Skins give ordinary buttons a wide minimum and padding; the keys of
    // the calculator share a small window, so they take their cells.
    setStyleSheet(QStringLiteral("QPushButton { min-width: 0px; min-height: 0px; padding: 2px; }"));
    setFixedSize(260, 300);
    // The dialog itself holds focus so keyPressEvent gets every key; showEvent also calls
    // setFocus.
    setFocusPolicy(Qt::StrongFocus);
    refresh();
}

QString CalculatorDialog::buttonName(QChar key)
{
    const QString prefix = QStringLiteral("CalculatorButton_");
    // Digits are named with the digit itself, e.g. "CalculatorButton_7".
    if (key >= u'0' && key <= u'9')
        return prefix + key;
    for (const KeyName &entry : kNames)
        if (key == entry.key)
            return prefix + QLatin1String(entry.name);
    return {};
}

void CalculatorDialog::setTexts(const QString &title, const QString &errorText)
{
    setWindowTitle(title);
    m_engine.setErrorText(errorText);
    refresh();
}

void CalculatorDialog::pressKey(QChar key)
{
    // Emitted for every key, even one the engine rejects or the error state ignores.
    Q_EMIT keyPressed(key);
    const QString before = m_engine.display();
    const bool wasError = m_engine.hasError();
    // An unknown key leaves the display alone and emits no displayChanged.
    if (!m_engine.press(key))
        return;
    refresh();
    // Operators ignored in the error state set nothing.
    if (m_engine.display() != before || (!wasError && alwaysSetsDisplay(key)))
        Q_EMIT displayChanged();
}

void CalculatorDialog::keyPressEvent(QKeyEvent *event)
{
    const QChar key = keyOf(event);
    if (key.isNull()) {
        // Escape and Enter are calculator keys, so the base class never
        // gets to close the dialog or click a default button with them.
        QDialog::keyPressEvent(event);
        return;
    }
    // Accepted so the key does not also travel to the parent widget.
    event->accept();
    pressKey(key);
}

void CalculatorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refresh();
    setFocus();
}

void CalculatorDialog::refresh()
{
    m_display->setText(m_engine.display());
    // The point button shows the locale's separator, though the key it presses is still '.'.
    m_pointButton->setText(m_engine.locale().decimalPoint());
}
