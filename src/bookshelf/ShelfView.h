#pragma once

#include "bookshelf/SpineLabel.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

// One shelf of the bookshelf: the books of a collection standing as spines
// side by side, each the book picture stretched to 39 by 200 pixels with the
// name written up it. The shelf paints its spines itself, so a collection of
// hundreds of books costs one widget.
class ShelfView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SpineWidth = 39;
    static constexpr int SpineHeight = 200;
    static constexpr int Margin = 8;

    struct Spine
    {
        int book = 0;      // the book's number in its collection
        QString name;      // the full name
        SpineLabel label;  // as written on the spine
    };

    ShelfView(const QPixmap &picture, QWidget *parent = nullptr);

    void setSpines(const QList<Spine> &spines);
    const QList<Spine> &spines() const { return m_spines; }

    // The lime spine; -1 for none.
    void setHighlighted(int index);
    int highlighted() const { return m_highlighted; }

    // Where a spine stands (index from 0), in the shelf's coordinates.
    static QRect spineRect(int index);
    int spineAt(const QPoint &point) const;
    // The full name for a shortened spine, else nothing.
    QString hint(int index) const;
    // The spines' font: bold, 8 points.
    static QFont spineFont();

    QSize sizeHint() const override;

    // The spine the keyboard is on (Left, Right, Home, End move it;
    // Return or Space opens it); -1 before the shelf had the focus.
    int keyboardSpine() const { return m_keyboard; }

Q_SIGNALS:
    void spineClicked(int index);
    // The keyboard moved to a spine: the shelf's view should show it.
    void keyboardMoved(const QRect &spine);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QPixmap m_picture;
    QList<Spine> m_spines;
    int m_highlighted = -1;
    int m_keyboard = -1;
};
