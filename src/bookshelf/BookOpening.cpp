#include "bookshelf/BookOpening.h"

#include "bookshelf/BookshelfLog.h"
#include "context/AppContext.h"
#include "context/BookHost.h"
#include "help/ErrorOffer.h"
#include "library/LibraryCatalogue.h"
#include "platform/skin/SkinMessageBox.h"

namespace BookOpening {

bool openBook(AppContext &context, BookRef ref)
{
    BookHost &host = *context.bookHost();
    QWidget *parent = host.hostWindow();
    LibraryCatalogue catalogue = LibraryCatalogue::current(context.folders());
    const CatalogueBook entry = catalogue.book(ref);
    const BookNames &names = entry.names;
    // A damaged entry (a folder leading outside the data folder, numbers
    // beyond the counts) is refused before anything is closed.
    if (!entry.usable()) {
        qCWarning(lcBookshelf) << "book" << ref.collection << ref.book << "has no usable entry in" << catalogue.path();
        const QString messages = QStringLiteral("Messages");
        SkinMessageBox::show(parent, SkinMessageBox::Warning,
                             context.text(messages, QStringLiteral("BookNotOpened"))
                                 .arg(names.book, context.text(messages, QStringLiteral("BookEntryDamaged"))),
                             SkinMessageBox::OK);
        return false;
    }
    // Closing the tables drops an unsaved record: save it first.
    if (!host.savePendingRecord())
        return false;
    if (!host.CloseBook()) {
        offerErrorReport(parent, context.folders(), CloseFailedReport);
        return false;
    }
    const CurrentBook previous = context.currentBook();
    CurrentBook book;
    book.ref = ref;
    book.folder = entry.folder;
    book.names = names;
    context.setCurrentBook(book);
    if (host.OpenBook()) {
        host.showBookNames(names);
        if (previous.placeholder)
            host.setBookEditingEnabled(true);
        catalogue.recordCurrentBook(ref);
        return true;
    }
    // The user learns which book failed, why and where its file lies, as at
    // start-up, before the report is offered.
    qCWarning(lcBookshelf) << "book" << ref.collection << ref.book << "could not be opened from" << entry.folder;
    offerErrorReport(parent, context.folders(), OpenFailedReport, host.openFailureText());
    // The book that was open comes back, so the window is never left
    // without tables; the catalogue's current book is unchanged.
    context.setCurrentBook(previous);
    if (!host.OpenBook())
        qCWarning(lcBookshelf) << "the previous book could not be reopened:" << previous.folder;
    return false;
}

} // namespace BookOpening
