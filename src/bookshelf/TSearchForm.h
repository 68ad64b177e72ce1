#pragma once

#include "bookshelf/LibrarySearch.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class AppContext;
class QLabel;
class QLineEdit;
class QTreeWidget;
class SearchIndex;

// Searches every book of the library at once: words typed are found in
// captions and bodies as they are typed; Enter or a double-click opens the
// book at that record. Books are read into the index one at a time in the
// background, so results come while the index grows.
class TSearchForm : public QDialog
{
    Q_OBJECT
public:
    TSearchForm(AppContext &context, QWidget *parent);
    ~TSearchForm() override;

    void SearchEditChange();
    // Opens the chosen result; false when nothing was chosen or it failed.
    bool openResult(int row);
    bool indexing() const { return m_next < m_books.size(); }
    QTreeWidget *results() const { return ResultsTree; }

private:
    void indexNextBook();
    void showProgress();

    AppContext &m_context;
    std::unique_ptr<SearchIndex> m_index;
    QList<LibrarySearch::Book> m_books;
    int m_next = 0;
    // Where the reading of book m_next stands: the last record read (0
    // before its first part) and the book file's stamp when it began.
    qint64 m_after = 0;
    QString m_stamp;
    QTimer m_indexTimer;

    QLineEdit *SearchEdit = nullptr;
    QLabel *StatusLabel = nullptr;
    QTreeWidget *ResultsTree = nullptr;
};
