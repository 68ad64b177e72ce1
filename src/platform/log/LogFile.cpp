#include "platform/log/LogFile.h"

#include "platform/FileOps.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "unknown";
}

QByteArray formatEntry(QtMsgType type, const QString &category, const QString &message)
{
    const QDateTime now = QDateTime::currentDateTime();
    // With the offset the time stays unambiguous across a clock change.
    QString entry = now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs);
    entry += u' ';
    entry += QLatin1String(levelName(type));
    entry += u' ';
    entry += category.isEmpty() ? QStringLiteral("default") : category;
    entry += u": ";

    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    while (text.endsWith(u'\n'))
        text.chop(1);
    entry += text.replace(u'\n', QStringLiteral("\n    "));
    entry += u'\n';
    return entry.toUtf8();
}

} // namespace

LogFile::LogFile(const QString &folder)
    : m_folder(folder)
{
    if (folder.isEmpty() || !FileOps::makePath(folder))
        return;
    // A run that wrote nothing would only push a useful older log out.
    if (QFileInfo(generationPath(0)).size() > 0)
        shiftGenerations();
    openCurrent();
}

LogFile::~LogFile() = default;

bool LogFile::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_file.isOpen();
}

QString LogFile::path() const
{
    QMutexLocker lock(&m_mutex);
    return m_file.isOpen() ? m_file.fileName() : QString();
}

void LogFile::write(QtMsgType type, const QString &category, const QString &message) noexcept
{
    try {
        QMutexLocker lock(&m_mutex);
        if (!m_file.isOpen())
            return;
        // Formatted under the lock so entries from several threads stay in
        // time order.
        const QByteArray entry = formatEntry(type, category, message);
        if (m_size > 0 && m_size + entry.size() > kMaxBytes) {
            m_file.close();
            shiftGenerations();
            if (!openCurrent())
                return;
        }
        const qint64 written = m_file.write(entry);
        m_file.flush();
        if (written > 0)
            m_size += written;
    } catch (...) {
        // Out of memory while logging: losing the entry beats losing the program.
    }
}

// Callers hold the mutex or are the constructor.
void LogFile::shiftGenerations()
{
    QFile::remove(generationPath(kGenerations));
    for (int generation = kGenerations - 1; generation >= 0; --generation) {
        const QString from = generationPath(generation);
        if (QFile::exists(from))
            QFile::rename(from, generationPath(generation + 1));
    }
}

bool LogFile::openCurrent()
{
    m_file.setFileName(generationPath(0));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // Not empty when the shift failed and the old log goes on.
    m_size = m_file.size();
    return true;
}

QString LogFile::generationPath(int generation) const
{
    const QString name = generation == 0
        ? QStringLiteral("quillery.log")
        : QStringLiteral("quillery.%1.log").arg(generation);
    return QDir(m_folder).filePath(name);
}
