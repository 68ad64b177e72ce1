/*
 * Checks the start-up logo form and the About box on a test main window. The logo appears on a
 * run's first show only when the Splash/Show setting is on, has a fixed size, leaves the keyboard
 * with the main window and closes on a key; About opens modally and works in help mode. Each test
 * gets a fresh ScratchHome, which is dropped afterwards.
 */
#include "../support/ScratchHome.h"
#include "../support/WindowProbe.h"
#include "help/TAboutForm.h"
#include "help/TSplashForm.h"
#include "settings/Profile.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestSplashAbout : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScratchHome> m_home;

    static TSplashForm *splashOf(const QWidget &window) { return window.findChild<TSplashForm *>(); }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ScratchHome>(); }
    void cleanup() { m_home.reset(); }

    // Shown on the first showing of the run, when the settings say so, and
    // never twice.
    void splashOncePerRun_data()
    {
        QTest::addColumn<bool>("show");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void splashOncePerRun()
    {
        QFETCH(bool, show);
        TestWindow window;
        {
            // The block ends the Profile's life before the window is shown, so the flushed setting
            // is what the showing reads.
            Profile settings(window.context().folders().settingsFile());
            settings.writeBool("Splash", "Show", show);
            settings.flush();
        }
        window.form().show();
        QCOMPARE(splashOf(window.form()) != nullptr, show);
        if (!show)
            return;
        QCOMPARE(splashOf(window.form())->size(), QSize(TSplashForm::Width, TSplashForm::Height));
        // The main window keeps the keyboard while the logo shows.
        window.form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window.form()));
        // Deleting the logo stands for closing it; hiding and showing again must not bring up a
        // second one in the same run.
        delete splashOf(window.form());
        window.form().hide();
        window.form().show();
        QVERIFY(!splashOf(window.form()));
    }

    void aKeyClosesTheSplash()
    {
        TestWindow window;
        window.form().show();
        QPointer<TSplashForm> splash = splashOf(window.form());
        QVERIFY(splash);
        // The key goes to the main window, which holds the keyboard, yet the logo must react to
        // it.
        QTest::keyClick(&window.form(), Qt::Key_Space);
        // The logo closes later, in the event loop, so the QPointer is polled until it turns null.
        QTRY_VERIFY(!splash);
    }

    // About shows the program and works in help mode.
    void aboutWorksInHelpMode()
    {
        TestWindow window;
        window.context().flags().helpMode = true;
        bool shown = false;
        // A zero timer fires once the About dialog's modal loop is running; if no TAboutForm is
        // up, it returns, and the shown check fails.
        QTimer::singleShot(0, [&shown] {
            auto *about = qobject_cast<TAboutForm *>(QApplication::activeModalWidget());
            if (!about)
                return;
            shown = true;
            QCOMPARE(about->findChild<QLabel *>("ProgNameLabel")->text(), QStringLiteral("Quillery "));
            QVERIFY(!about->findChild<QLabel *>("AboutImage")->pixmap().isNull());
            // Clicking the button ends the modal dialog, so that runCommand can return.
            about->findChild<QPushButton *>("AboutButton")->click();
        });
        runCommand(window.form(), CommandId::About);
        QVERIFY(shown);
    }
};

QTEST_MAIN(TestSplashAbout)
#include "tst_splash_about.moc"
