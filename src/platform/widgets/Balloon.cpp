/*
 * A frameless tooltip window that never takes activation. It draws a rounded bubble holding an
 * optional heading (icon and bold title) and wrapped text. Unless centred, the bubble has a
 * triangular tail pointing at a screen point. setTip() stores that point and runs layoutBalloon(),
 * which measures the content, decides whether the bubble hangs below or above, places the window
 * and stores the bubble, icon, title and text rectangles. paintEvent() draws into those
 * rectangles, and lays out again first if m_dirty is still set.
 */
#include "platform/widgets/Balloon.h"

#include <QApplication>
#include <algorithm>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

namespace {
constexpr int kPadding = 8;
constexpr int kTail = 14;     // height of the tail
constexpr int kTailBase = 16;
constexpr int kTailInset = 18;  // from the bubble's side to the tail
constexpr int kIcon = 16;
constexpr int kRadius = 8;
} // namespace

// Being transparent to the mouse and shown without activation, the balloon takes neither focus nor
// clicks from the window beneath it.
Balloon::Balloon(QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Balloon::setOpacity(int opacity)
{
    // Maps 0..255 onto Qt's 0.0..1.0 after clamping. For example, 128 gives about 0.50 and 300
    // gives 1.0.
    setWindowOpacity(qBound(0, opacity, 255) / 255.0);
}

void Balloon::setTip(const QPoint &screenPoint, bool centred)
{
    m_tip = screenPoint;
    m_centred = centred;
    m_dirty = true;
    layoutBalloon();
}

void Balloon::layoutBalloon()
{
    m_dirty = false;
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(font());
    const QFontMetrics bfm(bold);
    // The text width is at least 40 pixels whatever the maximum. For example, m_maxWidth 200 gives
    // 184 after two paddings of 8.
    const int maxText = qMax(40, m_maxWidth - 2 * kPadding);

    // Text wraps at the given width; a shorter text keeps its own width.
    const QRect textBounds = m_text.isEmpty()
        ? QRect()
        : fm.boundingRect(QRect(0, 0, maxText, 100000), Qt::TextWordWrap, m_text);
    // A pixel or two of slack: a bold title measured to the pixel was elided.
    const int titleWidth = m_showsTitle ? qMin(maxText - kIcon - 6, bfm.horizontalAdvance(m_title) + 2) : 0;
    const int headWidth = m_showsTitle ? kIcon + 6 + titleWidth : 0;
    const int headHeight = m_showsTitle ? qMax(kIcon, bfm.height()) : 0;
    // The inner width is the widest of the text, the heading and 40 pixels.
    const int innerWidth = std::max({textBounds.width(), headWidth, 40});
    // A 4-pixel gap separates heading and text only when both are present.
    const int innerHeight = headHeight + (m_showsTitle && !m_text.isEmpty() ? 4 : 0) + textBounds.height();
    const QSize bubble(innerWidth + 2 * kPadding, innerHeight + 2 * kPadding);

    // Hang below the tip, unless that leaves the screen.
    const QScreen *screen = QGuiApplication::screenAt(m_tip);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // When no screen is found, a 16384-pixel square is used, so the layout still yields a
    // position.
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
    QRect window;
    if (m_centred) {
        window = QRect(QPoint(), bubble);
        window.moveCenter(m_tip);
        m_bubble = QRect(QPoint(0, 0), bubble);
    } else {
        // The tail points up, with the bubble below the tip, when the whole balloon fits below, or
        // when it does not fit above either. For example, with an area of 0..1079, tip y 1000 and
        // a bubble 100 high: 1114 > 1079 and 886 >= 0, so the balloon hangs above the tip.
        m_tailUp = m_tip.y() + kTail + bubble.height() <= avail.bottom() || m_tip.y() - kTail - bubble.height() < avail.top();
        const QSize size(bubble.width(), bubble.height() + kTail);
        int left = m_tip.x() - kTailInset;
        // The window is first clamped onto the screen, then kept at least 4 pixels either side of
        // the tip. When the two conflict, the tip wins. For example, tip x 10 and a screen
        // starting at 0: 10 - 18 = -8, which is clamped to 0.
        left = qBound(avail.left(), left, qMax(avail.left(), avail.right() - size.width()));
        left = qMin(left, m_tip.x() - 4);
        left = qMax(left, m_tip.x() - size.width() + 4);
        // With the tail up the window starts at the tip; otherwise the window ends at the tip.
        const int top = m_tailUp ? m_tip.y() : m_tip.y() - size.height();
        window = QRect(QPoint(left, top), size);
        // In window coordinates, the bubble starts below the tail when the tail points up.
        m_bubble = QRect(QPoint(0, m_tailUp ? kTail : 0), bubble);
    }
    const QPoint inner = m_bubble.topLeft() + QPoint(kPadding, kPadding);
    m_iconRect = m_showsTitle ? QRect(inner, QSize(kIcon, kIcon)) : QRect();
    m_titleRect = m_showsTitle ? QRect(inner + QPoint(kIcon + 6, 0), QSize(titleWidth, headHeight)) : QRect();
    m_textRect = QRect(inner + QPoint(0, headHeight + (m_showsTitle && !m_text.isEmpty() ? 4 : 0)),
                       QSize(innerWidth, textBounds.height()));
    setGeometry(window);
    update();
}

void Balloon::paintEvent(QPaintEvent *)
{
    if (m_dirty)
        layoutBalloon();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(m_bubble).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    if (!m_centred) {
        const QPoint tipLocal = mapFromGlobal(m_tip);
        // The tail's base starts a quarter of the base width left of the tip and is kept clear of
        // the rounded corners. For example, a tip at local x 30 gives a base from 26 to 42 when
        // the bubble is at least 50 wide.
        const int baseX = qBound(m_bubble.left() + kRadius, tipLocal.x() - kTailBase / 4,
                                 m_bubble.right() - kRadius - kTailBase);
        // The base sits one pixel inside the bubble's edge, so the two shapes overlap and unite
        // into one outline.
        const int baseY = m_tailUp ? m_bubble.top() + 1 : m_bubble.bottom() - 1;
        QPainterPath tail;
        tail.moveTo(baseX, baseY);
        // The tail's point lies on the window's top or bottom row, where layoutBalloon() placed
        // the tip.
        tail.lineTo(tipLocal.x(), m_tailUp ? 0 : height() - 1);
        tail.lineTo(baseX + kTailBase, baseY);
        tail.closeSubpath();
        path = path.united(tail);
    }
    // The colours come from the application's tooltip palette.
    const QPalette pal = QApplication::palette("QToolTip");
    p.setPen(QPen(pal.color(QPalette::ToolTipText), 1));
    p.setBrush(pal.color(QPalette::ToolTipBase));
    p.drawPath(path);

    p.setPen(pal.color(QPalette::ToolTipText));
    if (m_showsTitle) {
        const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
        icon.paint(&p, m_iconRect);
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(m_titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(bold).elidedText(m_title, Qt::ElideRight, m_titleRect.width()));
        p.setFont(font());
    }
    p.drawText(m_textRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_text);
}
