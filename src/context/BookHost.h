#pragma once

#include "library/CatalogueTypes.h"

#include <QtGlobal>

class QString;
class QWidget;

// What the main window offers the windows that switch its book (the
// bookshelf, the create dialog, the organizer, help mode): they choose the book
// through the context and ask the window to close and open its tables.
class BookHost
{
public:
    virtual ~BookHost() = default;

    // Saves what the user typed into the current record before the book is
    // closed. False when that failed; the user has been told why.
    virtual bool savePendingRecord() = 0;
    // Close the tables / open them on the context's current book, ready for
    // editing; both report success and show nothing.
    virtual bool CloseBook() = 0;
    virtual bool OpenBook() = 0;
    // Why the last OpenBook failed, in the user's words: the book, the
    // cause and the file.
    virtual QString openFailureText() const = 0;
    // The two frame captions.
    virtual void showBookNames(const BookNames &names) = 0;
    // The controls that edit a book; off while the placeholder book shows.
    virtual void setBookEditingEnabled(bool enabled) = 0;
    // Puts the record into editing (starting one in an empty book) and adds
    // the text as a new last line of its body, the caret after it. Nothing
    // happens while the placeholder book is shown.
    virtual void appendBodyLine(const QString &text) = 0;
    // Moves to the record with that key (saving the one being left) and
    // selects the first place its body holds the words, one after the
    // other, the first at a word's start; false when the book has no such
    // record.
    virtual bool showRecord(qint64 recordKey, const QStringList &words) = 0;
    // The key of the record the window shows.
    virtual qint64 currentRecordKey() const = 0;
    // Where the user is in the book, to come back to after its tables were
    // closed and opened again: the record's key and its row in the list.
    struct Place
    {
        qint64 key = 0;
        int row = -1;
    };
    virtual Place currentPlace() const = 0;
    // The same record when the book still holds it, else the record now at
    // its row (the last one when the book got shorter).
    virtual void returnToPlace(const Place &place) = 0;
    // The window messages about the book belong to.
    virtual QWidget *hostWindow() = 0;
};
