/*
 * Keeps at most one Balloon per numbered slot in a map of QPointers, so a balloon destroyed
 * elsewhere reads as an empty slot. open() replaces any balloon already in the slot, close() hides
 * a balloon and schedules its deletion, and one shared single-shot timer closes one slot later.
 */
#include "platform/widgets/BalloonService.h"

#include "platform/widgets/Balloon.h"

#include <QCoreApplication>

BalloonService::BalloonService(QWidget *owner) : QObject(owner), m_owner(owner), m_closeTimer(new QTimer(this))
{
    m_closeTimer->setSingleShot(true);
    // The slot number is read when the timer fires, so a later closeLater() call redirects it.
    connect(m_closeTimer, &QTimer::timeout, this, [this] { close(m_closeSlot); });
}

void BalloonService::closeLater(int slot, int ms)
{
    m_closeSlot = slot;
    m_closeTimer->start(ms);
}

bool BalloonService::closingLater() const
{
    return m_closeTimer->isActive();
}

BalloonService::~BalloonService()
{
    // Each balloon is parented to the owner, not to this object, so the ones left are deleted
    // here. QPointer gives null for any already gone.
    for (auto &[slot, balloon] : m_slots)
        delete balloon.data();
}

bool BalloonService::open(int slot, const QString &title, int opacity, bool withTitle, bool centred,
                          int width, int x, int y, const QString &text)
{
    close(slot);
    auto *b = new Balloon(m_owner);
    b->setTitle(title);
    b->setShowsTitle(withTitle);
    b->setText(text);
    b->setMaxTextWidth(width);
    b->setTip(QPoint(x, y), centred);
    m_slots[slot] = b;
    m_opening = true;
    b->setOpacity(opacity);
    b->show();
    // Events are processed so the window appears before open() returns. m_opening stays set
    // meanwhile for any timer that fires during this.
    QCoreApplication::processEvents();
    m_opening = false;
    return true;
}

bool BalloonService::close(int slot)
{
    const auto it = m_slots.find(slot);
    if (it == m_slots.end())
        return false;
    Balloon *b = it->second.data();
    m_slots.erase(it);
    // A balloon already destroyed elsewhere still empties the slot, but close() returns false.
    if (!b)
        return false;
    b->hide();
    b->deleteLater();
    return true;
}

bool BalloonService::isOpen(int slot) const
{
    const auto it = m_slots.find(slot);
    return it != m_slots.end() && it->second;
}

Balloon *BalloonService::balloon(int slot) const
{
    const auto it = m_slots.find(slot);
    return it == m_slots.end() ? nullptr : it->second.data();
}
