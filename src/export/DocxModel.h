#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <vector>

// What the Word export keeps of a document before it is written: paragraphs
// made of runs, and the layout of tables. Tables are streamed to the writer
// as they are pasted, so only their layout needs a shape here.
namespace docx {

enum class Align : quint8 { Left, Center, Right, Justify };

enum class VerticalAlign : quint8 { Baseline, Super, Sub };

struct RunFormat {
    QString font = QStringLiteral("Arial");
    double size = 8;          // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    VerticalAlign vertical = VerticalAlign::Baseline;
    QColor color;             // invalid: automatic
    QColor background;        // invalid: none

    bool operator==(const RunFormat &) const = default;
};

struct Run {
    enum class Kind : quint8 { Text, Image, PageBreak };

    Kind kind = Kind::Text;
    // Raw text: the writer turns tabs into tabs, line separators into line
    // breaks and drops what XML cannot carry.
    QString text;
    RunFormat format;
    QString linkRel;          // relationship of the hyperlink around the run, or empty

    // Image runs
    QString imageRel;
    qint64 widthEmu = 0;
    qint64 heightEmu = 0;
    int drawingId = 0;        // unique in the document
};

struct Paragraph {
    Align align = Align::Left;
    int numId = 0;            // 0: not a list item
    int level = 0;            // list level, 0..8
    int spaceBefore = 0;      // twips
    int spaceAfter = 0;       // twips
    int indentLeft = 0;       // twips
    int firstLine = 0;        // twips; negative: hanging
    RunFormat mark;           // the paragraph mark: sets an empty line's height
    std::vector<Run> runs;
};

enum class ListKind : quint8 { Bullet, Decimal, LowerLetter, UpperLetter, LowerRoman, UpperRoman };
inline constexpr int ListKindCount = 6;

enum class BorderStyle : quint8 { None, Single, Dotted, Dashed, Double };

struct TableLayout {
    std::vector<int> columnWidths;   // twips
    BorderStyle border = BorderStyle::Single;
    int borderEighths = 4;           // border width in eighths of a point
    QColor borderColor;              // invalid: automatic
};

struct CellLayout {
    enum class Merge : quint8 { None, Restart, Continue };

    int gridSpan = 1;
    Merge verticalMerge = Merge::None;
    int width = 0;                   // twips
    QColor background;               // invalid: none
};

} // namespace docx
