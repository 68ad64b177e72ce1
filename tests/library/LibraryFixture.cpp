/*
 * Builds a throwaway data folder for each test. The constructor points the XDG config and data
 * folders into a temporary folder, sets a stored-form data folder, creates the library folder and
 * writes a settings file. The helpers take either a stored path that starts with a backslash,
 * resolved against the data folder through nativePath, or a native path used as it is. The
 * destructor gives back write permission so that QTemporaryDir can delete everything.
 */
#include "LibraryFixture.h"

#include "platform/NativePath.h"
#include "settings/Profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
void writeText(const QString &path, const QByteArray &content)
{
    // Creates the missing parent folders first, so a test can write a deep file in one call.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(content);
}
} // namespace

LibraryFixture::LibraryFixture() : m_dir(std::make_unique<QTemporaryDir>())
{
    const QString base = m_dir->path();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(base + "/data"));
    // Stored form, as start-up forms it: a native folder + "\Quillery".
    m_folders.program = QCoreApplication::applicationDirPath();
    // Mixed separators on purpose: native("\\Libraries\\Library1\\") becomes nativePath(base +
    // "/data\\Quillery\\Libraries\\Library1\\").
    m_folders.data = base + QStringLiteral("/data\\Quillery");
    QDir().mkpath(native(libraryPath()));
    // Two libraries are listed and the current one is library 1, the folder that libraryPath
    // names.
    writeSettings(QStringLiteral("[Libraries]\nCurLibNum=1\nLibraryPath0=\\Libraries\\Templates\\Sample\\\n"
                                 "LibraryPath1=\\Libraries\\Library1\\\n"));
}

LibraryFixture::~LibraryFixture()
{
    // Read-only files must not keep the temporary folder from going.
    QDirIterator it(m_dir->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    // This runs in the destructor body, before m_dir is destroyed, so every entry is writable
    // again when the temporary folder is removed.
    while (it.hasNext())
        QFile::setPermissions(it.next(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString LibraryFixture::root() const
{
    return m_dir->path();
}

QString LibraryFixture::native(const QString &stored) const
{
    return nativePath(m_folders.data + stored);
}

QString LibraryFixture::cataloguePath() const
{
    // Still a stored path; every reader and writer passes it through nativePath.
    return m_folders.data + libraryPath() + QStringLiteral("LibTune.ini");
}

void LibraryFixture::writeSettings(const QString &text) const
{
    writeText(nativePath(m_folders.settingsFile()), text.toUtf8());
}

void LibraryFixture::writeCatalogue(const QString &text) const
{
    writeText(nativePath(cataloguePath()), text.toUtf8());
}

QString LibraryFixture::readCatalogue() const
{
    QFile file(nativePath(cataloguePath()));
    // A missing or unreadable catalogue reads as an empty string.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void LibraryFixture::writeFile(const QString &stored, const QByteArray &content) const
{
    // A leading backslash means relative to the data folder; anything else is already a native
    // path.
    writeText(stored.startsWith(u'\\') ? native(stored) : stored, content);
}

void LibraryFixture::makeFolder(const QString &stored) const
{
    QDir().mkpath(stored.startsWith(u'\\') ? native(stored) : stored);
}

bool LibraryFixture::exists(const QString &stored) const
{
    return QFileInfo::exists(stored.startsWith(u'\\') ? native(stored) : stored);
}

QStringList LibraryFixture::entries(const QString &stored) const
{
    QDir dir(stored.startsWith(u'\\') ? native(stored) : stored);
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

QStringList LibraryFixture::queued() const
{
    const Profile settings(m_folders.settingsFile());
    // The numbered entries of the DelDirOnStart section, in their listed order.
    return settings.readList(QStringLiteral("DelDirOnStart"), QStringLiteral("Dir"));
}
