#include "platform/DesktopApps.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include <utility>

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)

// The sections of one association file: section -> MIME type -> desktop ids.
using Sections = QHash<QString, QHash<QString, QStringList>>;

Sections readAssociations(const QString &path)
{
    Sections sections;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sections;
    QTextStream in(&file);
    QString section;
    // Association files are small; a damaged one is bounded all the same.
    for (int lines = 0; !in.atEnd() && lines < 100000; ++lines) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        QStringList ids = line.mid(equals + 1).split(u';', Qt::SkipEmptyParts);
        for (QString &id : ids)
            id = id.trimmed();
        sections[section][line.left(equals).trimmed()] += ids;
    }
    return sections;
}

// A desktop id names "applications/<id>", a dash standing for a subfolder
// ("kde-writer.desktop" may be "applications/kde/writer.desktop").
bool installed(const QString &id, const QStringList &applicationDirs)
{
    for (const QString &dir : applicationDirs) {
        if (QFileInfo(dir + u'/' + id).isFile())
            return true;
        QString nested = id;
        for (qsizetype dash = nested.indexOf(u'-'); dash >= 0; dash = nested.indexOf(u'-', dash + 1)) {
            nested[dash] = u'/';
            if (QFileInfo(dir + u'/' + nested).isFile())
                return true;
        }
    }
    return false;
}

#endif

} // namespace

namespace DesktopApps {

QString defaultApplication(const QString &mimeType)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The type and its other names, for lists written with an alias.
    QStringList types{mimeType};
    const QMimeType known = QMimeDatabase().mimeTypeForName(mimeType);
    if (known.isValid())
        types += known.aliases();

    // The desktop's own lists come before the general ones, the user's
    // before the system's.
    QStringList desktops;
    for (const QString &desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        desktops << desktop.toLower() + QStringLiteral("-mimeapps.list");
    desktops << QStringLiteral("mimeapps.list");
    QStringList listFiles;
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        for (const QString &name : desktops)
            listFiles << dir + u'/' + name;
    QStringList applicationDirs;
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        applicationDirs << dir + QStringLiteral("/applications");
    for (const QString &dir : applicationDirs)
        for (const QString &name : desktops)
            listFiles << dir + u'/' + name;

    QList<Sections> lists;
    for (const QString &path : listFiles)
        lists << readAssociations(path);

    QSet<QString> removed;
    const auto usable = [&](const QString &id) { return !removed.contains(id) && installed(id, applicationDirs); };
    // A default names the program outright, the first list that has one
    // deciding.
    for (const Sections &list : lists)
        for (const QString &mime : types)
            for (const QString &id : list.value(QStringLiteral("Default Applications")).value(mime))
                if (usable(id))
                    return id;
    // Otherwise any program associated with the type: by the lists, then by
    // what the installed programs declare, less the removed associations.
    QStringList candidates;
    for (const Sections &list : lists)
        for (const QString &mime : types) {
            for (const QString &id : list.value(QStringLiteral("Removed Associations")).value(mime))
                removed.insert(id);
            candidates += list.value(QStringLiteral("Added Associations")).value(mime);
        }
    for (const QString &dir : applicationDirs) {
        const Sections cache = readAssociations(dir + QStringLiteral("/mimeinfo.cache"));
        for (const QString &mime : types)
            candidates += cache.value(QStringLiteral("MIME Cache")).value(mime);
    }
    for (const QString &id : std::as_const(candidates))
        if (usable(id))
            return id;
    return {};
#else
    // Elsewhere the system itself says, when asked to open the file, that
    // nothing is registered.
    Q_UNUSED(mimeType);
    return QStringLiteral("system");
#endif
}

bool openFile(const QString &filePath, const QString &mimeType)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (defaultApplication(mimeType).isEmpty())
        return false;
    // The desktop's own launcher hands the file to that program.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {filePath});
#else
    Q_UNUSED(mimeType);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
#endif
}

} // namespace DesktopApps
