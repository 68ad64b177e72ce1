// Renders the program's windows offscreen into PNG files, over a scratch
// data folder, so their look can be reviewed without a desktop: the main
// window in English and German, the editor's views and dialogs, and the
// main window in every skin.
//   screenshots <output folder>

#include "app/Application.h"
#include "context/AppContext.h"
#include "app/book/BookController.h"
#include "app/editor/EditorPane.h"
#include "app/window/TMainForm.h"
#include "book/DBGrid.h"
#include "editor/FindReplaceDialog.h"
#include "editor/FontDialog.h"
#include "book/DBRichEdit.h"
#include "book/Table.h"
#include "bookshelf/BookOpening.h"
#include "bookshelf/LibraryCreation.h"
#include "bookshelf/LibraryWindows.h"
#include "bookshelf/TCollectionForm.h"
#include "bookshelf/TCreateNewBooksOrCollectionForm.h"
#include "bookshelf/TSearchForm.h"
#include "library/LibraryLocation.h"
#include "organizer/OrganizerListBox.h"
#include "organizer/TDeletedBooksForm.h"
#include "organizer/TEditCollectionForm.h"
#include "organizer/TRenameForm.h"
#include "platform/NativePath.h"
#include "platform/widgets/Balloon.h"
#include "platform/widgets/BalloonService.h"
#include "platform/effects/Effects.h"
#include "platform/skin/CalculatorDialog.h"
#include "platform/skin/SkinData.h"
#include "tools/TCalendarForm.h"
#include "export/TWordForm.h"
#include "app/options/TTuneForm.h"
#include "help/TAboutForm.h"
#include "help/TFirstRunForm.h"
#include "help/TSplashForm.h"
#include "tour/GuidedTour.h"
#include "tour/HelpMode.h"
#include "tour/THelpTourButtonsForm.h"
#include "export/WordExporter.h"
#include "settings/AppearancePass.h"
#include "settings/Profile.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPainter>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

// Shows the window and then runs ten rounds of events so layout and painting finish before the
// grab. The name gets ".png" appended, a "wrote" or "FAILED" line is printed, and the window is
// left shown.
bool save(QWidget &window, const QString &folder, const QString &name)
{
    window.show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    const bool ok = window.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// The same ten rounds of events, for widgets that are already visible and have just changed.
void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

// For pictures composed from several grabs; it prints the same "wrote" or "FAILED" line as save.
bool savePixmap(const QPixmap &picture, const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    const bool ok = picture.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// A record with some formatting, so the editor shots show rich text.
void writeSampleRecord(TMainForm &form)
{
    Table *table = form.book().table();
    // An insert that is still pending is dropped rather than posted with the sample.
    if (table->state() == Table::State::Insert)
        table->cancel();
    table->insert();
    table->setFieldValue("Caption", QStringLiteral("Garden plans"));
    // Description takes raw RTF bytes; the bold and italic runs are what the editor shots show.
    table->setFieldValue("Description", QByteArray(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
        "{\\b Spring} list for the garden\\par Sow tomatoes and peppers indoors\\par "
        "Prune the apple trees before the buds open\\par {\\i Order seeds:} beans, peas, carrots\\par "
        "Mend the fence by the shed\\par Plant the tulip bulbs along the path}"));
    table->post();
    // One caption is Cyrillic, so the literals are decoded as UTF-8.
    for (const char *caption : {"Reading list", "Recipes: lentil soup", "Trip to the coast", "Birthday ideas",
                                "Книги на лето", "Notes from the meeting"}) {
        table->insert();
        table->setFieldValue("Caption", QString::fromUtf8(caption));
        table->post();
    }
    // The garden record is located again and left in edit state; saveFontDialog later depends on
    // its text containing "Sow tomatoes".
    table->locate(QStringLiteral("Garden plans"));
    table->edit();
}

// The font dialog as the font command opens it: on words of the sample
// record set in a font, size and colour of their own, in English and
// German. The record is left as it was.
bool saveFontDialog(TMainForm &form, const QString &folder)
{
    DBRichEdit *body = form.editor().bodyEditor();
    const QString words = QStringLiteral("Sow tomatoes");
    const int at = int(body->text().indexOf(words));
    // If the words are missing, no picture is taken and false is returned.
    if (at < 0)
        return false;
    body->setSelection(at, int(words.size()));
    CharAttributes look = body->selectionAttributes();
    look.fontName = QStringLiteral("Liberation Serif");
    look.pointSize = 16;
    look.italic = true;
    look.color = QColor(0, 90, 160);
    body->setSelectionFont(look);
    // The selection collapses to a caret four characters in, at the start of "tomatoes", inside
    // the restyled run, so the dialog reads that run's font, size and colour.
    body->setSelection(at + 4, 0);
    bool ok = true;
    for (const char *language : {"English", "German"}) {
        form.switchLanguage(QString::fromLatin1(language));
        form.editor().prepareFontDialog();
        FontDialog *dialog = form.editor().fontDialog();
        // Compares the text of the language name, not the pointer, to choose the file name.
        ok &= save(*dialog, folder, language == QByteArray("English") ? QStringLiteral("font-dialog")
                                                                     : QStringLiteral("font-dialog-german"));
        dialog->hide();
    }
    form.switchLanguage(QStringLiteral("English"));
    // Cancelling drops the font change, and edit puts the record back into the state the later
    // shots expect.
    form.book().table()->cancel();
    form.book().table()->edit();
    return ok;
}

// The main window in every skin of the Skins folder, with the toolbar shown
// so the glyph set each skin takes is visible too.
// The status bar as a book of a million records shows it, at the window's
// default width; the panels show their texts again afterwards.
bool saveLongestCount(TMainForm &form, const QString &folder, const QString &name)
{
    auto *panel = form.findChild<QLabel *>(QStringLiteral("RecCountStatusPanel"));
    auto *bar = form.findChild<QWidget *>(QStringLiteral("MainStatusBar"));
    if (!panel || !bar)
        return false;
    // A count of a million as the widest text the panel has to fit; only the status bar is
    // grabbed.
    panel->setText(form.texts().status.position(1000000, 1000000));
    settle();
    const bool ok = savePixmap(bar->grab(), folder, name);
    // Rewrites the panel from the real record counts.
    form.book().MainDataSourceDataChange();
    return ok;
}

bool saveSkins(TMainForm &form, const QString &folder)
{
    bool ok = true;
    // Turns the editor toolbar on once before the loop; it is not turned off again.
    form.editor().EditorInstrumentsButtonClick();
    // Only *.skn files in a Skins folder next to the executable are used, in the order the
    // directory listing gives.
    const QStringList skins = QDir(QCoreApplication::applicationDirPath() + "/Skins").entryList({"*.skn"}, QDir::Files);
    for (const QString &skin : skins) {
        // The choice is written to the settings file and then read back by loadSkin; a skin that
        // fails to load is reported and skipped without stopping the rest.
        AppearancePass::recordSkin(form.context().folders().settingsFile(), skin);
        if (!AppearancePass::loadSkin(form.context().folders())) {
            std::printf("FAILED %s: %s\n", qPrintable(skin), qPrintable(SkinData::shared().lastError()));
            ok = false;
            continue;
        }
        // After a skin loads, the editor look and record fonts are applied again before the shot.
        form.applyEditorLook();
        form.applyRecordFonts();
        ok &= save(form, folder, QStringLiteral("skin-") + QFileInfo(skin).completeBaseName());
    }
    return ok;
}

// A window with the balloon that points into it, drawn where it stands.
bool saveWithBalloon(QWidget &window, Balloon *balloon, const QString &folder, const QString &name)
{
    settle();
    QPixmap shot = window.grab();
    if (!balloon)
        return savePixmap(shot, folder, name);
    // The union of both geometries in screen coordinates; each grab is drawn at its offset from
    // the union's top left. A window at (100,100) and a balloon at (80,300) give a union starting
    // at (80,100), so the window is drawn at (20,0). Areas neither covers stay transparent.
    const QRect outer = window.geometry().united(balloon->geometry());
    QPixmap picture(outer.size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawPixmap(window.geometry().topLeft() - outer.topLeft(), shot);
    painter.drawPixmap(balloon->geometry().topLeft() - outer.topLeft(), balloon->grab());
    painter.end();
    return savePixmap(picture, folder, name);
}

void addNote(TMainForm &form, const char *caption, const char *rtf)
{
    // Like writeSampleRecord, but the record stays posted and is not reopened for editing.
    Table *table = form.book().table();
    if (table->state() == Table::State::Insert)
        table->cancel();
    table->insert();
    table->setFieldValue("Caption", QString::fromUtf8(caption));
    table->setFieldValue("Description", QByteArray(rtf));
    table->post();
}

// The library search with results from three books: notes about the garden
// go into two more books first (once), then the window answers "garden".
bool saveLibrarySearch(TMainForm &form, const QString &folder, const QString &suffix)
{
    AppContext &context = form.context();
    // The notes are written only on the first call, so the German pass searches the same books
    // without adding them twice. The book shown before is opened again afterwards.
    static bool notesWritten = false;
    if (!notesWritten) {
        notesWritten = true;
        const BookRef shown = context.currentBook().ref;
        BookOpening::openBook(context, {2, 1});
        addNote(form, "Community garden", "{\\rtf1\\ansi Budget for the community garden: seeds, tools and a water butt.}");
        BookOpening::openBook(context, {3, 2});
        addNote(form, "Garden chairs", "{\\rtf1\\ansi Fold the two garden chairs into the boot before the sun cream.}");
        BookOpening::openBook(context, shown);
    }
    auto *search = new TSearchForm(context, &form);
    search->show();
    // Waits at most 500 rounds of events while the form is indexing; if it is still indexing after
    // that, the shot is taken anyway.
    for (int i = 0; i < 500 && search->indexing(); ++i)
        QCoreApplication::processEvents();
    search->findChild<QLineEdit *>(QStringLiteral("SearchEdit"))->setText(QStringLiteral("garden"));
    const bool ok = save(*search, folder, QStringLiteral("library-search") + suffix);
    search->close();
    settle();
    return ok;
}

// The windows that are open, as they stand on the screen: each top-level
// window in the order given, then every balloon that is open.
bool saveScene(TMainForm &form, const QList<QWidget *> &windows, const QString &folder, const QString &name)
{
    settle();
    QList<QWidget *> shown;
    for (QWidget *w : windows)
        if (w && w->isVisible())
            shown << w;
    // Balloon slots from 0 to BookmarkSlot inclusive are checked. Balloons are appended after the
    // windows, so they are painted over them.
    for (int slot = 0; slot <= BalloonService::BookmarkSlot; ++slot)
        if (Balloon *b = form.context().balloons()->balloon(slot); b && b->isVisible())
            shown << b;
    // A default QRect is null, and uniting it with a geometry gives that geometry, so the first
    // shown widget starts the bounds.
    QRect outer;
    for (QWidget *w : std::as_const(shown))
        outer = outer.united(w->geometry());
    QPixmap picture(outer.size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (QWidget *w : std::as_const(shown))
        painter.drawPixmap(w->geometry().topLeft() - outer.topLeft(), w->grab());
    painter.end();
    return savePixmap(picture, folder, name);
}

// The welcome window of a first run, and help mode: its welcome balloon and
// four steps of the tour (the bookshelf, the create dialog being filled in,
// the record being written, the organizer).
bool saveHelpMode(TMainForm &form, const QString &folder, const QString &suffix)
{
    bool ok = true;
    {
        TFirstRunForm welcome(form.context(), &form);
        // The form lives on the stack inside this block, so deletion on close is turned off and
        // the destructor at the closing brace is the only one.
        welcome.setAttribute(Qt::WA_DeleteOnClose, false);
        ok &= save(welcome, folder, QStringLiteral("first-run-welcome") + suffix);
    }
    // Fast timing lets each step finish within the wait below.
    form.helpMode().setTiming(TourTiming::fast());
    form.HelpButtonClick();
    GuidedTour *tour = form.helpMode().tour();
    if (!tour)
        return false;
    // Clicks Start until the tour reaches the step or help mode ends. After each click it waits up
    // to 400 rounds of 2 ms, about 0.8 s, while text is still being typed or the Start button is
    // disabled.
    const auto runTo = [&](int step) {
        // The help mode's tour is checked before the captured tour pointer is used, so the loop
        // stops once the tour has gone.
        while (form.helpMode().tour() && tour->step() < step) {
            tour->StartButtonClick();
            for (int i = 0; i < 400 && (tour->typing() || !tour->controlWindow()->startButton()->isEnabled()); ++i) {
                QCoreApplication::processEvents();
                QThread::msleep(2);
            }
            settle();
        }
    };
    LibraryWindows &windows = form.libraryWindows();
    ok &= saveScene(form, {&form, tour->controlWindow()}, folder, QStringLiteral("help-mode-welcome") + suffix);
    runTo(2);
    ok &= saveScene(form, {&form, windows.browser(), tour->controlWindow()}, folder,
                    QStringLiteral("tour-bookshelf") + suffix);
    runTo(5);
    ok &= saveScene(form, {&form, windows.browser(), windows.createDialog(), tour->controlWindow()}, folder,
                    QStringLiteral("tour-create-dialog") + suffix);
    runTo(13);
    ok &= saveScene(form, {&form, tour->controlWindow()}, folder, QStringLiteral("tour-record") + suffix);
    runTo(41);
    ok &= saveScene(form, {&form, windows.browser(), windows.organizer(), tour->controlWindow()}, folder,
                    QStringLiteral("tour-organizer") + suffix);
    // After the stop, waits up to 20 settles for help mode to switch off, then closes the
    // end-of-help balloon so later shots do not show it.
    tour->StopButtonClick();
    for (int i = 0; i < 20 && form.helpMode().isOn(); ++i)
        settle();
    form.context().balloons()->close(BalloonService::EndOfHelpSlot);
    return ok;
}

// A library of three collections: one long book name, and a shelf of
// fifteen books whose fourteenth is open.
void buildSampleLibrary(AppContext &context)
{
    const std::optional<int> work = LibraryCreation::createCollection(context, QStringLiteral("Work"));
    const std::optional<int> travel = LibraryCreation::createCollection(context, QStringLiteral("Travel"));
    // If either collection cannot be created, no books are made.
    if (!work || !travel)
        return;
    const char *books[] = {"Budget", "Clients", "Contracts", "Deadlines", "Hiring", "Ideas", "Invoices",
                           "Meetings", "Notes", "Plans", "Projects", "Reports", "Suppliers", "Team", "Training"};
    for (const char *name : books)
        LibraryCreation::createBook(context, *work, QString::fromLatin1(name));
    LibraryCreation::createBook(context, *travel, QStringLiteral("Journey along the northern coast of Norway"));
    LibraryCreation::createBook(context, *travel, QStringLiteral("Packing list"));
    context.flags().newBookCreated = false;
}

bool saveLibraryWindows(TMainForm &form, const QString &folder, const QString &suffix)
{
    bool ok = true;
    LibraryWindows &windows = form.libraryWindows();
    TCollectionForm *browser = windows.rebuildBrowser();
    // The general balloon, if one is open, is drawn into the bookshelf picture; the book info
    // balloon is hidden before the dialog shot.
    ok &= saveWithBalloon(*browser, form.context().balloons()->balloon(BalloonService::GeneralSlot), folder,
                          QStringLiteral("bookshelf") + suffix);
    browser->hideBookInfoBalloon();

    browser->CreateNewBookButtonClick();
    TCreateNewBooksOrCollectionForm *dialog = windows.createDialog();
    // The first shot has only a book name filled in; the second ticks the new-collection box and
    // names the collection.
    dialog->findChild<QLineEdit *>(QStringLiteral("BookNameEdit"))->setText(QStringLiteral("Holidays 2027"));
    ok &= save(*dialog, folder, QStringLiteral("create-dialog") + suffix);
    dialog->findChild<QCheckBox *>(QStringLiteral("CreateOnNewCollectionRadioBox"))->setChecked(true);
    dialog->findChild<QLineEdit *>(QStringLiteral("CollectionNameEdit"))->setText(QStringLiteral("Family"));
    ok &= save(*dialog, folder, QStringLiteral("create-dialog-new-collection") + suffix);
    // Both windows are closed, so nothing is created and the next shots start from the main
    // window.
    dialog->close();
    windows.closeBrowser();
    return ok;
}

// The organizer with two collections side by side and three books chosen,
// and the rename dialog.
bool saveOrganizer(TMainForm &form, const QString &folder, const QString &suffix)
{
    bool ok = true;
    TEditCollectionForm organizer(form.context(), form.libraryWindows(), 1, &form);
    if (!organizer.start())
        return false;
    using Side = TEditCollectionForm::Side;
    OrganizerListBox *left = organizer.collectionList(Side::Left);
    OrganizerListBox *right = organizer.collectionList(Side::Right);
    // One loop walks both lists using the left list's row count, so the right list needs at least
    // as many rows.
    for (int row = 0; row < left->count(); ++row) {
        if (left->item(row)->text() == QStringLiteral("Work"))
            left->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        if (right->item(row)->text() == QStringLiteral("Travel"))
            right->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    // The clicks fill each side's book list for the chosen collection. Rows 1, 2 and 4 of the left
    // book list are then selected.
    organizer.CollectionListClick(Side::Left);
    organizer.CollectionListClick(Side::Right);
    for (int row : {1, 2, 4})
        organizer.bookList(Side::Left)->item(row)->setSelected(true);
    ok &= save(organizer, folder, QStringLiteral("organizer") + suffix);
    TRenameForm rename(form.context(), QStringLiteral("Packing list"), &form);
    ok &= save(rename, folder, QStringLiteral("rename-dialog") + suffix);
    rename.close();
    // Cancel, so none of the choices are applied.
    organizer.CancelButtonClick();
    return ok;
}

// The organizer with the named books of "Work" chosen on the left.
void chooseWorkBooks(TEditCollectionForm &organizer, const QStringList &books)
{
    using Side = TEditCollectionForm::Side;
    OrganizerListBox *collections = organizer.collectionList(Side::Left);
    for (int row = 0; row < collections->count(); ++row)
        if (collections->item(row)->text() == QStringLiteral("Work"))
            collections->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    organizer.CollectionListClick(Side::Left);
    OrganizerListBox *list = organizer.bookList(Side::Left);
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setSelected(books.contains(list->item(row)->text()));
}

// Runs the organizer's Apply and answers its question with the button; the
// question is saved under the name when one is given.
bool applyAnswering(TEditCollectionForm &organizer, const QString &button, const QString &folder, const QString &name)
{
    bool ok = true;
    // Polls every 20 ms for the active modal message box, because a question opened by
    // ApplyButtonClick holds control until it is answered. Once the box is found the timer stops,
    // the box is saved if a name is given, and the button with the given object name is clicked.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        if (!name.isEmpty())
            ok &= save(*box, folder, name);
        if (auto *b = box->findChild<QPushButton *>(button))
            b->click();
    });
    answer.start(20);
    organizer.ApplyButtonClick();
    return ok;
}

// Deleting books: the question before the commit (the open book with its
// records and two more), and the list of deleted books, in English and
// German.
bool saveDeletedBooks(TMainForm &form, const QString &folder)
{
    bool ok = true;
    // Pairs of language and file suffix; English has an empty suffix.
    const QString languages[][2] = {{QStringLiteral("English"), QString()}, {QStringLiteral("German"), QStringLiteral("-german")}};
    for (const auto &[language, suffix] : languages) {
        form.switchLanguage(language);
        TEditCollectionForm organizer(form.context(), form.libraryWindows(), 1, &form);
        if (!organizer.start())
            return false;
        organizer.show();
        chooseWorkBooks(organizer, {QStringLiteral("Team"), QStringLiteral("Training"), QStringLiteral("Budget")});
        // Answered No, so the question is captured and nothing is deleted.
        organizer.DeleteBookClick(TEditCollectionForm::Left);
        ok &= applyAnswering(organizer, QStringLiteral("MSG_BTN_NO"), folder, QStringLiteral("organizer-delete-question") + suffix);
        organizer.CancelButtonClick();
    }
    form.switchLanguage(QStringLiteral("English"));
    {
        // This pass answers Yes without a picture, so Clients, Hiring and Invoices really are
        // deleted; the deleted-books list then has entries, and the library stays changed for the
        // shots that follow.
        TEditCollectionForm organizer(form.context(), form.libraryWindows(), 1, &form);
        if (!organizer.start())
            return false;
        organizer.show();
        chooseWorkBooks(organizer, {QStringLiteral("Clients"), QStringLiteral("Hiring"), QStringLiteral("Invoices")});
        organizer.DeleteBookClick(TEditCollectionForm::Left);
        applyAnswering(organizer, QStringLiteral("MSG_BTN_YES"), folder, QString());
        organizer.close();
    }
    form.libraryWindows().closeBrowser();
    for (const auto &[language, suffix] : languages) {
        form.switchLanguage(language);
        TEditCollectionForm organizer(form.context(), form.libraryWindows(), 1, &form);
        if (!organizer.start())
            return false;
        TDeletedBooksForm list(form.context(), organizer);
        // Selects the second entry when there is more than one.
        if (list.bookList()->topLevelItemCount() > 1)
            list.bookList()->setCurrentItem(list.bookList()->topLevelItem(1));
        ok &= save(list, folder, QStringLiteral("organizer-deleted-books") + suffix);
        list.close();
        organizer.CancelButtonClick();
    }
    form.switchLanguage(QStringLiteral("English"));
    return ok;
}

// A calendar where it opens, over the main window's top left corner.
bool saveCalendar(TMainForm &form, const QString &folder)
{
    // The calendar is parented to the form; the picture covers both frame geometries on white, and
    // each grab is placed by its geometry.
    auto *calendar = new TCalendarForm(form.context(), &form);
    calendar->show();
    settle();
    const QRect outer = form.frameGeometry().united(calendar->frameGeometry());
    QPixmap picture(outer.size());
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(form.geometry().topLeft() - outer.topLeft(), form.grab());
    painter.drawPixmap(calendar->geometry().topLeft() - outer.topLeft(), calendar->grab());
    painter.end();
    calendar->close();
    return savePixmap(picture, folder, QStringLiteral("calendar"));
}

// The calculator in a light and a dark skin, in the middle of a sum.
bool saveCalculator(TMainForm &form, const QString &folder)
{
    bool ok = true;
    // One light and one dark skin, each recorded and then loaded; the result of loadSkin is not
    // checked here. The keys "1280*1.5" leave a sum half entered.
    for (const char *skin : {"BlueMorph.skn", "Midnight.skn"}) {
        AppearancePass::recordSkin(form.context().folders().settingsFile(), QString::fromLatin1(skin));
        AppearancePass::loadSkin(form.context().folders());
        CalculatorDialog calculator(&form);
        calculator.setTexts(form.context().text("Captions", "Calculator"), form.context().text("Captions", "CalculatorError"));
        for (QChar key : QStringLiteral("1280*1.5"))
            calculator.pressKey(key);
        ok &= save(calculator, folder, QStringLiteral("calculator-") + QFileInfo(QString::fromLatin1(skin)).completeBaseName());
    }
    // BlueMorph is put back for the shots that follow.
    AppearancePass::recordSkin(form.context().folders().settingsFile(), QStringLiteral("BlueMorph.skn"));
    AppearancePass::loadSkin(form.context().folders());
    return ok;
}

// The properties panel in the editor's place.
bool saveProperties(TMainForm &form, const QString &folder)
{
    // The button toggles the panel, so a second click brings the editor back.
    form.DocumentPropetiesButtonClick();
    const bool ok = save(form, folder, QStringLiteral("document-properties"));
    form.DocumentPropetiesButtonClick();
    return ok;
}

// The export dialog, and the open book exported for a word processor to
// render (scripts/screenshot turns it into pictures of its pages).
bool saveWordExport(TMainForm &form, const QString &folder, const QString &suffix)
{
    TWordForm dialog(form.context(), [](const QVariant &, const QVariant &date, const QVariant &time) {
        return date.toString() + QStringLiteral("  ") + time.toString();
    }, &form);
    bool ok = save(dialog, folder, QStringLiteral("word-export-dialog") + suffix);
    // The document is exported only on the English pass; an old file is removed first, and the
    // export must report Done.
    if (suffix.isEmpty()) {
        const QString document = folder + QStringLiteral("/export-sample.docx");
        QFile::remove(document);
        WordExporter exporter(WordExportOptions::load(form.context().settings()),
                              [&form](const QVariant &day, const QVariant &date, const QVariant &time) {
                                  return form.texts().status.stamp(day, date, time);
                              });
        ok &= exporter.exportBook(form.context().currentBook().folder, true, form.context().currentBook().names.book,
                                  std::nullopt, document) == WordExporter::Result::Done;
    }
    dialog.close();
    return ok;
}

// The four pages of the options.
bool saveOptions(TMainForm &form, const QString &folder, const QString &suffix)
{
    bool ok = true;
    TTuneForm options(form, form.context());
    // The order of the names matches the page values 0 to 3 passed to showPage.
    const char *names[4] = {"font", "language", "calculator", "effects"};
    for (int page = 0; page < 4; ++page) {
        options.showPage(TTuneForm::Page(page));
        ok &= save(options, folder, QStringLiteral("options-%1%2").arg(QString::fromLatin1(names[page]), suffix));
    }
    options.CancelButtonClick();
    return ok;
}

// The splash over the main window, and the About window.
bool saveSplashAndAbout(TMainForm &form, const QString &folder)
{
    bool ok = true;
    auto *splash = new TSplashForm(form.context().folders().program, &form);
    splash->show();
    ok &= save(form, folder, QStringLiteral("splash"));
    splash->close();
    TAboutForm about(form.context(), &form);
    ok &= save(about, folder, QStringLiteral("about"));
    return ok;
}

// The bookshelf of a library without collections; the catalogue is put
// back afterwards.
bool saveEmptyLibrary(TMainForm &form, const QString &folder)
{
    QFile catalogue(nativePath(LibraryLocation::cataloguePath(form.context().folders())));
    if (!catalogue.open(QIODevice::ReadWrite))
        return false;
    // The catalogue is replaced by one with zero collections while the bookshelf is shot, then the
    // kept bytes are written back. If it cannot be reopened, false is returned and the catalogue
    // stays empty.
    const QByteArray kept = catalogue.readAll();
    catalogue.resize(0);
    catalogue.write("[Collections]\r\nCount=0\r\n");
    catalogue.close();
    TCollectionForm *browser = form.libraryWindows().rebuildBrowser();
    const bool ok = save(*browser, folder, QStringLiteral("bookshelf-empty-library"));
    form.libraryWindows().closeBrowser();
    if (!catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    catalogue.write(kept);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots <output folder>\n");
        return 2;
    }
    // Offscreen is forced here, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Data and settings go to a temporary folder that is removed when main returns; they are set
    // before Application is created so it reads them.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());

    Application app(argc, argv);
    Effects::setInstant(true);  // pictures of the finished state, not of a transition
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    bool ok = true;
    AppContext context(QCoreApplication::applicationDirPath());
    TMainForm form(context);
    context.flags().welcomeOnFirstRun = false;  // it has its own picture
    {
        // The pictures show the windows themselves; the splash has its own.
        Profile settings = context.settings();
        settings.writeBool(QStringLiteral("Splash"), QStringLiteral("Show"), false);
        settings.flush();
    }
    // The English shots come first, then German and Russian, each with its widest status count,
    // and the window ends in English.
    writeSampleRecord(form);
    ok &= save(form, folder, QStringLiteral("main-window"));
    ok &= saveLongestCount(form, folder, QStringLiteral("status-bar-longest-count"));
    form.switchLanguage(QStringLiteral("German"));
    ok &= save(form, folder, QStringLiteral("main-window-german"));
    ok &= saveLongestCount(form, folder, QStringLiteral("status-bar-longest-count-german"));
    form.switchLanguage(QStringLiteral("Russian"));
    ok &= save(form, folder, QStringLiteral("main-window-russian"));
    ok &= saveLongestCount(form, folder, QStringLiteral("status-bar-longest-count-russian"));
    form.switchLanguage(QStringLiteral("English"));

    form.editor().EditorInstrumentsButtonClick();
    form.editor().bodyEditor()->setFocus();
    // Selects the first six characters so the toolbar shows the state of a selection.
    form.editor().bodyEditor()->setSelection(0, 6);
    ok &= save(form, folder, QStringLiteral("editor-toolbar"));

    // Both buttons toggle, so each is clicked twice to return to the plain editor.
    form.FullWindowEditorButtonClick();
    ok &= save(form, folder, QStringLiteral("editor-full-window"));
    form.FullWindowEditorButtonClick();
    form.editor().EditorInstrumentsButtonClick();

    // The strip with three bookmarks and the balloon of the second; the
    // balloon is a window of its own, drawn onto the picture where it stands.
    for (int line : {0, 2, 4}) {
        form.editor().bodyEditor()->setSelection(form.editor().bodyEditor()->lineStartIndex(line), 0);
        form.editor().NewBookmarkButtonClick();
    }
    settle();
    form.editor().BookmarkPageControlMouseMove(1);
    settle();
    {
        QPixmap picture = form.grab();
        if (Balloon *balloon = form.context().balloons()->balloon(BalloonService::BookmarkSlot)) {
            QPainter painter(&picture);
            painter.drawPixmap(balloon->geometry().topLeft() - form.geometry().topLeft(), balloon->grab());
        }
        ok &= savePixmap(picture, folder, QStringLiteral("bookmark-strip-balloon"));
    }
    form.editor().HideBookmarkStrip();

    form.editor().FindButtonClick();
    form.editor().findDialog()->setFindText(QStringLiteral("garden"));
    ok &= save(*form.editor().findDialog(), folder, QStringLiteral("find-dialog"));
    form.editor().findDialog()->close();
    form.editor().ReplaceButtonClick();
    form.editor().replaceDialog()->setFindText(QStringLiteral("tomatoes"));
    form.editor().replaceDialog()->setReplaceText(QStringLiteral("cucumbers"));
    ok &= save(*form.editor().replaceDialog(), folder, QStringLiteral("replace-dialog"));
    form.editor().replaceDialog()->close();
    ok &= saveFontDialog(form, folder);

    // The sample library and record are in place before any of the library shots.
    buildSampleLibrary(context);
    BookOpening::openBook(context, {2, 14});
    writeSampleRecord(form);
    ok &= saveLibraryWindows(form, folder, QString());
    ok &= saveLibrarySearch(form, folder, QString());
    ok &= saveOrganizer(form, folder, QString());
    ok &= saveProperties(form, folder);
    ok &= saveWordExport(form, folder, QString());
    form.switchLanguage(QStringLiteral("German"));
    ok &= saveLibraryWindows(form, folder, QStringLiteral("-german"));
    ok &= saveLibrarySearch(form, folder, QStringLiteral("-german"));
    ok &= saveOrganizer(form, folder, QStringLiteral("-german"));
    ok &= saveWordExport(form, folder, QStringLiteral("-german"));
    form.switchLanguage(QStringLiteral("English"));
    ok &= saveEmptyLibrary(form, folder);
    ok &= saveCalendar(form, folder);
    ok &= saveCalculator(form, folder);
    ok &= saveOptions(form, folder, QString());
    ok &= saveSplashAndAbout(form, folder);
    ok &= saveHelpMode(form, folder, QString());
    form.switchLanguage(QStringLiteral("German"));
    ok &= saveHelpMode(form, folder, QStringLiteral("-german"));
    form.switchLanguage(QStringLiteral("English"));
    form.switchLanguage(QStringLiteral("German"));
    ok &= saveOptions(form, folder, QStringLiteral("-german"));
    form.switchLanguage(QStringLiteral("English"));
    // Deleting books changes the library, so this runs after every shot that shows the full
    // library.
    ok &= saveDeletedBooks(form, folder);
    // The options are shot once in Midnight, then BlueMorph is loaded back.
    AppearancePass::recordSkin(form.context().folders().settingsFile(), QStringLiteral("Midnight.skn"));
    AppearancePass::loadSkin(form.context().folders());
    ok &= saveOptions(form, folder, QStringLiteral("-Midnight"));
    AppearancePass::recordSkin(form.context().folders().settingsFile(), QStringLiteral("BlueMorph.skn"));
    AppearancePass::loadSkin(form.context().folders());

    // Runs last and leaves the last skin loaded. Every step runs even after a failure; any failure
    // makes the exit code 1.
    ok &= saveSkins(form, folder);
    return ok ? 0 : 1;
}
