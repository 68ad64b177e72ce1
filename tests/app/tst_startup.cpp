/*
 * Starts the main window twice in one scratch XDG home. The first start must be flagged as first,
 * use the default title and size, and write its settings file. The second start, after the first
 * window is destroyed, must not be flagged as first.
 */
#include "../support/WindowProbe.h"
#include "app/book/BookController.h"
#include "app/editor/EditorPane.h"
#include "app/window/TMainForm.h"
#include "book/DBGrid.h"

#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        // These are set before any window exists, so the program's data and settings folders
        // resolve inside the temporary directory.
        qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
    }

    void firstAndSecondStart()
    {
        {
            TestWindow formWindow;
            TMainForm &form = formWindow.form();
            QVERIFY(form.isUsable());
            QVERIFY(form.context().flags().firstStart);
            QCOMPARE(form.context().folders().data, m_home.path() + "/data\\Quillery");
            QCOMPARE(form.windowTitle(), QStringLiteral("Quillery"));
            QCOMPARE(form.size(), QSize(757, 522));
            QVERIFY(QFile::exists(m_home.path() + "/data/Quillery/Tune.ini"));
        }
        // The first window was destroyed at the end of the block above, so this start finds the
        // files it left behind.
        TestWindow againWindow;
        QVERIFY(!againWindow.context().flags().firstStart);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
