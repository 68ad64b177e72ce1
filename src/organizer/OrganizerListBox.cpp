/*
 * Shows names in a QListWidget whose delegate paints the style's item panel, then one fixed icon
 * and an elided name, with every row EntryHeight pixels high. setNames rebuilds the rows and
 * leaves none selected or current, and selectedRows reports the chosen rows in ascending order. A
 * list built to accept books only accepts drags that come from an OrganizerListBox. A drop from
 * another list emits booksDropped instead of letting Qt move the items, so the owner moves the
 * books itself and refills both lists.
 */
#include "organizer/OrganizerListBox.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Paints every row with the same pixmap, which is given once at construction.
class EntryDelegate : public QStyledItemDelegate
{
public:
    EntryDelegate(const QPixmap &icon, QObject *parent) : QStyledItemDelegate(parent), m_icon(icon) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The selection look of the style, then our icon and name.
        QStyleOptionViewItem plain = option;
        // initStyleOption fills in the index's own text and state, so the panel drawn next shows
        // hover and selection the way the style would.
        initStyleOption(&plain, index);
        const QWidget *widget = option.widget;
        // Without a widget in the option, the application style is used.
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &plain, painter, widget);
        const QRect r = option.rect;
        if (!m_icon.isNull())
            painter->drawPixmap(r.left() + 1, r.top(), m_icon);
        painter->save();
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
        // The text box starts 28 pixels in, past the icon. In a row 200 pixels wide it is 170
        // wide, and a longer name is cut with an ellipsis to fit it.
        const QRect text(r.left() + 28, r.top() + 4, r.width() - 30, r.height() - 4);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The height is fixed at EntryHeight, and the width adds the 28 pixels the icon takes to
        // the default text width.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width() + 28, OrganizerListBox::EntryHeight);
    }

private:
    QPixmap m_icon;
};

} // namespace

OrganizerListBox::OrganizerListBox(const QPixmap &icon, bool acceptsBooks, QWidget *parent)
    : QListWidget(parent), m_icon(icon), m_acceptsBooks(acceptsBooks)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Uniform sizes let the view use one row's size for all rows, which holds because setNames
    // gives each item the same height.
    setUniformItemSizes(true);
    setItemDelegate(new EntryDelegate(icon, this));
    // Only book lists are drag sources and drop targets; collection lists take no drops at all.
    if (acceptsBooks) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::MoveAction);
    }
}

void OrganizerListBox::setNames(const QStringList &names)
{
    clear();
    const QFontMetrics metrics(font());
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, this);
        item->setSizeHint(QSize(0, EntryHeight));
        // Only names whose pixel width passes HintWidth get their own text as a tooltip, since
        // those may be cut short on screen.
        if (metrics.horizontalAdvance(name) > HintWidth)
            item->setToolTip(name);
    }
    clearSelection();
    // Row -1 with NoUpdate clears the current item without touching the selection, so no entry
    // looks chosen.
    setCurrentRow(-1, QItemSelectionModel::NoUpdate);
}

QList<int> OrganizerListBox::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows << index.row();
    // The rows are sorted ascending, so callers that take the first row get the topmost chosen
    // one.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void OrganizerListBox::dragEnterEvent(QDragEnterEvent *event)
{
    // Drags started in any OrganizerListBox are accepted, including one from this same list; drags
    // from other widgets or programs are refused.
    if (m_acceptsBooks && qobject_cast<OrganizerListBox *>(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void OrganizerListBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_acceptsBooks && qobject_cast<OrganizerListBox *>(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void OrganizerListBox::dropEvent(QDropEvent *event)
{
    // The lists are refilled from the working copy: Qt's own move of the
    // items must not happen.
    auto *source = qobject_cast<OrganizerListBox *>(event->source());
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // A drop back onto its own list only ends the drag, and nothing is emitted.
    if (m_acceptsBooks && source && source != this)
        Q_EMIT booksDropped(source);
}
