#pragma once

#include "platform/widgets/RoundedGroupBox.h"

#include <QStringList>
#include <array>

class QLabel;

// The panel that takes the body editor's place to show a record's caption,
// its stamps and the counts of its body: eight rows of a caption and a
// value.
class DocumentPropertiesPanel : public RoundedGroupBox
{
    Q_OBJECT
public:
    static constexpr int Rows = 8;

    explicit DocumentPropertiesPanel(QWidget *parent = nullptr);

    // The row captions, in row order (name, created, modified, lines,
    // words, characters, spaces, characters and spaces).
    void setCaptions(const QStringList &captions);
    void setValues(const QStringList &values);
    void clearValues();
    QString value(int row) const;

private:
    std::array<QLabel *, Rows> m_captions{};
    std::array<QLabel *, Rows> m_values{};
};
