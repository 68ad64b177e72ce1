#pragma once

#include "library/LibraryTrash.h"

#include <QDialog>
#include <QList>

class AppContext;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TEditCollectionForm;

// The organizer's list of deleted books still kept in the library's trash:
// one chosen book is brought back into a chosen collection as an edit of
// the organizer, put into effect by its Apply or OK.
class TDeletedBooksForm : public QDialog
{
    Q_OBJECT
public:
    TDeletedBooksForm(AppContext &context, TEditCollectionForm &organizer);

    QTreeWidget *bookList() const { return DeletedBooksList; }
    QComboBox *collectionBox() const { return CollectionComboBox; }

    // Rereads the trash and the organizer's collections.
    void refresh();
    void RestoreButtonClick();

private:
    void bookChosen();

    AppContext &m_context;
    TEditCollectionForm &m_organizer;
    QList<TrashedBook> m_books;

    QTreeWidget *DeletedBooksList = nullptr;
    QLabel *EmptyLabel = nullptr;
    QLabel *CollectionLabel = nullptr;
    QComboBox *CollectionComboBox = nullptr;
    QPushButton *RestoreButton = nullptr;
    QPushButton *CloseButton = nullptr;
};
