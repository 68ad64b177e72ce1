/*
 * A search window over every book of the library. It loads the book list, opens the index and
 * drops books no longer listed from it. A zero-interval timer then reads each changed book into
 * the index in parts of kRecordsPerPart records per tick. Typing reruns the query with up to
 * kLimit hits, and so does each finished book. A damaged index is rebuilt and reading starts over.
 * Enter or item activation opens the result's book through BookOpening and asks BookHost to show
 * the record.
 */
#include "bookshelf/TSearchForm.h"

#include "bookshelf/SnippetDelegate.h"
#include "bookshelf/BookshelfLog.h"
#include "settings/Messages.h"

#include "bookshelf/BookOpening.h"
#include "context/AppContext.h"
#include "context/BookHost.h"
#include "library/SearchIndex.h"
#include "platform/skin/ErrorDisplay.h"
#include "settings/AppearancePass.h"
#include "settings/WindowOpacity.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Order matches the header labels. BookColumn's UserRole holds the book id, and CaptionColumn's
// holds the record key.
enum Column { BookColumn, CaptionColumn, CreatedColumn, FoundColumn };
constexpr int kLimit = 200;
// Records read per timer tick, so a large book is spread over many ticks.
constexpr int kRecordsPerPart = 300;

} // namespace

TSearchForm::TSearchForm(AppContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_context(context)
{
    setObjectName(QStringLiteral("SearchForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    const auto caption = [&context](const char *key) {
        return context.text(QStringLiteral("Captions"), QString::fromLatin1(key));
    };
    setWindowTitle(caption("SearchFormCaption"));
    SearchEdit = new QLineEdit(this);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setClearButtonEnabled(true);
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    ResultsTree = new QTreeWidget(this);
    ResultsTree->setObjectName(QStringLiteral("ResultsTree"));
    ResultsTree->setRootIsDecorated(false);
    ResultsTree->setUniformRowHeights(true);
    ResultsTree->setHeaderLabels({caption("SearchColumnBook"), caption("SearchColumnCaption"),
                                  caption("SearchColumnCreated"), caption("SearchColumnFound")});
    // The delegate draws only the snippet column; the other columns use the default.
    ResultsTree->setItemDelegateForColumn(FoundColumn, new SnippetDelegate(ResultsTree));
    ResultsTree->setColumnWidth(BookColumn, 130);
    ResultsTree->setColumnWidth(CaptionColumn, 170);
    ResultsTree->setColumnWidth(CreatedColumn, 90);
    ResultsTree->header()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SearchEdit);
    layout->addWidget(ResultsTree, 1);
    layout->addWidget(StatusLabel);
    resize(760, 460);
    AppearancePass::applyOpacity(WindowOpacity::fromSettings(context.folders().settingsFile()), {this});

    m_books = LibrarySearch::books(context.folders());
    m_index = std::make_unique<SearchIndex>(LibrarySearch::indexPath(context.folders()));
    // With no index, the book list is emptied, so indexing() is false from the start and the first
    // tick stops the timer.
    if (!m_index->open())
        m_books.clear();
    QList<int> ids;
    for (const LibrarySearch::Book &book : m_books)
        ids << book.id;
    // Entries for books missing from the current list are dropped.
    m_index->keepOnlyBooks(ids);

    connect(SearchEdit, &QLineEdit::textChanged, this, [this] { SearchEditChange(); });
    connect(SearchEdit, &QLineEdit::returnPressed, this, [this] {
        // With no current row, row -1 becomes 0, so Enter opens the top hit.
        ErrorDisplay::guard("search: open", [this] { openResult(qMax(0, ResultsTree->currentIndex().row())); });
    });
    connect(ResultsTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        ErrorDisplay::guard("search: open", [this, item] { openResult(ResultsTree->indexOfTopLevelItem(item)); });
    });
    // One book a step, so the window answers while the index grows.
    connect(&m_indexTimer, &QTimer::timeout, this, [this] { indexNextBook(); });
    // A zero interval fires whenever the event loop is idle, so input is handled between ticks.
    m_indexTimer.start(0);
    showProgress();
}

TSearchForm::~TSearchForm() = default;

void TSearchForm::indexNextBook()
{
    if (!indexing()) {
        m_indexTimer.stop();
        showProgress();
        return;
    }
    // A part of a book at a time: even a book of 100,000 records lets the
    // window answer between its parts.
    const LibrarySearch::Book &book = m_books[m_next];
    if (m_after == 0) {
        // A book that needs no reading uses up one tick and nothing else.
        if (!m_index->needsReading(book.id, book.file)) {
            ++m_next;
            showProgress();
            return;
        }
        // The stamp is taken before the first part and passed unchanged to every part of that
        // book.
        m_stamp = m_index->stampOf(book.file);
    }
    // A positive result is where the next tick resumes; any other result means the book is
    // finished.
    m_after = m_index->readPart(book.id, book.file, m_stamp, m_after, kRecordsPerPart);
    if (m_after > 0)
        return;
    // A book read whole: the results take it in.
    m_after = 0;
    ++m_next;
    showProgress();
    // A blank query is not rerun, so an empty list stays empty.
    if (!SearchEdit->text().trimmed().isEmpty())
        SearchEditChange();
}

void TSearchForm::showProgress()
{
    // %1 is the number of books already taken and %2 is the total; the label is empty once all are
    // done.
    StatusLabel->setText(indexing() ? m_context.text(QStringLiteral("Captions"), QStringLiteral("SearchIndexing"))
                                          .arg(m_next)
                                          .arg(m_books.size())
                                    : QString());
}

void TSearchForm::SearchEditChange()
{
    // Cleared first, so the damaged-index path leaves the list empty.
    ResultsTree->clear();
    const QList<SearchIndex::Hit> hits = m_index->search(SearchEdit->text(), kLimit);
    // When the rebuild fails, nothing restarts and the current hits are dropped.
    if (m_index->damaged()) {
        // Made afresh and read again from the books; nothing else is lost.
        if (m_index->rebuild()) {
            m_next = 0;
            m_after = 0;
            m_indexTimer.start(0);
            showProgress();
        }
        return;
    }
    for (const SearchIndex::Hit &hit : hits) {
        QString bookName;
        // The name comes from a linear scan, and the last match wins; a book not in m_books gets
        // an empty name.
        for (const LibrarySearch::Book &book : m_books)
            if (book.id == hit.book)
                bookName = book.name;
        auto *item = new QTreeWidgetItem(ResultsTree, {bookName, hit.caption, hit.created, hit.snippet});
        item->setData(BookColumn, Qt::UserRole, hit.book);
        item->setData(CaptionColumn, Qt::UserRole, hit.inc);
    }
    // Making the first row current lets Enter open it.
    if (ResultsTree->topLevelItemCount() > 0)
        ResultsTree->setCurrentItem(ResultsTree->topLevelItem(0));
}

bool TSearchForm::openResult(int row)
{
    // Returns null for an out-of-range row, including -1.
    QTreeWidgetItem *item = ResultsTree->topLevelItem(row);
    if (!item)
        return false;
    // Help mode shows its scratch book; leaving it for a book of the
    // user's would let the tour write there.
    if (m_context.flags().helpMode) {
        Messages::helpModeNotice(this, m_context.folders());
        return false;
    }
    const int id = item->data(BookColumn, Qt::UserRole).toInt();
    const qint64 inc = item->data(CaptionColumn, Qt::UserRole).toLongLong();
    // The library as it is now: the organizer may have renumbered or
    // deleted books since the window was made; the identifier stays.
    for (const LibrarySearch::Book &book : LibrarySearch::books(m_context.folders())) {
        if (book.id != id)
            continue;
        // Only a different book is opened, and a failed opening ends the attempt.
        if (!(m_context.currentBook().ref == book.ref) && !BookOpening::openBook(m_context, book.ref))
            return false;
        // Returns false when no host is registered or the book lacks the record; only the query's
        // first term is located.
        return m_context.bookHost() && m_context.bookHost()->showRecord(inc, SearchIndex::firstTerm(SearchEdit->text()));
    }
    // The id was not found in a fresh listing, so the result is logged and nothing opens.
    qCInfo(lcBookshelf) << "the book of the search result is no longer in the library:" << id;
    return false;
}
