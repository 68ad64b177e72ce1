/*
 * Carries out the Backup and Restore commands on the current book. Each click saves the pending
 * record, asks for confirmation, remembers the user's place and closes the book. It then copies
 * the files with copyBook, reopens the book and returns to that place. Failures go to
 * offerErrorReport with a number for each stage, and a book that cannot be reopened ends the
 * program through endProgram. A successful backup stores today's date in the book's date table and
 * sets the book's backed-up flag in the library catalogue, which Restore checks before doing
 * anything.
 */
#include "tools/BackupCommands.h"

#include "book/Table.h"
#include "context/AppContext.h"
#include "context/BookHost.h"
#include "help/ErrorOffer.h"
#include "library/BookCopy.h"
#include "library/CatalogueKeys.h"
#include "library/LibraryCatalogue.h"
#include "platform/AppError.h"
#include "platform/FileOps.h"
#include "platform/NativePath.h"
#include "platform/skin/SkinMessageBox.h"
#include "settings/Messages.h"
#include "tools/ToolsLog.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QProgressDialog>
#include <QWidget>

namespace K = CatalogueKeys;

namespace {

// The program ends once the current command is over: the book it needs
// cannot be opened.
void endProgram()
{
    qCCritical(lcTools) << "the book cannot be opened again; the program ends";
    // The exit is queued on the event loop, so the running command finishes and unwinds before the
    // loop ends with exit code 1.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

} // namespace

BackupCommands::BackupCommands(AppContext &context) : m_context(context)
{
}

// Each call site passes a different report number, so the offer shown over the book window tells
// the failing stage apart.
void BackupCommands::offer(int report) const
{
    offerErrorReport(m_context.bookHost()->hostWindow(), m_context.folders(), report);
}

bool BackupCommands::reopen(int report)
{
    // On failure the offer is shown here, and the caller decides whether the program can go on
    // without the book.
    if (m_context.bookHost()->OpenBook())
        return true;
    offer(report);
    return false;
}

bool BackupCommands::copyBook(bool backup)
{
    keepCatalogueCopy(m_context.folders());
    QWidget *window = m_context.bookHost()->hostWindow();
    // The title is kept so it can be put back after the copy, whatever the result.
    const QString title = window->windowTitle();
    window->setWindowTitle(m_context.text(QStringLiteral("Captions"), QStringLiteral("BackUp")));
    const StampSuppression quiet(m_context.flags());

    // A window with the file being copied, once the copy takes longer than
    // half a second.
    QProgressDialog progress(window);
    progress.setWindowTitle(window->windowTitle());
    progress.setCancelButton(nullptr);
    // With no cancel button the copy cannot be interrupted from the dialog, and a copy under 500
    // ms never shows it.
    progress.setMinimumDuration(500);
    progress.setWindowModality(Qt::WindowModal);
    progress.setRange(0, 1000);
    BookBackup run(m_context.currentBook().nativeFolder(), [&progress](const QString &file, qint64 done, qint64 total) {
        progress.setLabelText(file);
        // Progress is scaled to 0..1000: 300 of 1200 bytes gives 300000 / 1200 = 250, and a zero
        // total shows the bar full.
        progress.setValue(total > 0 ? int(done * 1000 / total) : 1000);
    });
    // m_stopAt stays Nowhere unless a test sets it.
    run.setStopAt(m_stopAt);
    const BookBackup::Result result = backup ? run.backUp() : run.restore();
    progress.reset();
    window->setWindowTitle(title);
    // Any result other than Done is a failure; its numeric value goes to the log.
    if (result != BookBackup::Result::Done) {
        qCWarning(lcTools) << (backup ? "backup" : "restore") << "of" << m_context.currentBook().nativeFolder() << "failed:" << int(result);
        return false;
    }
    return true;
}

void BackupCommands::StampBackupDate()
{
    const CurrentBook &book = m_context.currentBook();
    const QString dateFolder = book.folder + QStringLiteral("Date\\");
    // The date table starts from the template's d.db, copied into the book's Date folder.
    // book.folder must end in a backslash for these paths to join.
    if (!FileOps::copyFile(nativePath(m_context.folders().templatesFolder() + QStringLiteral("Date\\d.db")),
                           nativePath(dateFolder + QStringLiteral("d.db")))) {
        offer(4);
        return;
    }
    // Any AppError from the table returns before the catalogue is touched, so the backed-up flag
    // is written only after the date is stored.
    try {
        Table dates;
        dates.open(dateFolder, QStringLiteral("d.db"));
        dates.insert();
        dates.setFieldValue(QStringLiteral("Date"), QDate::currentDate());
        dates.post();
        dates.close();
    } catch (const AppError &error) {
        qCWarning(lcTools) << "the backup date could not be kept:" << error.message();
        offer(5);
        return;
    }
    // The flag is written to the current library's catalogue under the book's collection section,
    // which is the same key RestoreBackUpButtonClick reads. flush writes it now rather than when
    // the Profile goes out of scope.
    Profile catalogue(LibraryCatalogue::current(m_context.folders()).path());
    catalogue.writeBool(K::collectionSection(book.ref.collection), K::isBackUp(book.ref.book), true);
    catalogue.flush();
}

QString BackupCommands::ReadBackupDate() const
{
    try {
        Table dates;
        dates.open(m_context.currentBook().folder + QStringLiteral("Date\\"), QStringLiteral("d.db"));
        QString text;
        // An empty table gives an empty string, not the "NO DATE" of the failure branch; only the
        // first row's date is shown.
        if (dates.count() > 0) {
            dates.first();
            text = QLocale::system().toString(dates.fieldValue(QStringLiteral("Date")).toDate(), QLocale::ShortFormat);
        }
        dates.close();
        return text;
    } catch (const AppError &error) {
        qCInfo(lcTools) << "no backup date:" << error.message();
        return QStringLiteral("NO DATE");
    }
}

void BackupCommands::BackUpButtonClick()
{
    BookHost &host = *m_context.bookHost();
    QWidget *window = host.hostWindow();
    // Closing the tables would drop what was typed.
    if (!host.savePendingRecord())
        return;
    // The book stays in the window while the user decides; the tables are
    // closed only for the copy.
    if (!Messages::askWarning(window, m_context.folders(), QStringLiteral("BeforeBackUp")))
        return;
    // The place is taken while the book is still open so it can be restored after reopening.
    const BookHost::Place place = host.currentPlace();
    // A book that will not close is left as it was, and no copy is tried.
    if (!host.CloseBook()) {
        offer(9);
        return;
    }
    // After a failed copy the book is reopened as it stands and the user is put back; if even that
    // fails, the program cannot go on without its book.
    if (!copyBook(true)) {
        offer(10);
        if (reopen(11))
            host.returnToPlace(place);
        else
            endProgram();
        return;
    }
    // A successful copy followed by a failed reopen also ends the program.
    if (!reopen(3)) {
        endProgram();
        return;
    }
    // In a large book finding one's record again is work: the user is put
    // back where they were.
    host.returnToPlace(place);
    // The date is stamped only after a successful copy and reopen. A failure there shows its own
    // offer, yet the success box still follows.
    StampBackupDate();
    SkinMessageBox::show(window, SkinMessageBox::Information,
                         Messages::text(m_context.folders(), QStringLiteral("SuccessBackUp")), SkinMessageBox::Yes);
}

void BackupCommands::RestoreBackUpButtonClick()
{
    BookHost &host = *m_context.bookHost();
    QWidget *window = host.hostWindow();
    const CurrentBook &book = m_context.currentBook();
    const Profile catalogue(LibraryCatalogue::current(m_context.folders()).path());
    // Without the catalogue flag there is nothing to restore, and the warning comes before
    // anything is saved or closed.
    if (!catalogue.readBool(K::collectionSection(book.ref.collection), K::isBackUp(book.ref.book), false)) {
        SkinMessageBox::show(window, SkinMessageBox::Warning,
                             Messages::text(m_context.folders(), QStringLiteral("NoRestore")), SkinMessageBox::Yes);
        return;
    }
    if (!host.savePendingRecord())
        return;
    if (!Messages::askWarning(window, m_context.folders(), QStringLiteral("BeforeRestore")))
        return;
    const BookHost::Place place = host.currentPlace();
    if (!host.CloseBook()) {
        offer(12);
        return;
    }
    // After a failed restore the book is reopened, and the user is put back at the saved place
    // when that works.
    if (!copyBook(false)) {
        offer(14);
        if (reopen(15))
            host.returnToPlace(place);
        return;
    }
    if (!reopen(16)) {
        endProgram();
        return;
    }
    // The same record when the backup has it, else the one at its row.
    host.returnToPlace(place);
    // The success text is followed by the backup date, read from the date table once the book is
    // open again.
    SkinMessageBox::show(window, SkinMessageBox::Information,
                         Messages::text(m_context.folders(), QStringLiteral("SuccessRestoreBackUp")) + u' '
                             + ReadBackupDate(),
                         SkinMessageBox::Yes);
}
