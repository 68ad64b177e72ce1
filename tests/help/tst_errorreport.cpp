// The error report: its text, the mail link that carries it, the language
// texts it reads, and the error offer that leads to it.

#include "help/ErrorOffer.h"
#include "help/ErrorReport.h"
#include "help/SystemFacts.h"
#include "platform/SystemInfo.h"
#include "settings/Language.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Character that ends every line of a composed report, as the expected texts below show: the
// report is one string whose lines are split by this character, not by newlines.
const QChar VT(11);

// Lets an expected report be written readably: each '|' becomes VT, so "a|b|" turns into a, VT, b,
// VT. The text is taken by value because replace changes it in place.
QString vt(QString text)
{
    return text.replace(QLatin1Char('|'), VT);
}

// Fixed facts, so that reportLayout can compare the whole report text. Drive type 4 prints as
// REMOTE, and memory is printed in whole kilobytes: (8589934592 + 1023) / 1024 gives 8388608 and
// 1073741823 / 1024 gives 1048575, so the extra 1023 bytes show that the division truncates.
SystemFacts sampleFacts()
{
    SystemFacts facts;
    facts.programPathLength = 27;
    facts.driveType = 4;
    facts.csdVersion = QStringLiteral("Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64");
    facts.memoryLoadPercent = 42;
    facts.memoryTotalBytes = 8589934592ull + 1023;  // a part kilobyte is dropped
    facts.memoryAvailableBytes = 1073741823ull;
    return facts;
}

// Reads one query value fully decoded, so that tests compare against the text itself and not its
// percent-encoded form; it gives an empty string when the key is absent.
QString queryItem(const QUrl &link, const QString &key)
{
    return QUrlQuery(link).queryItemValue(key, QUrl::FullyDecoded);
}

// What the modal box showed when it was answered. The buttons hold object names, not captions, and
// are sorted so that their layout order does not matter.
struct BoxSeen
{
    bool found = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Answers the next modal box by clicking the named button, once it is up.
void answerModalBox(const QString &buttonName, BoxSeen *seen, int triesLeft = 300)
{
    // Polls every 10 ms because the box only becomes the active modal widget once the blocking
    // call has opened it. With 300 tries the wait lasts about three seconds. The lambda captures
    // by value, so `seen` must outlive the wait.
    QTimer::singleShot(10, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // No box yet: try again with one try fewer. When the tries run out it gives up quietly and
        // seen->found stays false, which the caller's check then catches.
        if (!box) {
            if (triesLeft > 0)
                answerModalBox(buttonName, seen, triesLeft - 1);
            return;
        }
        seen->found = true;
        seen->text = box->text();
        seen->icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            seen->buttons << button->objectName();
        seen->buttons.sort();
        // If no button has that name, reject the box anyway so the modal loop ends and the test
        // cannot hang.
        if (auto *button = box->findChild<QPushButton *>(buttonName))
            button->click();
        else
            box->reject();
    });
}

} // namespace

class TestErrorReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void reportBeginsWithNumber();
    void reportLayout();
    void driveTypeText_data();
    void driveTypeText();
    void reportOfThisComputer();
    void mailLinkRoundTrip_data();
    void mailLinkRoundTrip();
    void sendReadsLanguageTexts_data();
    void sendReadsLanguageTexts();
    void errorOffer_data();
    void errorOffer();

private:
    void useLanguage(const QString &fileName);

    // m_data serves as the data folder, where Tune.ini is written; m_opened collects every link
    // the report would have opened.
    QTemporaryDir m_data;
    AppFolders m_folders;
    QList<QUrl> m_opened;
};

void TestErrorReport::initTestCase()
{
    QVERIFY(m_data.isValid());
    m_folders = {QCoreApplication::applicationDirPath(), m_data.path()};
    // No test may ever start a mail program.
    ErrorReport::linkOpener = [this](const QUrl &link) { m_opened << link; };
}

void TestErrorReport::init()
{
    // Each test starts with no captured links and with English selected again, because some rows
    // switch the language.
    m_opened.clear();
    useLanguage(QStringLiteral("English.lng"));
}

void TestErrorReport::cleanupTestCase()
{
    // Clears the hook so nothing later calls a lambda that still holds this test object.
    ErrorReport::linkOpener = nullptr;
}

void TestErrorReport::useLanguage(const QString &fileName)
{
    // Truncates the file, so the settings hold only this one Languages/Language key. A failed
    // QVERIFY here returns from this helper only.
    QFile settings(m_data.filePath(QStringLiteral("Tune.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[Languages]\nLanguage=" + fileName.toUtf8() + "\n");
}

void TestErrorReport::reportBeginsWithNumber()
{
    // Uses the real facts, so only the opening two lines are fixed; the rest depends on the
    // machine.
    const QString text = ErrorReport::composeText(17, SystemFacts::current(), QStringLiteral("Describe it"));
    QVERIFY2(text.startsWith(QStringLiteral("[Bug]") + VT + QStringLiteral("Number=17") + VT), qPrintable(text));
}

void TestErrorReport::reportLayout()
{
    // The sections come in a fixed order. "OS=" is empty because sampleFacts sets no OS names, and
    // a doubled separator puts a blank line before the closing request.
    const QString expected = vt(QStringLiteral(
        "[Bug]|Number=22|"
        "[Version]|VerNum=0|"
        "[ParamStr]|Len=27|"
        "[Drive]|Type=REMOTE|"
        "[System]|OS=|CSDVersion=Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64|"
        "Memory load=42|Memory total=8388608|Memory available=1048575||"
        "Please describe what happened."));
    QCOMPARE(ErrorReport::composeText(22, sampleFacts(), QStringLiteral("Please describe what happened.")), expected);
}

void TestErrorReport::driveTypeText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("line");

    // Drive type numbers 0 to 6 map to these texts, each followed by one separator.
    QTest::newRow("0") << 0 << vt(QStringLiteral("The drive type cannot be determined|"));
    QTest::newRow("1") << 1 << vt(QStringLiteral("The root directory does not exist|"));
    QTest::newRow("2") << 2 << vt(QStringLiteral("REMOVABLE|"));
    QTest::newRow("3") << 3 << vt(QStringLiteral("FIXED|"));
    QTest::newRow("4") << 4 << vt(QStringLiteral("REMOTE|"));
    QTest::newRow("5") << 5 << vt(QStringLiteral("CD-ROM|"));
    QTest::newRow("6") << 6 << vt(QStringLiteral("RAM DISK|"));
    // Outside the known numbers the line is left out: "[System]" follows at once.
    QTest::newRow("7") << 7 << QString();
    // A negative number is outside the known range too, so the Type line holds nothing.
    QTest::newRow("-1") << -1 << QString();
}

void TestErrorReport::driveTypeText()
{
    QFETCH(int, type);
    QFETCH(QString, line);
    SystemFacts facts = sampleFacts();
    facts.driveType = type;
    // An empty closing request; only the stretch from the Drive section up to the start of the
    // System section is checked.
    const QString text = ErrorReport::composeText(3, facts, QString());
    const QString expected = QStringLiteral("[Drive]") + VT + QStringLiteral("Type=") + line + QStringLiteral("[System]") + VT;
    QVERIFY2(text.contains(expected), qPrintable(text));
}

void TestErrorReport::reportOfThisComputer()
{
    const SystemFacts facts = SystemFacts::current();
    const QString text = ErrorReport::composeText(2, facts, QString());

    QCOMPARE(facts.programPathLength, int(QCoreApplication::applicationFilePath().size()));
    QVERIFY(text.contains(VT + QStringLiteral("Len=") + QString::number(facts.programPathLength) + VT));
    QCOMPARE(facts.driveType, int(SystemInfo::driveType(QCoreApplication::applicationDirPath())));
    // The folder of the running test must give one of the named drive kinds, not one of the two
    // failure texts for 0 and 1.
    QVERIFY(facts.driveType >= 2 && facts.driveType <= 6);

    // No Windows version matches this system; its name and kernel stand in
    // the service-pack line.
    QVERIFY(facts.osNames.isEmpty());
    QVERIFY2(facts.csdVersion.contains(QStringLiteral("Linux ") + SystemInfo::kernelRelease()), qPrintable(facts.csdVersion));
    // The pretty name is optional; without it only the kernel part of the line is checked.
    if (!SystemInfo::osPrettyName().isEmpty())
        QVERIFY(facts.csdVersion.startsWith(SystemInfo::osPrettyName() + QStringLiteral(", ")));
    QVERIFY(text.contains(QStringLiteral("[System]") + VT + QStringLiteral("OS=") + VT + QStringLiteral("CSDVersion=")
                          + facts.csdVersion + VT + QStringLiteral("Memory load=")));

    QVERIFY(facts.memoryTotalBytes > 0);
    QVERIFY(facts.memoryAvailableBytes <= facts.memoryTotalBytes);
    // Memory total is printed in kilobytes, truncated, in the same way as in sampleFacts.
    QVERIFY(text.contains(VT + QStringLiteral("Memory total=") + QString::number(facts.memoryTotalBytes / 1024) + VT));
}

void TestErrorReport::mailLinkRoundTrip_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");

    QTest::newRow("plain") << "Report" << "Number=2";
    QTest::newRow("empty") << "" << "";
    // Characters that would split or cut the query if left unescaped: &, #, ?, = and +, plus % and
    // slashes.
    QTest::newRow("delimiters") << "Bug & crash #3?" << "a=b&body=evil#frag?x=1 + 100% done/\\";
    // A real report, full of separator characters, must survive the link as well.
    QTest::newRow("report text") << "Quillery error report"
                                 << ErrorReport::composeText(12, sampleFacts(), QStringLiteral("What were you doing?"));
    QTest::newRow("cyrillic") << QStringLiteral("Отчёт об ошибке") << QStringLiteral("Опишите, что произошло & где?\nНомер #5");
}

void TestErrorReport::mailLinkRoundTrip()
{
    QFETCH(QString, subject);
    QFETCH(QString, body);
    const QUrl link = ErrorReport::mailLink(subject, body);
    QVERIFY2(link.isValid(), qPrintable(link.errorString()));

    // The desktop gets the link as text; read it back from that text.
    const QByteArray encoded = link.toEncoded();
    // StrictMode rejects any badly formed escape that tolerant parsing would let through.
    const QUrl parsed = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    QCOMPARE(parsed.scheme(), QStringLiteral("mailto"));
    QCOMPARE(parsed.path(), QString::fromLatin1(ErrorReport::SupportAddress));
    QCOMPARE(parsed.fragment(), QString());
    // Exactly two items: an '&' or '=' inside the body must not have made extra ones.
    QCOMPARE(QUrlQuery(parsed).queryItems(QUrl::FullyDecoded).size(), 2);
    QCOMPARE(queryItem(parsed, QStringLiteral("subject")), subject);
    QCOMPARE(queryItem(parsed, QStringLiteral("body")), body);
    // In the raw text the only '?' starts the query and the only '&' separates subject from body,
    // so every other delimiter in the values was escaped.
    QVERIFY2(!encoded.contains(' ') && !encoded.contains('#') && encoded.count('?') == 1 && encoded.count('&') == 1,
             encoded.constData());
}

void TestErrorReport::sendReadsLanguageTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English.lng";
    // Missing texts give an empty subject and an empty closing request.
    QTest::newRow("missing file") << "Missing.lng";
}

void TestErrorReport::sendReadsLanguageTexts()
{
    QFETCH(QString, language);
    useLanguage(language);
    // Reads the two texts the same way send is expected to, so that both can be compared with the
    // link it opens.
    const LanguageFile texts(m_folders, language);
    const QString subject = texts.text(QStringLiteral("Messages"), QStringLiteral("Bug Report"));
    const QString additional = texts.text(QStringLiteral("Messages"), QStringLiteral("BugReportAdditional"));
    if (language == QLatin1String("English.lng"))
        QVERIFY(!subject.isEmpty() && !additional.isEmpty() && subject != additional);
    else
        QVERIFY(subject.isEmpty() && additional.isEmpty());

    // The link goes to linkOpener, set in initTestCase, so exactly one link is captured and no
    // mail program starts.
    ErrorReport::send(m_folders, 9);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(queryItem(m_opened[0], QStringLiteral("subject")), subject);
    const QString body = queryItem(m_opened[0], QStringLiteral("body"));
    QVERIFY2(body.startsWith(QStringLiteral("[Bug]") + VT + QStringLiteral("Number=9") + VT), qPrintable(body));
    // The body ends with two separators and then the closing request. With the missing file the
    // request is empty, so the body just ends in the two separators.
    QVERIFY2(body.endsWith(VT + QString(VT) + additional), qPrintable(body));
    QVERIFY(body.contains(QStringLiteral("Memory available=")));
}

void TestErrorReport::errorOffer_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("reported");
    // OK sends the report and No does not; the return value of offerErrorReport must say which.
    QTest::newRow("OK") << "MSG_BTN_OK" << true;
    QTest::newRow("No") << "MSG_BTN_NO" << false;
}

void TestErrorReport::errorOffer()
{
    QFETCH(QString, button);
    QFETCH(bool, reported);
    BoxSeen seen;
    // The answer must be scheduled before the call, because offerErrorReport blocks in the modal
    // box until a button is clicked.
    answerModalBox(button, &seen);
    QCOMPARE(offerErrorReport(nullptr, m_folders, 25), reported);

    QVERIFY(seen.found);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    // The box shows the Messages/Error text of the selected language, which must not be empty.
    QCOMPARE(seen.text, LanguageFile(m_folders).text(QStringLiteral("Messages"), QStringLiteral("Error")));
    QVERIFY(!seen.text.isEmpty());
    QCOMPARE(seen.buttons, QStringList({QStringLiteral("MSG_BTN_NO"), QStringLiteral("MSG_BTN_OK")}));
    // Only the OK answer opens a link, and its report carries the number given to the offer.
    QCOMPARE(m_opened.size(), reported ? 1 : 0);
    if (reported)
        QVERIFY(queryItem(m_opened[0], QStringLiteral("body")).startsWith(QStringLiteral("[Bug]") + VT + QStringLiteral("Number=25") + VT));
}

// QTEST_MAIN creates a QApplication here, which message boxes need.
QTEST_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
