#pragma once

#include "context/CurrentBook.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppContext;
class DataSource;
class QLabel;
class Table;
struct StatusTexts;

// The main window's book: its record table and the date table of its last
// backup, the choice of the book to open at start-up, opening and closing
// it, the creation and modification stamps of its records, and the three
// status panels that show them.
class BookController : public QObject
{
    Q_OBJECT
public:
    struct StatusPanels
    {
        QLabel *created = nullptr;
        QLabel *modified = nullptr;
        QLabel *count = nullptr;
    };

    BookController(AppContext &context, const StatusTexts &texts, StatusPanels panels, QObject *parent = nullptr);
    ~BookController() override;

    Table *table() const { return MainTable; }
    DataSource *dataSource() const { return MainDataSource; }
    Table *dateTable() const { return DateTable; }

    // Start-up's choice of the current book: the catalogue's recorded book,
    // or its replacement when that one is gone (then recorded), or the
    // placeholder book when the library has none. The choice becomes the
    // context's current book.
    CurrentBook chooseStartupBook();

    // A usable book of the current library, in display order, that is none
    // of `tried`: what to offer when the current book cannot be opened.
    std::optional<CurrentBook> alternativeBook(const QList<BookRef> &tried) const;
    // Makes the book current and records it as current in the catalogue.
    void chooseBook(const CurrentBook &book);
    // The cause of the last failed OpenBook, in the language's words, and the
    // file it concerns.
    QString openProblemText() const;
    QString bookFilePath() const;

    // Open the record table on the context's current book / close it; both
    // report success and show nothing. OpenBook needs the table closed.
    bool OpenBook();
    bool CloseBook();

    // Whether the body editor's text changed since the record was shown: a
    // changed body refreshes the modification stamps.
    std::function<bool()> bodyModified;
    // Runs when a new record is started, before it is stamped.
    std::function<void()> newRecordStarted;

    bool newRecordPending() const { return NewRecordPending; }
    // Start-up's fresh state once the book is open.
    void clearRecordFlags() { NewRecordPending = StampingNewRecord = false; }

    // Shows the current record's stamps, position and count.
    void MainDataSourceDataChange();

Q_SIGNALS:
    // Another record became current, or the book changed.
    void recordShown(qint64 recordKey);
    // The book file is about to be written: a post or a delete follows.
    void aboutToWrite();
    // The current record was stored / the record with that key was deleted.
    void recordSaved();
    void recordDeleted(qint64 recordKey);

private:
    void MainTableNewRecord();
    void MainTableBeforePost();
    // After a post, a cancel or a delete: the count panel and the pending mark.
    void MainTableAfterChange();

    AppContext &m_context;
    qint64 m_deletingKey = 0;
    const StatusTexts &m_texts;
    StatusPanels m_panels;
    Table *MainTable = nullptr;
    DataSource *MainDataSource = nullptr;
    Table *DateTable = nullptr;
    DataSource *DateDataSource = nullptr;
    bool NewRecordPending = false;   // a new record was stamped and not yet posted
    bool StampingNewRecord = false;  // the new-record handler is writing its stamps
};
