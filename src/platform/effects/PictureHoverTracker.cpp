/*
 * Swaps registered picture buttons between a normal and an enlarged picture as the mouse moves
 * over them or over background surfaces, and nudges a button down and right while the left button
 * holds it. m_tags maps every watched object to its button tag, or to -1 for a background, and
 * m_entries holds each button's pictures and sizes by tag. eventFilter reads moves and passes them
 * to m_rule, whose returned changes apply() shows. Destroyed buttons and surfaces drop out of both
 * maps through their destroyed signals.
 */
#include "platform/effects/PictureHoverTracker.h"

#include "platform/NativePath.h"
#include "platform/widgets/PictureButton.h"

#include <QMouseEvent>
#include <QPixmap>

PictureHoverTracker::PictureHoverTracker(QObject *parent) : QObject(parent) {}

void PictureHoverTracker::addButton(PictureButton *button, const QString &normalPicture, int normalSize,
                                    const QString &enlargedPicture, int enlargedSize)
{
    // Entries are keyed by tag, so a second button with the same tag takes over the entry of the
    // first.
    m_entries.insert(button->tag(), Entry{button, normalPicture, normalSize, enlargedPicture, enlargedSize});
    m_tags.insert(button, button->tag());
    // Without mouse tracking, MouseMove arrives only while a mouse button is held.
    button->setMouseTracking(true);
    button->installEventFilter(this);
    // The tag is captured now: when destroyed fires, the PictureButton part is already gone and
    // tag() can no longer be called.
    connect(button, &QObject::destroyed, this, [this, button, tag = button->tag()] {
        m_tags.remove(button);
        m_entries.remove(tag);
    });
}

void PictureHoverTracker::addBackground(QWidget *surface)
{
    surface->setMouseTracking(true);
    surface->installEventFilter(this);
    connect(surface, &QObject::destroyed, this, [this, surface] { m_tags.remove(surface); });
    // -1 is what eventFilter reads as a background, through its tag < 0 tests.
    m_tags.insert(surface, -1);
}

void PictureHoverTracker::loadNormalPictures()
{
    for (const Entry &entry : std::as_const(m_entries))
        show(entry, false);
    // Resetting the rule after every button shows its normal picture keeps the rule's state
    // matching the screen.
    m_rule = HoverRule();
}

void PictureHoverTracker::show(const Entry &entry, bool enlarged)
{
    const int size = enlarged ? entry.enlargedSize : entry.normalSize;
    entry.button->setIconSize(QSize(size, size));
    entry.button->setPicture(QPixmap(nativePath(enlarged ? entry.enlargedPicture : entry.normalPicture)));
}

void PictureHoverTracker::apply(const std::vector<HoverRule::Change> &changes)
{
    for (const HoverRule::Change &change : changes) {
        // A change for a tag with no entry, such as one whose button was destroyed, is skipped.
        const auto it = m_entries.constFind(change.button);
        if (it != m_entries.cend())
            show(*it, change.enlarged);
    }
}

bool PictureHoverTracker::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = m_tags.constFind(watched);
    if (found == m_tags.cend())
        return QObject::eventFilter(watched, event);
    const int tag = *found;
    // Only mouse events may be read as one; every other event passes through.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseMove:
        if (tag < 0) {
            apply(m_rule.mouseOnBackground());
            if (m_onBackground)
                m_onBackground();
            // Returning false lets the surface handle the move as well.
            return false;
        }
        apply(m_rule.mouseOnButton(tag));
        // A move over a button ends here, so the surface beneath does not
        // take it for a move over the background. A pressed button still
        // needs its moves to track whether the mouse is on it.
        return mouse->buttons() == Qt::NoButton;
    case QEvent::MouseButtonPress:
        if (tag >= 0 && mouse->button() == Qt::LeftButton) {
            Entry &entry = m_entries[tag];
            // The shifted flag keeps a second press without a release from moving the button
            // twice, and lets the release undo only a shift that happened.
            if (!entry.shifted) {
                entry.button->move(entry.button->pos() + QPoint(kPressShift, kPressShift));
                entry.shifted = true;
            }
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (tag >= 0 && mouse->button() == Qt::LeftButton) {
            Entry &entry = m_entries[tag];
            if (entry.shifted) {
                entry.button->move(entry.button->pos() - QPoint(kPressShift, kPressShift));
                entry.shifted = false;
            }
        }
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}
