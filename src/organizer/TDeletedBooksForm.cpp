/*
 * Lists the books held in the library's trash, as the organizer's working copy reports them, in
 * three columns next to a box of target collections, and restores the chosen book through the
 * organizer. refresh rereads both lists from the organizer's edits; it runs at construction and
 * after each restore attempt. bookChosen follows the list's current item: it offers the book's
 * former collection first and enables Restore only when both a book and a collection exist.
 * RestoreButtonClick passes the book's entry and the chosen collection number to
 * TEditCollectionForm::RestoreBook.
 */
#include "organizer/TDeletedBooksForm.h"

#include "context/AppContext.h"
#include "organizer/TEditCollectionForm.h"
#include "settings/AppearancePass.h"
#include "settings/WindowOpacity.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The dialog is parented to the organizer form, so it opens over it.
TDeletedBooksForm::TDeletedBooksForm(AppContext &context, TEditCollectionForm &organizer)
    : QDialog(&organizer, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_context(context), m_organizer(organizer)
{
    setObjectName(QStringLiteral("DeletedBooksForm"));
    DeletedBooksList = new QTreeWidget(this);
    DeletedBooksList->setObjectName(QStringLiteral("DeletedBooksList"));
    DeletedBooksList->setColumnCount(3);
    DeletedBooksList->setRootIsDecorated(false);
    DeletedBooksList->setAllColumnsShowFocus(true);
    DeletedBooksList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The name and collection columns stretch, while the date column fits its contents; turning
    // off the last-section stretch keeps that rule for the date column.
    DeletedBooksList->header()->setStretchLastSection(false);
    DeletedBooksList->header()->setSectionResizeMode(QHeaderView::Stretch);
    DeletedBooksList->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    EmptyLabel = new QLabel(this);
    EmptyLabel->setObjectName(QStringLiteral("DeletedBooksEmptyLabel"));
    EmptyLabel->setWordWrap(true);
    CollectionLabel = new QLabel(this);
    CollectionLabel->setObjectName(QStringLiteral("DeletedBooksCollectionLabel"));
    CollectionComboBox = new QComboBox(this);
    CollectionComboBox->setObjectName(QStringLiteral("DeletedBooksCollectionBox"));
    // The buddy lets the label's shortcut move focus to the collection box.
    CollectionLabel->setBuddy(CollectionComboBox);
    RestoreButton = new QPushButton(this);
    RestoreButton->setObjectName(QStringLiteral("DeletedBooksRestoreButton"));
    CloseButton = new QPushButton(this);
    CloseButton->setObjectName(QStringLiteral("DeletedBooksCloseButton"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(DeletedBooksList, 1);
    layout->addWidget(EmptyLabel);
    auto *target = new QHBoxLayout;
    target->addWidget(CollectionLabel);
    target->addWidget(CollectionComboBox, 1);
    layout->addLayout(target);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(RestoreButton);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);

    // Every caption is read by key from the Captions section of the language file.
    const LanguageFile language = context.language();
    const auto caption = [&language](const char *key) {
        return language.text(QStringLiteral("Captions"), QString::fromLatin1(key));
    };
    setWindowTitle(caption("DeletedBooksForm"));
    DeletedBooksList->setHeaderLabels(
        {caption("DeletedBooksColumnName"), caption("DeletedBooksColumnCollection"), caption("DeletedBooksColumnDeleted")});
    EmptyLabel->setText(caption("DeletedBooksEmpty"));
    CollectionLabel->setText(caption("DeletedBooksCollectionLabel"));
    RestoreButton->setText(caption("DeletedBooksRestoreButton"));
    CloseButton->setText(caption("DeletedBooksCloseButton"));
    AppearancePass::applyOpacity(WindowOpacity::fromSettings(context.folders().settingsFile()), {this});

    // Every change of the list's selection, including the one refresh makes, updates the offered
    // collection and the Restore button.
    connect(DeletedBooksList, &QTreeWidget::itemSelectionChanged, this, &TDeletedBooksForm::bookChosen);
    connect(RestoreButton, &QPushButton::clicked, this, &TDeletedBooksForm::RestoreButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(560, 320);
    // refresh runs last, because it calls bookChosen, which needs the widgets in place.
    refresh();
}

void TDeletedBooksForm::refresh()
{
    // m_books keeps the trashed books in the same order as the rows, so a row index picks out its
    // book.
    m_books = m_organizer.edits().trashedBooks();
    DeletedBooksList->clear();
    const QLocale locale;
    for (const TrashedBook &book : m_books) {
        auto *item = new QTreeWidgetItem(DeletedBooksList);
        item->setText(0, book.name);
        item->setText(1, book.collection);
        // The deletion time is shown in the system locale's short format.
        item->setText(2, locale.toString(book.deleted, QLocale::ShortFormat));
    }
    CollectionComboBox->clear();
    for (const CollectionItem &collection : m_organizer.edits().collections())
        CollectionComboBox->addItem(collection.name, collection.number);
    const bool any = !m_books.isEmpty();
    // With an empty trash the list is hidden and the empty label takes its place.
    DeletedBooksList->setVisible(any);
    EmptyLabel->setVisible(!any);
    if (any)
        DeletedBooksList->setCurrentItem(DeletedBooksList->topLevelItem(0));
    // Called directly as well, so the button state is set even when no selection signal fires.
    bookChosen();
}

void TDeletedBooksForm::bookChosen()
{
    const int row = DeletedBooksList->indexOfTopLevelItem(DeletedBooksList->currentItem());
    // The collection the book came from is offered first, while it is there.
    if (row >= 0 && row < m_books.size()) {
        // If no collection has exactly the book's former name, the box keeps its current entry,
        // which after a refresh is the first one.
        const int same = CollectionComboBox->findText(m_books[row].collection, Qt::MatchExactly);
        if (same >= 0)
            CollectionComboBox->setCurrentIndex(same);
    }
    // Restore needs a chosen book and at least one collection to put it in.
    RestoreButton->setEnabled(row >= 0 && CollectionComboBox->count() > 0);
}

void TDeletedBooksForm::RestoreButtonClick()
{
    const int row = DeletedBooksList->indexOfTopLevelItem(DeletedBooksList->currentItem());
    // With an empty box currentData is invalid and toInt gives 0, which the check below refuses.
    const int collection = CollectionComboBox->currentData().toInt();
    if (row < 0 || row >= m_books.size() || collection < 1)
        return;
    // Whether or not RestoreBook succeeds, refresh rereads the trash, so a book that stayed there
    // stays listed.
    m_organizer.RestoreBook(m_books[row].entry, collection);
    refresh();
}
