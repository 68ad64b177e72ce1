#pragma once

#include "export/DocxModel.h"

#include <QColor>
#include <QString>

#include <cstddef>
#include <vector>

class DocxWriter;
class QTextDocument;

enum class WordAlignment { Left, Center, Right, Justify };

struct WordFont {
    QString name = QStringLiteral("Arial");
    double size = 8;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    QColor color;   // invalid = automatic
};

// The insertion point at the end of the document, driven the way the export
// drives a word processor. Text inserted since the last Collapse() stays
// selected: Font() and setAlignment() then format it. Paragraphs no longer
// reachable by the selection are handed to the writer at once, so memory
// stays flat however long the document grows.
class WordSelection {
public:
    explicit WordSelection(DocxWriter &writer);
    WordSelection(const WordSelection &) = delete;
    WordSelection &operator=(const WordSelection &) = delete;

    // Plain text; '\n' (or "\r\n", '\r') starts a new paragraph like Enter,
    // '\f' is a page break, '\v' and U+2028 are line breaks. The new text
    // extends the selection.
    void InsertAfter(const QString &text);
    void Collapse();
    // Appends a rich text fragment with its own formatting, lists, pictures,
    // links and tables; collapses before and after. Its first paragraph
    // continues the current one, its last one stays open for more text.
    void Paste(const QTextDocument &richText);
    // Page break; the text after it starts a new paragraph. Collapses first.
    void InsertBreak();
    // The font of the selection: changing it formats the selected text, and
    // with nothing selected, the text inserted next.
    WordFont &Font() { return m_font; }
    // Alignment of the selected paragraphs, or with nothing selected, of the
    // current one (new paragraphs take it on).
    void setAlignment(WordAlignment alignment);
    // Estimate: one page plus one per page break.
    int pageCount() const { return 1 + m_pageBreaks; }

    // The paragraphs still held here, formatted as they stand now.
    std::vector<docx::Paragraph> pendingParagraphs() const;

private:
    struct Selection {
        bool active = false;
        std::size_t paragraph = 0;   // where the selection starts
        std::size_t run = 0;
    };

    docx::RunFormat currentFormat() const;
    void appendText(const QString &text);
    void startParagraph();
    void pageBreak();
    void applySelectionFormat(std::vector<docx::Paragraph> &paragraphs) const;
    void settle();
    void pasteParagraph(docx::Paragraph &&paragraph);
    void beforePastedTable();

    DocxWriter &m_writer;
    WordFont m_font;
    std::vector<docx::Paragraph> m_pending;   // never empty; the last is the open paragraph
    Selection m_selection;
    bool m_mergeNextPasted = false;
    int m_pageBreaks = 0;
};
