/*
 * Checks what a first start does: the welcome window and its document, the help balloon after it
 * closes, filling in missing library names, and the welcome text for the language in use. init
 * creates only a scratch home, so a test can write files before startWindow builds and activates
 * the window with its welcome enabled. cleanup destroys the window before the home. welcomeWindow
 * finds the visible welcome form, and plainTextOf turns an RTF document into plain text for
 * comparison.
 */
#include "../support/BoxAnswers.h"
#include "../support/ScratchHome.h"
#include "../support/WindowProbe.h"
#include "bookshelf/LibraryWindows.h"
#include "help/HelpFile.h"
#include "help/TFirstRunForm.h"
#include "platform/rtf/RtfReader.h"
#include "platform/widgets/Balloon.h"
#include "platform/widgets/BalloonService.h"
#include "settings/Profile.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

TFirstRunForm *welcomeWindow()
{
    // Returns the first visible welcome form among the top-level windows, or null; the tests wait
    // on it with QTRY_VERIFY.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TFirstRunForm *>(w); form && form->isVisible())
            return form;
    return nullptr;
}

QString plainTextOf(const QString &rtfPath)
{
    QFile file(rtfPath);
    // An unreadable file gives an empty text.
    return file.open(QIODevice::ReadOnly) ? RtfReader::toPlainText(file.readAll()) : QString();
}

} // namespace

class TestFirstRun : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScratchHome> m_home;
    std::unique_ptr<TestWindow> m_window;

    QString data() const { return m_home->path() + "/data/Quillery"; }
    TMainForm &form() const { return m_window->form(); }
    AppContext &context() const { return m_window->context(); }

    void startWindow()
    {
        m_window = std::make_unique<TestWindow>(true);
        QVERIFY(form().isUsable());
        form().show();
        form().activateWindow();
        // The window must be active before tests click in it or wait on balloons.
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ScratchHome>(); }

    void cleanup()
    {
        m_window.reset();
        m_home.reset();
    }

    void welcomeOnTheFirstRunOnly()
    {
        startWindow();
        QVERIFY(context().flags().firstStart);
        // The welcome window appears after the main window is shown, so the test waits for it.
        QTRY_VERIFY(welcomeWindow());
        TFirstRunForm *welcome = welcomeWindow();
        QCOMPARE(welcome->size(), QSize(TFirstRunForm::ClientWidth, TFirstRunForm::ClientHeight));
        const QString document = plainTextOf(QCoreApplication::applicationDirPath() + "/Languages/English.rtf");
        QVERIFY(document.contains("Quillery"));
        // Compared trimmed, since the two conversions may differ in leading and trailing blank
        // lines.
        QCOMPARE(welcome->document()->toPlainText().trimmed(), document.trimmed());
        QVERIFY(welcome->document()->isReadOnly());

        // Closing it points at the help button; the library button takes
        // that balloon away at once.
        welcome->findChild<QPushButton *>("CloseButton")->click();
        QTRY_VERIFY(!welcomeWindow());
        BalloonService *balloons = context().balloons();
        // The balloon's title is the help button caption read from the help file.
        QVERIFY(balloons->isOpen(BalloonService::EndOfHelpSlot));
        QCOMPARE(balloons->balloon(BalloonService::EndOfHelpSlot)->title(),
                 HelpFile(context().folders()).text("HelpButtonCaption"));
        QVERIFY(balloons->closingLater());
        {
            // Any box shown while opening the library is answered with OK.
            BoxAnswers boxes(QStringLiteral("MSG_BTN_OK"));
            runCommand(form(), CommandId::OpenLibrary);
        }
        QVERIFY(!balloons->isOpen(BalloonService::EndOfHelpSlot));

        // The next start is no first run: no welcome, no balloon.
        form().libraryWindows().closeBrowser();
        // The second window uses the same home, which the first run has left behind.
        m_window.reset();
        startWindow();
        QVERIFY(!context().flags().firstStart);
        // Gives a welcome window that was wrongly scheduled time to appear.
        QTest::qWait(50);
        QVERIFY(!welcomeWindow());
        QVERIFY(!context().balloons()->isOpen(BalloonService::EndOfHelpSlot));
    }

    // A first run over a library whose first collection has a name: only
    // the missing book name is filled in.
    void firstRunNamesOnlyWhatIsMissing()
    {
        const QString library = data() + "/Libraries/Library1";
        QVERIFY(QDir().mkpath(library + "/Collection1/Book1"));
        QFile catalogue(library + "/LibTune.ini");
        QVERIFY(catalogue.open(QIODevice::WriteOnly));
        // The collection has a name but no BookName1, so only the book name is missing.
        catalogue.write("[Collections]\nCount=1\nCurCollectionNum=1\nCurBookNum=1\nCollectionIDCount=1\n"
                        "CollectionID1=1\nBookIDCount=1\n\n[Collection1]\nName=Kept as it is\n"
                        "Dir=\\Libraries\\Library1\\Collection1\\\nBooksCount=1\n"
                        "BookDir1=\\Libraries\\Library1\\Collection1\\Book1\\\nBookID1=1\n");
        catalogue.close();
        startWindow();
        QVERIFY(context().flags().firstStart);
        const Profile written(library + "/LibTune.ini");
        QCOMPARE(written.readString("Collection1", "Name"), QStringLiteral("Kept as it is"));
        // The missing book name is filled in from the FirstRunBookNameTemplate text.
        QCOMPARE(written.readString("Collection1", "BookName1"),
                 context().text("Library", "FirstRunBookNameTemplate"));
        QTRY_VERIFY(welcomeWindow());
        welcomeWindow()->close();
    }

    void welcomeInTheLanguageInUse()
    {
        startWindow();
        QTRY_VERIFY(welcomeWindow());
        welcomeWindow()->close();
        Profile settings(data() + "/Tune.ini");
        settings.writeString("Languages", "Language", "German.lng");
        settings.flush();
        auto *german = new TFirstRunForm(context(), &form());
        // Deleted explicitly at the end of the test rather than on close.
        german->setAttribute(Qt::WA_DeleteOnClose, false);
        const QString document = plainTextOf(QCoreApplication::applicationDirPath() + "/Languages/German.rtf");
        QVERIFY(document.contains(QStringLiteral("Willkommen")));
        QCOMPARE(german->document()->toPlainText().trimmed(), document.trimmed());
        QCOMPARE(german->findChild<QPushButton *>("CloseButton")->text(), context().text("Captions", "CloseButtons"));
        // The button caption also follows the language written to the settings.
        QCOMPARE(german->findChild<QPushButton *>("CloseButton")->text(), QStringLiteral("Schließen"));
        delete german;
    }

    void missingDocumentLeavesTheBoxEmpty()
    {
        startWindow();
        QTRY_VERIFY(welcomeWindow());
        welcomeWindow()->close();
        // A language whose welcome document is not there.
        Profile settings(data() + "/Tune.ini");
        settings.writeString("Languages", "Language", "Klingon.lng");
        settings.flush();
        // Built on the stack after the language is set to one with no welcome document; its text
        // must stay empty.
        TFirstRunForm form(context(), &this->form());
        QCOMPARE(form.document()->toPlainText(), QString());
    }
};

QTEST_MAIN(TestFirstRun)
#include "tst_first_run.moc"
