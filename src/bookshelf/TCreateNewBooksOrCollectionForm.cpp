/*
 * A dialog that adds a book to the current library, either into a collection chosen from the
 * bookshelf's tabs or into a new collection it creates first. The constructor builds the controls,
 * and start() fills the collection list and picks the mode. When the catalogue is empty, start()
 * forces the new-collection mode. The checkbox swaps the collection list for the name field.
 * CreateButtonClick checks the names, creates the collection and the book through LibraryCreation,
 * opens the book or offers an error report, and then has LibraryWindows rebuild the browser. In
 * help mode, closing asks the user first unless the tour did it.
 */
#include "bookshelf/TCreateNewBooksOrCollectionForm.h"

#include "bookshelf/BookOpening.h"
#include "bookshelf/LibraryCreation.h"
#include "bookshelf/LibraryWindows.h"
#include "context/AppContext.h"
#include "help/ErrorOffer.h"
#include "library/LibraryCatalogue.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/skin/SkinMessageBox.h"
#include "settings/AppearancePass.h"
#include "settings/Messages.h"
#include "settings/WindowOpacity.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TCreateNewBooksOrCollectionForm::TCreateNewBooksOrCollectionForm(AppContext &context, LibraryWindows &windows,
                                                                 const QList<CatalogueEntry> &tabs, int activeTab,
                                                                 QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_context(context), m_windows(windows), m_tabs(tabs), m_activeTab(activeTab)
{
    // Only the click that made the dialog was the tour's.
    m_context.flags().tourAction = false;
    setObjectName(QStringLiteral("CreateNewBooksOrCollectionForm"));
    // Closing frees the dialog, so whoever made it must not use the pointer after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    createControls();
}

void TCreateNewBooksOrCollectionForm::createControls()
{
    BookNameLabel = new QLabel(this);
    BookNameLabel->setObjectName(QStringLiteral("BookNameLabel"));
    BookNameEdit = new QLineEdit(this);
    BookNameEdit->setObjectName(QStringLiteral("BookNameEdit"));
    // The cap applies while typing; cleanName still trims both names when Create is pressed.
    BookNameEdit->setMaxLength(LibraryCreation::MaxNameLength);
    CreateOnNewCollectionRadioBox = new QCheckBox(this);
    CreateOnNewCollectionRadioBox->setObjectName(QStringLiteral("CreateOnNewCollectionRadioBox"));
    CollectionNameLabel = new QLabel(this);
    CollectionNameLabel->setObjectName(QStringLiteral("CollectionNameLabel"));
    CollectionNameComboBox = new QComboBox(this);
    CollectionNameComboBox->setObjectName(QStringLiteral("CollectionNameComboBox"));
    CollectionNameComboBox->setEditable(false);
    CollectionNameEdit = new QLineEdit(this);
    CollectionNameEdit->setObjectName(QStringLiteral("CollectionNameEdit"));
    CollectionNameEdit->setMaxLength(LibraryCreation::MaxNameLength);
    // Hidden until the checkbox is checked; CreateOnNewCollectionRadioBoxClick swaps it with the
    // combo box.
    CollectionNameEdit->hide();
    CreateButton = new QPushButton(this);
    CreateButton->setObjectName(QStringLiteral("CreateButton"));
    CreateButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    BookNameLabel->setBuddy(BookNameEdit);
    // The label's mnemonic focuses the combo box for now; the toggle handler moves the buddy to
    // whichever field is visible.
    CollectionNameLabel->setBuddy(CollectionNameComboBox);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(BookNameLabel, 0, 0);
    grid->addWidget(BookNameEdit, 0, 1);
    grid->addWidget(CreateOnNewCollectionRadioBox, 1, 1);
    grid->addWidget(CollectionNameLabel, 2, 0);
    // The list and the new collection's name share a place: one shows.
    grid->addWidget(CollectionNameComboBox, 2, 1);
    // Both widgets sit in the same cell, so only visibility decides which one the user sees.
    grid->addWidget(CollectionNameEdit, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CreateButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 260);

    // The language file is opened once here, and the lambda reads it only while this function
    // runs.
    const LanguageFile language = m_context.language();
    const auto caption = [&language](const char *key) {
        return language.text(QStringLiteral("Captions"), QString::fromLatin1(key));
    };
    setWindowTitle(caption("NewFormCaption"));
    BookNameLabel->setText(caption("NewBookNameLabel"));
    CreateOnNewCollectionRadioBox->setText(caption("NewCollectionRadioBox"));
    CollectionNameLabel->setText(caption("NewCollectionNameLabel"));
    CreateButton->setText(caption("NewOKButton"));
    CancelButton->setText(caption("NewCancelButton"));
    AppearancePass::applyOpacity(WindowOpacity::fromSettings(m_context.folders().settingsFile()), {this});

    // toggled also fires on setChecked() in start(), so forcing the mode there swaps the fields as
    // a click would.
    connect(CreateOnNewCollectionRadioBox, &QCheckBox::toggled, this,
            [this] { CreateOnNewCollectionRadioBoxClick(); });
    connect(CreateButton, &QPushButton::clicked, this,
            [this] { ErrorDisplay::guard("create a book", [this] { CreateButtonClick(); }); });
    // Cancel goes through close(), so closeEvent's help-mode question applies to it just as to the
    // title-bar button.
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
}

// The catalogue is read fresh on every call, so the count reflects the library as it is now, not
// as it was when the dialog was made.
int TCreateNewBooksOrCollectionForm::catalogueCount() const
{
    return LibraryCatalogue::current(m_context.folders()).collectionCount();
}

void TCreateNewBooksOrCollectionForm::start()
{
    // Each item carries the collection number as its data, and CreateButtonClick reads it back.
    // m_activeTab is used as a row index, so it relies on m_tabs being in tab order.
    if (catalogueCount() > 0) {
        for (const CatalogueEntry &tab : m_tabs)
            CollectionNameComboBox->addItem(tab.name, tab.number);
        CollectionNameComboBox->setCurrentIndex(m_activeTab);
    } else {
        // An empty library: the book needs a new collection, so only the
        // two names are asked for.
        CreateOnNewCollectionRadioBox->setChecked(true);
        CreateOnNewCollectionRadioBox->hide();
    }
    if (m_context.flags().helpMode) {
        // The tour enables them at its step for this dialog.
        CreateButton->setEnabled(false);
        CancelButton->setEnabled(false);
    }
    adjustSize();
    // The height comes from the layout and the width is at least 420; the size then stays fixed.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    activateWindow();
}

void TCreateNewBooksOrCollectionForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every show, so typing always starts in the book name.
    BookNameEdit->setFocus(Qt::ActiveWindowFocusReason);
}

void TCreateNewBooksOrCollectionForm::CreateOnNewCollectionRadioBoxClick()
{
    const bool newCollection = CreateOnNewCollectionRadioBox->isChecked();
    CollectionNameEdit->setVisible(newCollection);
    CollectionNameComboBox->setVisible(!newCollection);
    // The cast gives both branches of the conditional one type, since the two widgets differ in
    // class.
    CollectionNameLabel->setBuddy(newCollection ? static_cast<QWidget *>(CollectionNameEdit) : CollectionNameComboBox);
    if (newCollection)
        CollectionNameEdit->setFocus();
}

void TCreateNewBooksOrCollectionForm::message(const char *key)
{
    // The error box offers only a Yes button, and its text comes from the messages file under the
    // given key.
    SkinMessageBox::show(this, SkinMessageBox::Error, Messages::text(m_context.folders(), QString::fromLatin1(key)),
                         SkinMessageBox::Yes);
}

void TCreateNewBooksOrCollectionForm::CreateButtonClick()
{
    // collection stays 0 for an empty library. There the checkbox was forced on, so a new
    // collection is always made before the book.
    const int count = catalogueCount();
    int collection = 0;
    if (count > 0)
        collection = CollectionNameComboBox->currentData().toInt();
    const bool newCollection = CreateOnNewCollectionRadioBox->isChecked();
    const QString bookName = LibraryCreation::cleanName(BookNameEdit->text());
    const QString collectionName = LibraryCreation::cleanName(CollectionNameEdit->text());
    // When both names are missing in new-collection mode, one combined message replaces the two
    // separate ones.
    if (newCollection && bookName.isEmpty() && collectionName.isEmpty()) {
        message("NoCollectionOrBookName");
        BookNameEdit->setFocus();
        return;
    }
    if (bookName.isEmpty()) {
        message("NoBookName");
        BookNameEdit->setFocus();
        return;
    }
    // In an empty library the checkbox reappears once the book name passes. It is hidden again
    // only on the missing-collection-name return below and stays shown past that point.
    if (count == 0)
        CreateOnNewCollectionRadioBox->show();
    if (newCollection) {
        if (collectionName.isEmpty()) {
            if (count == 0)
                CreateOnNewCollectionRadioBox->hide();
            message("NoCollectionName");
            CollectionNameEdit->setFocus();
            return;
        }
        // The collection is made before the book. If the book then fails, the collection remains.
        const std::optional<int> created = LibraryCreation::createCollection(m_context, collectionName);
        if (!created) {
            message("ErrorCreateCollection");
            return;
        }
        collection = *created;
    }
    // hide() does not run closeEvent, so no help-mode question is asked and the dialog is not
    // deleted here.
    hide();
    const LibraryCreation::NewBook book = LibraryCreation::createBook(m_context, collection, bookName);
    if (book.ok()) {
        // The main window's editing controls come on with the book, once it
        // is open: the placeholder book is never editable.
        BookOpening::openBook(m_context, book.ref);
    } else {
        // The book did not appear: the user hears so (a new collection made
        // in the same press stays, empty).
        offerErrorReport(parentWidget(), m_context.folders(),
                         book.result == LibraryCreation::NewBook::Result::TemplateFailed ? TemplateFailedReport
                                                                                        : BookFolderFailedReport);
    }
    // The rebuild runs whether or not the book was made, so a collection created in this press
    // shows up either way.
    m_windows.rebuildBrowser();
}

void TCreateNewBooksOrCollectionForm::reject()
{
    // Escape calls reject(); routing it to close() sends it through closeEvent instead of
    // QDialog's plain hide.
    close();
}

void TCreateNewBooksOrCollectionForm::closeEvent(QCloseEvent *event)
{
    // The constructor cleared tourAction, so only a close the tour makes later passes without the
    // question.
    if (m_context.flags().helpMode && !m_context.flags().tourAction) {
        if (!Messages::ask(this, m_context.folders(), QStringLiteral("HelpModeCloseForm"))) {
            event->ignore();
            return;
        }
        // The user agreed, so help mode is asked to end before the close is accepted.
        Q_EMIT m_windows.endHelpModeRequested();
    }
    event->accept();
}
