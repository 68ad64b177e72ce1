#pragma once

#include <QColor>
#include <QFlags>
#include <QString>

// The character attributes of a selection, as the font dialog and the
// style buttons see them.
struct CharAttributes
{
    QString fontName;
    double pointSize = 0;
    QColor color;
    int charset = 1;      // Windows \fcharset; 1 is "default"
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// Which attributes a change sets; the others stay as each character has them.
enum class CharAttributeField {
    FontName = 0x1,
    PointSize = 0x2,
    Color = 0x4,
    Charset = 0x8,
    Bold = 0x10,
    Italic = 0x20,
    Underline = 0x40,
    StrikeOut = 0x80,
    All = 0xff,
};
Q_DECLARE_FLAGS(CharAttributeFields, CharAttributeField)
Q_DECLARE_OPERATORS_FOR_FLAGS(CharAttributeFields)

enum class FontStyle { Bold, Italic, Underline, StrikeOut };
