/*
 * Drives BalloonService, which keeps balloons in numbered slots for an owner widget. One test
 * checks that slots open and close independently; the other checks that a balloon is placed and
 * sized from open's arguments. From these checks, 128 appears as a window opacity of 128/255, 150
 * bounds the text width, and 400, 300 is the point the balloon must start at and span.
 */
#include "platform/widgets/Balloon.h"
#include "platform/widgets/BalloonService.h"

#include <QApplication>
#include <QTest>

class TestBalloon : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void slotsOpenAndCloseIndependently()
    {
        QWidget owner;
        BalloonService service(&owner);
        QVERIFY(!service.close(9));  // an empty slot reports it
        QVERIFY(service.open(9, "First", 255, true, false, 200, 100, 100, "one"));
        QVERIFY(service.open(0, "General", 255, true, false, 200, 300, 100, "two"));
        QVERIFY(service.close(9));
        // Reopening slot 9 after closing it must leave one balloon there, titled Second.
        QVERIFY(service.open(9, "Second", 255, true, false, 200, 100, 100, "three"));
        // Lets pending events run before the windows are counted.
        QCoreApplication::processEvents();
        QCOMPARE(service.balloon(9)->title(), QStringLiteral("Second"));
        int shown = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            shown += qobject_cast<Balloon *>(w) && w->isVisible() && w->isVisibleTo(nullptr) ? 1 : 0;
        // The balloon first opened in slot 9 must no longer be visible after its slot was closed.
        QCOMPARE(shown, 2);  // slot 0 and the new slot 9 only
        QVERIFY(!service.isOpening());
    }

    void tipSitsAtThePointAndTextWrapsAtTheWidth()
    {
        QWidget owner;
        BalloonService service(&owner);
        const QString longText = QString("word ").repeated(60);
        QVERIFY(service.open(0, QString(), 128, true, false, 150, 400, 300, longText));
        Balloon *b = service.balloon(0);
        QVERIFY(b->isVisible());
        QCOMPARE(b->windowOpacity(), 128 / 255.0);
        QVERIFY(b->textWidth() <= 150);
        QVERIFY(b->height() > 3 * b->fontMetrics().height());  // wrapped onto several lines
        // The window starts at the tip's height and spans it horizontally.
        QCOMPARE(b->geometry().top(), 300);
        QVERIFY(b->geometry().left() <= 400 && b->geometry().right() >= 400);
        QVERIFY(service.close(0));
        QVERIFY(!service.isOpen(0));
    }
};

QTEST_MAIN(TestBalloon)
#include "tst_balloon.moc"
