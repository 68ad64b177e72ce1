/*
 * Owns the book's main table and date table, each with a data source, and turns their events into
 * stamps, status-panel texts and signals. Choosing a book goes through the library catalogue and
 * the shared context. OpenBook and CloseBook open and close the main table on the current book's
 * folder. A new record gets creation and modification stamps, and a post restamps the modification
 * when the body changed. The NewRecordPending and StampingNewRecord flags carry state from the
 * new-record hook into the data-change handler.
 */
#include "app/book/BookController.h"

#include "book/BookLog.h"
#include "app/book/StatusTexts.h"
#include "book/DataSource.h"
#include "book/Table.h"
#include "context/AppContext.h"
#include "library/BookBackup.h"
#include "library/LibraryCatalogue.h"
#include "platform/AppError.h"
#include "platform/NativePath.h"

#include <QDateTime>
#include <QLabel>

namespace {

// An empty prefix writes the creation fields Date, Time and DayOfWeek; the prefix Modified writes
// ModifiedDate, ModifiedTime and ModifiedDayOfWeek. These are the names MainDataSourceDataChange
// reads back.
void writeStamps(Table *table, const QString &datePrefix)
{
    // Each value reads the clock anew, as each stamp is its own moment.
    table->setFieldValue(datePrefix + QStringLiteral("Date"), QDate::currentDate());
    table->setFieldValue(datePrefix + QStringLiteral("Time"), QTime::currentTime());
    table->setFieldValue(datePrefix + QStringLiteral("DayOfWeek"), storedDayOfWeek(QDate::currentDate()));
}

} // namespace

BookController::BookController(AppContext &context, const StatusTexts &texts, StatusPanels panels, QObject *parent)
    : QObject(parent), m_context(context), m_texts(texts), m_panels(panels)
{
    // The tables and data sources are children of this object, so they are freed with it.
    MainTable = new Table(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainDataSource = new DataSource(MainTable, this);
    DateTable = new Table(this);
    DateTable->setObjectName(QStringLiteral("DateTable"));
    DateDataSource = new DataSource(DateTable, this);

    MainTable->onNewRecord = [this] { MainTableNewRecord(); };
    // aboutToWrite is emitted after the modification stamps are written, just before the record is
    // stored.
    MainTable->onBeforePost = [this] {
        MainTableBeforePost();
        Q_EMIT aboutToWrite();
    };
    MainTable->onBeforeDelete = [this] {
        // The key is taken before the delete, while the record still exists, and is handed to
        // recordDeleted afterwards.
        m_deletingKey = MainTable->recordKey();
        Q_EMIT aboutToWrite();
    };
    MainTable->onAfterPost = [this] {
        MainTableAfterChange();
        Q_EMIT recordSaved();
    };
    MainTable->onAfterCancel = [this] { MainTableAfterChange(); };
    MainTable->onAfterDelete = [this] {
        MainTableAfterChange();
        Q_EMIT recordDeleted(m_deletingKey);
    };
    // The date table uses the same handlers as the main table, and those handlers read and stamp
    // MainTable.
    DateTable->onNewRecord = [this] { MainTableNewRecord(); };
    DateTable->onAfterPost = [this] { MainTableAfterChange(); };
    DateTable->onAfterCancel = [this] { MainTableAfterChange(); };
    DateTable->onAfterDelete = [this] { MainTableAfterChange(); };
    connect(MainDataSource, &DataSource::dataChanged, this, &BookController::MainDataSourceDataChange);
    connect(DateDataSource, &DataSource::dataChanged, this, &BookController::MainDataSourceDataChange);
}

BookController::~BookController() = default;

CurrentBook BookController::chooseStartupBook()
{
    LibraryCatalogue catalogue = LibraryCatalogue::current(m_context.folders());
    CurrentBook book;
    // The recorded book, or the first book in the stored collection order
    // when that one is gone; none in a library without books.
    const std::optional<BookRef> ref = catalogue.resolveCurrentBook();
    // Names are looked up even when no book resolves, using the recorded current book.
    book.names = catalogue.names(ref ? *ref : catalogue.recordedCurrentBook());
    if (ref) {
        book.ref = *ref;
        book.folder = catalogue.bookFolder(*ref);
    } else {
        book.folder = m_context.folders().placeholderBookFolder();
        book.placeholder = true;
        qCInfo(lcBook) << "the library has no book; the placeholder book is shown";
    }
    m_context.setCurrentBook(book);
    return book;
}

// Walks the collections and books in display order and skips refs in tried and books the catalogue
// finds unusable; the first remaining book is returned. Nothing is returned when the current book
// is the placeholder or no candidate is left. The context is not changed.
std::optional<CurrentBook> BookController::alternativeBook(const QList<BookRef> &tried) const
{
    if (m_context.currentBook().placeholder)
        return std::nullopt;
    const LibraryCatalogue catalogue = LibraryCatalogue::current(m_context.folders());
    for (const CatalogueEntry &collection : catalogue.collectionsInDisplayOrder()) {
        for (const CatalogueEntry &entry : catalogue.booksInDisplayOrder(collection.number)) {
            const BookRef ref{collection.number, entry.number};
            if (tried.contains(ref) || !catalogue.isUsableBook(ref))
                continue;
            CurrentBook book;
            book.ref = ref;
            book.folder = catalogue.bookFolder(ref);
            book.names = catalogue.names(ref);
            return book;
        }
    }
    return std::nullopt;
}

void BookController::chooseBook(const CurrentBook &book)
{
    m_context.setCurrentBook(book);
    // Only a real book is recorded in the catalogue; the placeholder is never stored as current.
    if (!book.placeholder)
        LibraryCatalogue::current(m_context.folders()).recordCurrentBook(book.ref);
}

QString BookController::openProblemText() const
{
    // The damaged-file text is the fallback, used for Damaged and for None alike.
    const char *key = "BookFileDamaged";
    switch (MainTable->lastOpenProblem()) {
    case Table::OpenProblem::Missing: key = "BookFileMissing"; break;
    case Table::OpenProblem::Unreadable: key = "BookFileUnreadable"; break;
    case Table::OpenProblem::ReadOnly: key = "BookFileReadOnly"; break;
    case Table::OpenProblem::Newer: key = "BookFileNewer"; break;
    case Table::OpenProblem::Damaged:
    case Table::OpenProblem::None: break;
    }
    return m_context.text(QStringLiteral("Messages"), QString::fromLatin1(key));
}

QString BookController::bookFilePath() const
{
    // The book file always has the fixed name bf.db; the folder is joined by concatenation and so
    // ends with a separator.
    return nativePath(m_context.currentBook().folder + QStringLiteral("bf.db"));
}

// Only AppError is turned into false, with a log entry; any other exception leaves this method.
bool BookController::OpenBook()
{
    try {
        // A backup or restore cut short is finished or undone first.
        if (!m_context.currentBook().placeholder)
            BookBackup::recoverInterrupted(m_context.currentBook().nativeFolder());
        const Profile settings = m_context.settings();
        // Without the setting, records are ordered by caption.
        const bool byCaption = settings.readBool(QStringLiteral("Interface"), QStringLiteral("SortByCaption"), true);
        // A record pending in the book shown before is not this book's: the
        // count panel shows the position from the first data change on.
        clearRecordFlags();
        MainTable->open(m_context.currentBook().folder, QStringLiteral("bf.db"),
                        byCaption ? Table::CaptionOrder : Table::DateOrder);
        return true;
    } catch (const AppError &error) {
        qCWarning(lcBook) << "opening" << m_context.currentBook().folder << "failed:" << error.message();
        return false;
    }
}

bool BookController::CloseBook()
{
    try {
        MainTable->close();
        // Closing drops a record that was started and not saved.
        clearRecordFlags();
        return true;
    } catch (const AppError &error) {
        qCWarning(lcBook) << "closing the book failed:" << error.message();
        return false;
    }
}

void BookController::MainTableNewRecord()
{
    // With stamps suppressed, the record is neither marked pending nor stamped, and
    // StampingNewRecord still ends cleared.
    if (!m_context.flags().suppressNewRecordStamps) {
        NewRecordPending = true;
        // The optional callback runs before any stamp is written.
        if (newRecordStarted)
            newRecordStarted();
        // Each stamp write can raise a data change; while this flag is set, the creation panel
        // keeps its text. On an exception the flag is cleared before rethrowing, so it cannot stay
        // set.
        StampingNewRecord = true;
        try {
            writeStamps(MainTable, QString());
            writeStamps(MainTable, QStringLiteral("Modified"));
        } catch (...) {
            StampingNewRecord = false;
            throw;
        }
    }
    StampingNewRecord = false;
}

void BookController::MainTableBeforePost()
{
    // When no bodyModified callback is set, a post writes no modification stamp.
    if (bodyModified && bodyModified())
        writeStamps(MainTable, QStringLiteral("Modified"));
}

void BookController::MainTableAfterChange()
{
    // Posting, cancelling or deleting ends any pending new record, so the count panel shows the
    // position again, e.g. position 3 of 10.
    NewRecordPending = false;
    if (MainTable->count() < 1)
        m_panels.count->setText(m_texts.noRecord);
    else
        m_panels.count->setText(m_texts.position(MainTable->position(), MainTable->count()));
}

void BookController::MainDataSourceDataChange()
{
    try {
        if (MainTable->count() < 1) {
            m_panels.created->setText(m_texts.noRecord);
            m_panels.modified->setText(m_texts.noRecord);
            m_panels.count->setText(m_texts.noRecord);
        } else {
            if (!StampingNewRecord)
                m_panels.created->setText(m_texts.stamp(MainTable->fieldValue(QStringLiteral("DayOfWeek")),
                                                        MainTable->fieldValue(QStringLiteral("Date")),
                                                        MainTable->fieldValue(QStringLiteral("Time"))));
            m_panels.modified->setText(m_texts.stamp(MainTable->fieldValue(QStringLiteral("ModifiedDayOfWeek")),
                                                     MainTable->fieldValue(QStringLiteral("ModifiedDate")),
                                                     MainTable->fieldValue(QStringLiteral("ModifiedTime"))));
            m_panels.count->setText(m_texts.position(MainTable->position(), MainTable->count()));
        }
    } catch (const AppError &error) {
        // A panel that cannot be built keeps its earlier text.
        qCWarning(lcBook) << "status panels not refreshed:" << error.message();
    }
    // This runs even when the panels above failed, so a pending record always shows the pending
    // count text. recordShown is emitted on each data change with the current key.
    if (NewRecordPending)
        m_panels.count->setText(m_texts.pending(MainTable->count()));
    Q_EMIT recordShown(MainTable->recordKey());
}
