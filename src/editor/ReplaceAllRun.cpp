#include "editor/ReplaceAllRun.h"
#include "platform/AppError.h"
#include "editor/EditorLog.h"

#include "editor/BodyReplacement.h"
#include "editor/EditorText.h"
#include "editor/RecordSearch.h"
#include "book/Table.h"
#include "platform/rtf/RichEdit.h"

#include <QElapsedTimer>

ReplaceAllRun::Result ReplaceAllRun::run(Scope scope, const SearchOptions &options, const QString &replacement)
{
    // Across the whole book the saves share one transaction, committed about
    // twice a second and at the end (also when cancelled), instead of one
    // synced write per record.
    const bool batched = scope == Scope::AllRecords && !options.text.isEmpty() && !m_table->inBatch();
    if (!batched)
        return runLoop(scope, options, replacement);
    m_table->beginBatch();
    Result result;
    try {
        result = runLoop(scope, options, replacement);
    } catch (...) {
        try {
            m_table->endBatch();
        } catch (const AppError &error) {
            // The first error is the one to report.
            qCWarning(lcEditor) << "ending the replace batch after an error:" << error.message();
        }
        throw;
    }
    m_table->endBatch();
    return result;
}

ReplaceAllRun::Result ReplaceAllRun::runLoop(Scope scope, const SearchOptions &options, const QString &replacement)
{
    Result result;
    QElapsedTimer sinceCommit;
    sinceCommit.start();
    RecordSearch search(m_table, m_editor);
    int start = 0;
    switch (scope) {
    case Scope::FromCursor:
        // A selected occurrence stays as it is: the search begins after it.
        start = m_editor->selectionStart() + m_editor->selectionLength();
        break;
    case Scope::EntireRecord:
        EditorText::scrollToTop(m_editor);
        break;
    case Scope::AllRecords:
        if (m_table->rowCount() > 0)
            m_table->first();
        EditorText::scrollToTop(m_editor);
        break;
    }
    if (options.text.isEmpty())
        return result;

    for (;;) {
        const Result inRecord = replaceInRecord(start, options, replacement);
        result.count += inRecord.count;
        if (inRecord.cancelled) {
            result.cancelled = true;
            break;
        }
        if (scope != Scope::AllRecords || !search.moveToNextCandidate(options))
            break;
        start = 0;
        if (m_table->inBatch() && sinceCommit.elapsed() >= 500) {
            m_table->commitBatch();
            sinceCommit.restart();
        }
        if (onRecordReached && !onRecordReached(m_table->currentRow(), m_table->rowCount())) {
            result.cancelled = true;
            break;
        }
    }
    return result;
}

ReplaceAllRun::Result ReplaceAllRun::replaceInRecord(int start, const SearchOptions &options, const QString &replacement)
{
    Result result;
    const QList<int> found = BodyReplacement::matches(m_editor->text(), start, options, replacement);
    if (found.isEmpty())
        return result;
    // Refused editing raises here, before anything changed.
    m_table->edit();
    // The document is in the middle of an edit while events are processed:
    // painting it then could read paragraphs the layout has not seen yet.
    const bool painting = m_editor->updatesEnabled();
    if (onReplacing)
        m_editor->setUpdatesEnabled(false);
    const BodyReplacement::Outcome outcome =
        BodyReplacement::apply(m_editor->document(), found, int(options.text.size()), replacement, onReplacing,
                               askEveryMs);
    m_editor->setUpdatesEnabled(painting);
    result.count = outcome.count;
    result.cancelled = outcome.cancelled;
    if (outcome.end >= 0) {
        // Where the one-by-one replacing would have ended: the caret after
        // the last replacement, its line at the top.
        m_editor->setFocus();
        m_editor->setSelection(outcome.end, 0);
        EditorText::scrollLineToTop(m_editor, m_editor->caretLine());
    }
    return result;
}

QString ReplaceAllRun::report(const QString &messageText, const QString &countText, const QString &notFoundText,
                              const QString &findText, int count)
{
    const QString quoted = messageText + QStringLiteral(" \"") + findText + u'"';
    if (count > 0)
        return quoted + countText + QStringLiteral(": ") + QString::number(count);
    return quoted + u' ' + notFoundText;
}
