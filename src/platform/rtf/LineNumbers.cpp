#include "platform/rtf/LineNumbers.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>

namespace {

// As DisplayedLines counts them: a block without laid-out lines is one line.
int linesOf(const QTextBlock &block)
{
    const QTextLayout *layout = block.layout();
    if (!block.isVisible() || !layout || layout->lineCount() == 0)
        return 1;
    return layout->lineCount();
}

} // namespace

void LineNumbers::changedFrom(int position)
{
    // A table lays out its cells together (a wider column rewraps cells
    // before the edit too), so an edit in one makes the whole table stale.
    const QTextFrame *root = m_document->rootFrame();
    for (const QTextFrame *frame = m_document->frameAt(position); frame && frame != root;
         frame = frame->parentFrame())
        position = std::min(position, frame->firstPosition() - 1);
    const QTextBlock block = m_document->findBlock(std::max(0, position));
    m_validEnd = std::min(m_validEnd, block.isValid() ? block.position() : std::max(0, position));
}

bool LineNumbers::layoutSettingsChanged()
{
    const QTextOption option = m_document->defaultTextOption();
    const double width = m_document->textWidth();
    const QFont font = m_document->defaultFont();
    if (width == m_width && int(option.wrapMode()) == m_wrapMode && m_margin == m_document->documentMargin()
        && option.tabStopDistance() == m_tabStop && font == m_font)
        return false;
    m_width = width;
    m_wrapMode = int(option.wrapMode());
    m_margin = m_document->documentMargin();
    m_tabStop = option.tabStopDistance();
    m_font = font;
    return true;
}

void LineNumbers::refreshUpTo(int blockPosition)
{
    if (layoutSettingsChanged())
        m_validEnd = 0;
    if (m_validEnd > blockPosition)
        return;
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    QTextBlock block = m_document->findBlock(m_validEnd);
    if (!block.isValid())
        block = m_document->firstBlock();
    for (; block.isValid() && block.position() <= blockPosition; block = block.next()) {
        // Asking for the rectangle lays the block out if that is still due.
        layout->blockBoundingRect(block);
        QTextBlock counted = block;
        counted.setLineCount(linesOf(block));
        m_validEnd = block.position() + block.length();
    }
}

LineNumbers::Place LineNumbers::place(int position)
{
    position = std::clamp(position, 0, std::max(0, m_document->characterCount() - 1));
    QTextBlock block = m_document->findBlock(position);
    if (!block.isValid())
        block = m_document->lastBlock();
    refreshUpTo(block.position());
    Place place{block.firstLineNumber(), block.position()};
    const QTextLayout *layout = block.layout();
    if (!block.isVisible() || !layout || layout->lineCount() == 0)
        return place;
    // The last line starting at or before the position; a paragraph may
    // hold thousands of lines, so it is looked up by halving.
    const int offset = position - block.position();
    int line = 0;
    int after = layout->lineCount();
    while (after - line > 1) {
        const int middle = line + (after - line) / 2;
        if (layout->lineAt(middle).textStart() <= offset)
            line = middle;
        else
            after = middle;
    }
    place.line += line;
    place.start += layout->lineAt(line).textStart();
    return place;
}

int LineNumbers::lineOf(int position)
{
    return place(position).line;
}

int LineNumbers::lineStartOf(int position)
{
    return place(position).start;
}
