/*
 * Builds a QMessageBox from a type, a text and a bitmask of buttons, and returns the Result of the
 * button that was clicked. Buttons are added in kButtons order (Yes, No, OK, Cancel), each with
 * its caption from the StringTable, an object name equal to its caption key, and an entry in a
 * hash from button to result. The escape button is chosen while the buttons are added, and its
 * result is also returned when the clicked button is not one the hash knows.
 */
#include "platform/skin/SkinMessageBox.h"

#include "platform/skin/StringTable.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace SkinMessageBox {

namespace {

struct ButtonSpec
{
    Button button;
    const char *captionName;
    Result result;
    QMessageBox::ButtonRole role;
};

constexpr ButtonSpec kButtons[] = {
    {Yes, "MSG_BTN_YES", ResultYes, QMessageBox::YesRole},
    {No, "MSG_BTN_NO", ResultNo, QMessageBox::NoRole},
    {OK, "MSG_BTN_OK", ResultOK, QMessageBox::AcceptRole},
    {Cancel, "MSG_BTN_CANCEL", ResultCancel, QMessageBox::RejectRole},
};

QString title(Type type)
{
    // Only confirmations have a title of their own in the string table;
    // the other boxes carry the program's name.
    if (type == Confirmation) {
        const QString caption = StringTable::text(QStringLiteral("MSG_CAP_CONFIRM"));
        // An empty caption from the table falls back to the application's name.
        if (!caption.isEmpty())
            return caption;
    }
    return QApplication::applicationDisplayName();
}

QMessageBox::Icon icon(Type type)
{
    switch (type) {
    case Warning:
        return QMessageBox::Warning;
    case Error:
        return QMessageBox::Critical;
    case Information:
        return QMessageBox::Information;
    case Confirmation:
        return QMessageBox::Question;
    }
    // Reached only for a Type value outside the four cases.
    return QMessageBox::NoIcon;
}

} // namespace

int show(QWidget *parent, Type type, const QString &text, int buttons, Button defaultButton)
{
    // A mask with none of the four buttons gets OK alone.
    if ((buttons & (Yes | No | OK | Cancel)) == 0)
        buttons = OK;
    QMessageBox box(icon(type), title(type), text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("SkinMessageBox"));
    QHash<QAbstractButton *, int> results;
    int escapeResult = 0;
    for (const ButtonSpec &entry : kButtons) {
        if (!(buttons & entry.button))
            continue;
        QPushButton *b = box.addButton(StringTable::text(QString::fromLatin1(entry.captionName)), entry.role);
        // Named by caption key, e.g. "MSG_BTN_YES", so the button can be found whatever its
        // translated caption.
        b->setObjectName(QString::fromLatin1(entry.captionName));
        results.insert(b, entry.result);
        // A defaultButton not among the requested buttons sets no default here.
        if (entry.button == defaultButton)
            box.setDefaultButton(b);
        // Cancel always becomes the escape button, and No replaces any earlier choice, since only
        // Yes comes before it; a box with neither keeps the first button added.
        if (!escapeResult || entry.button == Cancel || (entry.button == No && escapeResult != ResultCancel)) {
            escapeResult = entry.result;
            box.setEscapeButton(b);
        }
    }
    box.exec();
    const auto it = results.constFind(box.clickedButton());
    // A clicked button missing from results, including none at all, yields the escape button's
    // result.
    return it != results.constEnd() ? *it : escapeResult;
}

} // namespace SkinMessageBox
