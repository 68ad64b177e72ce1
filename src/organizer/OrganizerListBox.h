#pragma once

#include <QListWidget>
#include <QPixmap>

// A list of the organizer: entries 24 pixels high, each drawn as its icon at
// (1, 0) and its name at (28, 4); a name wider than 90 pixels has itself as
// hint. Book lists take books dragged from the other book list.
class OrganizerListBox : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int EntryHeight = 24;
    static constexpr int HintWidth = 90;

    OrganizerListBox(const QPixmap &icon, bool acceptsBooks, QWidget *parent = nullptr);

    // Replaces the entries; none is selected afterwards.
    void setNames(const QStringList &names);
    QList<int> selectedRows() const;

Q_SIGNALS:
    // Books of `source` were dropped here.
    void booksDropped(OrganizerListBox *source);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPixmap m_icon;
    bool m_acceptsBooks;
};
