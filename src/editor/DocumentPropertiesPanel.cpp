/*
 * Builds a grid of Rows label pairs, the caption in column 0 and the value in column 1, and fills
 * either column from a string list by row index.
 */
#include "editor/DocumentPropertiesPanel.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// Object names: "DocumentPropeties" + row + "CaptionLabel" / "Label".
const char *const kRowNames[DocumentPropertiesPanel::Rows] = {
    "Name", "Created", "Modified", "Lines", "Words", "Characters", "Spaces", "CharactersAndSpaces"};

} // namespace

DocumentPropertiesPanel::DocumentPropertiesPanel(QWidget *parent) : RoundedGroupBox(parent)
{
    setObjectName(QStringLiteral("DocumentPropetiesGroupBox"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 16, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // Object names join the prefix, the row's name and a suffix, e.g. row 1 gives
    // "DocumentPropetiesCreatedCaptionLabel" and "DocumentPropetiesCreatedLabel".
    for (int row = 0; row < Rows; ++row) {
        const QString name = QStringLiteral("DocumentPropeties") + QString::fromLatin1(kRowNames[row]);
        m_captions[row] = new QLabel(this);
        m_captions[row]->setObjectName(name + QStringLiteral("CaptionLabel"));
        m_captions[row]->setFixedWidth(153);
        m_values[row] = new QLabel(this);
        m_values[row]->setObjectName(name + QStringLiteral("Label"));
        m_values[row]->setMinimumWidth(225);
        m_values[row]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(m_captions[row], row, 0);
        grid->addWidget(m_values[row], row, 1);
    }
    grid->setColumnStretch(1, 1);
    // The empty row after the last one takes the spare height, so the rows stay together at the
    // top.
    grid->setRowStretch(Rows, 1);
}

void DocumentPropertiesPanel::setCaptions(const QStringList &captions)
{
    // QStringList::value gives an empty string past the end, so a short list blanks the remaining
    // rows; each caption is shown after one space.
    for (int row = 0; row < Rows; ++row)
        m_captions[row]->setText(u' ' + captions.value(row));
}

void DocumentPropertiesPanel::setValues(const QStringList &values)
{
    for (int row = 0; row < Rows; ++row)
        m_values[row]->setText(values.value(row));
}

void DocumentPropertiesPanel::clearValues()
{
    for (QLabel *label : m_values)
        label->clear();
}

QString DocumentPropertiesPanel::value(int row) const
{
    return row >= 0 && row < Rows ? m_values[row]->text() : QString();
}
