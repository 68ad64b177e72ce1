// The objects the main window attaches: hover enlargement and the press
// shift of picture buttons, transitions over a panel, window opacity and
// fading, and the hint for a caption too wide for its field.

#include "platform/effects/Effects.h"
#include "platform/effects/PictureHoverTracker.h"
#include "platform/effects/Transition.h"
#include "platform/effects/WindowFader.h"
#include "platform/skin/CaptionHint.h"
#include "platform/widgets/PictureButton.h"
#include "settings/WindowOpacity.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

namespace {

QString icon(int size, const char *file)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Images/Icons/Basic/%1x%1/").arg(size)
           + QString::fromLatin1(file);
}

// Sends a buttonless mouse move at the widget's centre, in both local and global coordinates,
// through sendEvent, so the tracker handles it at once without an event loop turn.
void moveOver(QWidget *widget)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(widget->rect().center()), widget->mapToGlobal(QPointF(widget->rect().center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class TestLookWidgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hoverLargeStraightOntoSmall();
    void missingPictureLeavesButtonEmpty();
    void pressShiftsAndReturns();
    void maskRevealsBlackFirst();
    void rollAndInstantRuns();
    void missingMaskEndsAtOnce();
    void opacityAndFading();
    void captionHintOnlyWhenTooWide();
};

void TestLookWidgets::hoverLargeStraightOntoSmall()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *large = new PictureButton(5, &window);
    auto *small = new PictureButton(27, &window);
    layout->addWidget(large);
    layout->addWidget(small);
    PictureHoverTracker tracker;
    int backgroundMoves = 0;
    tracker.setBackgroundMoveHandler([&] { ++backgroundMoves; });
    // Each button is given its normal picture and size first, then its enlarged picture and size.
    tracker.addButton(large, icon(32, "Editing.png"), 32, icon(48, "Editing.png"), 48);
    tracker.addButton(small, icon(24, "Copy.png"), 24, icon(32, "Copy.png"), 32);
    tracker.addBackground(&window);
    tracker.loadNormalPictures();
    QCOMPARE(large->picture().size(), QSize(32, 32));
    QCOMPARE(small->picture().size(), QSize(24, 24));

    moveOver(large);
    QCOMPARE(large->picture().size(), QSize(48, 48));
    QCOMPARE(large->iconSize(), QSize(48, 48));
    moveOver(small);  // straight across: the large one returns to 32, not 24
    QCOMPARE(large->picture().size(), QSize(32, 32));
    QCOMPARE(large->iconSize(), QSize(32, 32));
    QCOMPARE(small->picture().size(), QSize(24, 24));
    // Only this second move over the same button enlarges it; the first move onto it just returned
    // the large button to its own normal picture.
    moveOver(small);
    QCOMPARE(small->picture().size(), QSize(32, 32));
    QCOMPARE(backgroundMoves, 0);  // moves over buttons are not the background's

    // The window was registered as background, so a move over it restores the small button, clears
    // the enlarged index to -1 and counts as exactly one background move.
    moveOver(&window);
    QCOMPARE(small->picture().size(), QSize(24, 24));
    QCOMPARE(tracker.enlargedButton(), -1);
    QCOMPARE(backgroundMoves, 1);
}

void TestLookWidgets::missingPictureLeavesButtonEmpty()
{
    QTemporaryDir dir;
    PictureButton button(3);
    PictureHoverTracker tracker;
    // Both paths point into a fresh empty temporary folder, so neither picture exists, at either
    // size.
    tracker.addButton(&button, dir.filePath("none.png"), 32, dir.filePath("none48.png"), 48);
    tracker.loadNormalPictures();
    QVERIFY(button.picture().isNull());
    moveOver(&button);
    QVERIFY(button.picture().isNull());
    // Passes when at most one top-level widget exists or none is modal, so a missing picture must
    // not bring up a modal dialog.
    QVERIFY(QApplication::topLevelWidgets().size() <= 1 || !QApplication::activeModalWidget());
}

void TestLookWidgets::pressShiftsAndReturns()
{
    QWidget window;
    auto *button = new PictureButton(0, &window);
    button->move(10, 20);
    int clicks = 0;
    connect(button, &QToolButton::clicked, [&] { ++clicks; });
    PictureHoverTracker tracker;
    tracker.addButton(button, icon(32, "Library.png"), 32, icon(48, "Library.png"), 48);
    window.show();
    QTest::mousePress(button, Qt::LeftButton);
    // Pressing moves the button 3 pixels right and down: (10, 20) becomes (13, 23).
    QCOMPARE(button->pos(), QPoint(13, 23));
    QTest::mouseRelease(button, Qt::LeftButton);
    // Releasing puts it back at (10, 20), and the press and release together count as one click.
    QCOMPARE(button->pos(), QPoint(10, 20));
    QCOMPARE(clicks, 1);
}

void TestLookWidgets::maskRevealsBlackFirst()
{
    QTemporaryDir dir;
    // Left half black, right half white: the left half is revealed first.
    QImage mask(40, 20, QImage::Format_RGB32);
    mask.fill(Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            mask.setPixel(x, y, qRgb(0, 0, 0));
    const QString maskFile = dir.filePath("A1.bmp");
    QVERIFY(mask.save(maskFile));

    QWidget panel;
    panel.resize(200, 100);
    panel.show();
    auto *transition = new Transition(&panel);
    // The test expects the 40x20 mask to be stretched over the 200x100 panel, so panel x 10 falls
    // in the black half and x 190 in the white half.
    QVERIFY(transition->setMaskPicture(maskFile));
    QSignalSpy finished(transition, &Transition::finished);
    // The 60000 ms duration keeps the timer from ending the run while setProgress drives it by
    // hand.
    transition->run(Transition::Kind::Mask, 60000);
    transition->setProgress(0.3);
    QVERIFY(transition->showsNewLookAt(10, 50));
    QVERIFY(!transition->showsNewLookAt(190, 50));
    QCOMPARE(finished.count(), 0);
    // Reaching progress 1.0 emits finished exactly once.
    transition->setProgress(1.0);
    QCOMPARE(finished.count(), 1);
}

void TestLookWidgets::rollAndInstantRuns()
{
    QWidget panel;
    panel.resize(100, 100);
    panel.show();
    auto *roll = new Transition(&panel);
    roll->run(Transition::Kind::Roll, 60000);
    roll->setProgress(0.5);
    // At progress 0.5 the roll has covered the top half: y 10 shows the new look and y 90 still
    // the old one.
    QVERIFY(roll->showsNewLookAt(50, 10));
    QVERIFY(!roll->showsNewLookAt(50, 90));
    roll->setProgress(1.0);

    // Interlaced: even lines come from the top, odd lines from the bottom.
    auto *interlaced = new Transition(&panel);
    interlaced->run(Transition::Kind::Interlaced, 60000);
    interlaced->setProgress(0.2);
    QVERIFY(interlaced->showsNewLookAt(5, 2) && !interlaced->showsNewLookAt(5, 3));
    QVERIFY(interlaced->showsNewLookAt(5, 97) && !interlaced->showsNewLookAt(5, 96));
    interlaced->setProgress(1.0);

    Effects::setInstant(true);
    bool changed = false;
    // In instant mode play calls the callback before returning and hands back null, since the run
    // has already ended.
    Transition *left = Transition::play(&panel, Transition::Kind::Waterfall, 1000, [&] { changed = true; });
    Effects::setInstant(false);
    QVERIFY(changed);
    QVERIFY(!left);  // already ended
    // The ended transition is removed through a deferred delete, so posted deletions are flushed
    // before checking that no Transition child remains.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!panel.findChild<Transition *>());

    // A real run ends by itself after its duration.
    auto *timed = Transition::play(&panel, Transition::Kind::Waterfall, 50, {});
    QVERIFY(timed);
    QSignalSpy finished(timed, &Transition::finished);
    // Waits up to 2000 ms for the 50 ms run to emit finished on its own timer.
    QVERIFY(finished.wait(2000));
}

void TestLookWidgets::missingMaskEndsAtOnce()
{
    QTemporaryDir dir;
    QWidget panel;
    panel.resize(50, 50);
    auto *transition = new Transition(&panel);
    // setMaskPicture reports false when the mask file does not exist.
    QVERIFY(!transition->setMaskPicture(dir.filePath("A9.bmp")));
    QSignalSpy finished(transition, &Transition::finished);
    transition->run(Transition::Kind::Mask, 1000);
    // With no mask loaded, run emits finished right away instead of animating.
    QCOMPARE(finished.count(), 1);
}

void TestLookWidgets::opacityAndFading()
{
    WindowOpacity opacity;
    opacity.alpha = WindowOpacity::alphaFromValue(300);
    QWidget window;
    WindowFader::apply(&window, opacity.level(), false);
    window.show();
    // The level is applied without fading, so the opacity is already in place after show; scaled
    // to 0..255 it must round to 44.
    QCOMPARE(qRound(window.windowOpacity() * 255), 44);

    // Fading: the window starts clear on show and ends at its level.
    QWidget faded;
    WindowFader::apply(&faded, 0.8, true);
    faded.show();
    // Just after show the fading window is still below half opacity; the next check polls for up
    // to 3000 ms until it reaches 0.8.
    QVERIFY(faded.windowOpacity() < 0.5);
    QTRY_COMPARE_WITH_TIMEOUT(qRound(faded.windowOpacity() * 100), 80, 3000);

    // Applied again: not translucent any more, and no second fader.
    opacity.translucent = false;
    WindowFader::apply(&faded, opacity.level(), false);
    QCOMPARE(faded.windowOpacity(), 1.0);
    // Applying again to the same window reuses its fader instead of adding a second one.
    QCOMPARE(faded.findChildren<WindowFader *>().size(), 1);

    Effects::setInstant(true);
    QWidget instant;
    // In instant mode fading skips the animation and the window shows at its level at once.
    WindowFader::apply(&instant, 0.5, true);
    instant.show();
    QVERIFY(qAbs(instant.windowOpacity() - 0.5) < 0.01);  // stored in 8 bits
    // Instant mode is switched off again so later runs use real timing.
    Effects::setInstant(false);
}

void TestLookWidgets::captionHintOnlyWhenTooWide()
{
    QLineEdit field;
    field.setFixedWidth(120);
    field.setToolTip(QStringLiteral("The record's caption"));
    const QString full = QStringLiteral("A caption far too long to be read in a field this narrow — Ünïcødé too");
    CaptionHint::attach(&field, [&] { return full; });
    field.show();
    // attach sets the field's tooltip duration to kHintMs.
    QCOMPARE(field.toolTipDuration(), CaptionHint::kHintMs);

    field.setText(QStringLiteral("Short"));
    // "Short" fits in 120 pixels; the long caption does not.
    QVERIFY(!CaptionHint::doesNotFit(&field));
    field.setText(full);
    QVERIFY(CaptionHint::doesNotFit(&field));

    // A synthetic tooltip request at (5, 5) must show the full caption in place of the field's own
    // tooltip; QTRY_COMPARE polls until the text matches.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), field.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&field, &help);
    QTRY_COMPARE(QToolTip::text(), full);
    // The tooltip is hidden so it does not linger after the test ends.
    QToolTip::hideText();
}

QTEST_MAIN(TestLookWidgets)
#include "tst_look_widgets.moc"
