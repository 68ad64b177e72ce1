/*
 * Builds a diagnostic report from the error number and a SystemFacts snapshot, turns it into a
 * percent-encoded mailto link, and hands that link either to the linkOpener hook or to the
 * desktop. composeText and mailLink depend only on their arguments and can be called alone. send
 * reads the subject and the closing request from the current language file, then chains the two.
 */
#include "help/ErrorReport.h"

#include "help/SystemFacts.h"
#include "settings/Language.h"

#include <QDesktopServices>

// Empty by default, so send falls through to QDesktopServices; once set, it receives every link
// instead.
std::function<void(const QUrl &)> ErrorReport::linkOpener;

namespace {

// The separator written between all lines of the report.
const QChar VT(11);

// Texts of the drive-type numbers; each ends its line itself, and a number
// without a text leaves the line out altogether.
QString driveTypeLine(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("The drive type cannot be determined") + VT;
    case 1:
        return QStringLiteral("The root directory does not exist") + VT;
    case 2:
        return QStringLiteral("REMOVABLE") + VT;
    case 3:
        return QStringLiteral("FIXED") + VT;
    case 4:
        return QStringLiteral("REMOTE") + VT;
    case 5:
        return QStringLiteral("CD-ROM") + VT;
    case 6:
        return QStringLiteral("RAM DISK") + VT;
    }
    return {};
}

} // namespace

QString ErrorReport::composeText(int number, const SystemFacts &facts, const QString &additional)
{
    QString text;
    text += QStringLiteral("[Bug]") + VT + QStringLiteral("Number=") + QString::number(number) + VT;
    text += QStringLiteral("[Version]") + VT + QStringLiteral("VerNum=0");
    text += VT + QStringLiteral("[ParamStr]") + VT + QStringLiteral("Len=") + QString::number(facts.programPathLength);
    // driveTypeLine ends its own line, so no separator is added before "[System]". The memory
    // figures below are divided by 1024, so 8589934592 bytes shows as 8388608.
    text += VT + QStringLiteral("[Drive]") + VT + QStringLiteral("Type=") + driveTypeLine(facts.driveType);
    text += QStringLiteral("[System]") + VT + QStringLiteral("OS=") + facts.osNames;
    text += VT + QStringLiteral("CSDVersion=") + facts.csdVersion + VT;
    text += QStringLiteral("Memory load=") + QString::number(facts.memoryLoadPercent);
    text += VT + QStringLiteral("Memory total=") + QString::number(facts.memoryTotalBytes / 1024);
    text += VT + QStringLiteral("Memory available=") + QString::number(facts.memoryAvailableBytes / 1024);
    // Two separators: the first ends the memory line, the second leaves an empty line before the
    // additional text.
    text += VT;
    text += VT;
    text += additional;
    return text;
}

QUrl ErrorReport::mailLink(const QString &subject, const QString &body)
{
    const QByteArray link = QByteArrayLiteral("mailto:") + SupportAddress + QByteArrayLiteral("?subject=")
                            + QUrl::toPercentEncoding(subject) + QByteArrayLiteral("&body=")
                            + QUrl::toPercentEncoding(body);
    // With StrictMode, a badly encoded link comes back invalid rather than corrected.
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

void ErrorReport::send(const AppFolders &folders, int number)
{
    QString subject;
    QString additional;
    {
        const LanguageFile language(folders);
        subject = language.text(QStringLiteral("Messages"), QStringLiteral("Bug Report"));
        additional = language.text(QStringLiteral("Messages"), QStringLiteral("BugReportAdditional"));
    }
    const QUrl link = mailLink(subject, composeText(number, SystemFacts::current(), additional));
    if (linkOpener) {
        linkOpener(link);
        return;
    }
    // Without a mail program there is nothing useful to say; the user has
    // already seen the error itself.
    QDesktopServices::openUrl(link);
}
