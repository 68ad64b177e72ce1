#pragma once

#include "library/CatalogueTypes.h"

#include <QDialog>
#include <QList>

class AppContext;
class LibraryWindows;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog that adds a book to the current library, into one of its
// collections or into a new collection it creates first. It works on the
// catalogue directly, opens the new book in the main window and shows the
// library again with the new book highlighted.
class TCreateNewBooksOrCollectionForm : public QDialog
{
    Q_OBJECT
public:
    // Report numbers of the error offers when the new book's folder or its
    // fill from the template fails.
    static constexpr int BookFolderFailedReport = 33;
    static constexpr int TemplateFailedReport = 34;

    // tabs: the bookshelf's collections in tab order; activeTab: its
    // active tab.
    TCreateNewBooksOrCollectionForm(AppContext &context, LibraryWindows &windows, const QList<CatalogueEntry> &tabs,
                                    int activeTab, QWidget *parent);

    // Shows the dialog in the mode the library calls for.
    void start();

    void CreateButtonClick();
    void CreateOnNewCollectionRadioBoxClick();

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    int catalogueCount() const;
    void message(const char *key);

    AppContext &m_context;
    LibraryWindows &m_windows;
    QList<CatalogueEntry> m_tabs;
    int m_activeTab;

    QLabel *BookNameLabel = nullptr;
    QLineEdit *BookNameEdit = nullptr;
    QCheckBox *CreateOnNewCollectionRadioBox = nullptr;
    QLabel *CollectionNameLabel = nullptr;
    QComboBox *CollectionNameComboBox = nullptr;
    QLineEdit *CollectionNameEdit = nullptr;
    QPushButton *CreateButton = nullptr;
    QPushButton *CancelButton = nullptr;
};
