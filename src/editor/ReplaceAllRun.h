#pragma once

#include "editor/SearchOptions.h"

#include <functional>

class RichEdit;
class Table;

// The replace-everything loop: replaces the occurrences in the body editor,
// all of one record in one pass and one undo step, through the records when
// the scope is the whole book. The caret ends after the last replacement of
// a record, its line at the top. The replaced records are saved by the
// moves between them; the record the run ends on stays in editing.
class ReplaceAllRun
{
public:
    enum class Scope { FromCursor, EntireRecord, AllRecords };

    struct Result
    {
        int count = 0;
        bool cancelled = false;
    };

    ReplaceAllRun(Table *table, RichEdit *editor) : m_table(table), m_editor(editor) {}

    // Called after each move to another record with the row reached and the
    // number of rows; returning false stops the run there.
    std::function<bool(int row, int rows)> onRecordReached;
    // Asked now and then while one record's occurrences are replaced, with
    // the number done and the number in the record; returning false stops
    // the run and leaves that record as it was. Events may be processed
    // there: the editor does not paint meanwhile.
    std::function<bool(int done, int total)> onReplacing;
    int askEveryMs = 50;

    Result run(Scope scope, const SearchOptions &options, const QString &replacement);

    // The report of a run: with replacements
    //   <text> "<find>"<count text>: <count>
    // and without
    //   <text> "<find>" <not-found text>
    static QString report(const QString &messageText, const QString &countText, const QString &notFoundText,
                          const QString &findText, int count);

private:
    Result runLoop(Scope scope, const SearchOptions &options, const QString &replacement);
    // Replaces in the current record from `start` on.
    Result replaceInRecord(int start, const SearchOptions &options, const QString &replacement);

    Table *m_table;
    RichEdit *m_editor;
};
