/*
 * Guards settings files. isUnderstood() samples the file's start for binary content and then asks
 * IniFile for a known section. keepAside() renames a rejected file to the first free ".damaged"
 * name. keepLastGood() and restoreLastGood() copy between the file and its ".lastgood" twin,
 * checking the source with isUnderstood() before each copy.
 */
#include "settings/IniFileCheck.h"

#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "settings/SettingsLog.h"

#include <QFile>

namespace IniFileCheck {

namespace {

// Settings files are small; a file far larger than any the program writes
// is read only this far for the text test.
constexpr qint64 kSampleBytes = 1 << 20;

bool looksLikeText(const QByteArray &bytes)
{
    qsizetype controls = 0;
    // Any NUL byte ends the test at once. Other control bytes are counted, except tab, CR, LF and
    // form feed.
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0)
            return false;
        if (u < 0x20 && u != '\t' && u != '\r' && u != '\n' && u != '\f')
            ++controls;
    }
    // Text written by hand may hold a stray control character, never many.
    return controls * 100 <= bytes.size();
}

} // namespace

bool isUnderstood(const QString &path, const QStringList &knownSections)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray sample = file.read(kSampleBytes);
    // An empty or unreadable sample fails here, before any section is looked up.
    if (sample.isEmpty() || !looksLikeText(sample))
        return false;
    const IniFile ini(path);
    for (const QString &section : knownSections)
        if (ini.sectionExists(section))
            return true;
    return false;
}

QString keepAside(const QString &path)
{
    QString target = path + QStringLiteral(".damaged");
    for (int n = 2; QFile::exists(target); ++n)
        target = path + QStringLiteral(".damaged") + QString::number(n);
    // When the rename fails, the file stays where it was and the empty string tells the caller so.
    if (!QFile::rename(path, target)) {
        qCWarning(lcSettings) << "a damaged file could not be moved aside:" << path;
        return QString();
    }
    qCWarning(lcSettings) << "damaged file moved aside:" << path << "->" << target;
    return target;
}

QString lastGoodPath(const QString &path)
{
    return path + QStringLiteral(".lastgood");
}

void keepLastGood(const QString &path, const QStringList &knownSections)
{
    // The copy is made only when the current file passes, so a damaged file never replaces the
    // last good copy.
    if (isUnderstood(path, knownSections) && !FileOps::copyFile(path, lastGoodPath(path)))
        qCWarning(lcSettings) << "no last good copy of" << path;
}

bool restoreLastGood(const QString &path, const QStringList &knownSections)
{
    const QString copy = lastGoodPath(path);
    // The copy is checked before use, so a missing or damaged ".lastgood" leaves the file
    // untouched.
    if (!isUnderstood(copy, knownSections))
        return false;
    return FileOps::copyFile(copy, path);
}

} // namespace IniFileCheck
