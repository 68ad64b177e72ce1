/*
 * Checks which desktop entry DesktopApps::defaultApplication reports for the Word document MIME
 * type, using a folder tree built inside a temporary folder. Each data row lists the files to
 * create there. The test function writes them and points the XDG base-directory variables at parts
 * of that tree before it compares the result. The rows cover a program with no association, an
 * association declared in mimeinfo.cache, a user default that wins, a default whose entry is not
 * installed, and an association the user removed.
 */
#include "platform/DesktopApps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Which program the desktop opens a Word document with, read from a desktop
// of the test's own: the user's and the system's association lists and what
// the installed programs declare.
class TestDesktopApps : public QObject
{
    Q_OBJECT

private:
    // Creates any missing parent folders first, since fixture paths such as
    // share/applications/kde/ sit several levels deep. QVERIFY returns only from this helper, so a
    // failed open skips the write but the calling test goes on.
    static void write(const QString &path, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private Q_SLOTS:
    void defaultApplication_data()
    {
        // Files under the desktop's folder: "path:contents" lines, "|" for
        // a newline in the contents.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        const QString docx = u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s;
        const QString writer = u"share/applications/writer.desktop:[Desktop Entry]|Exec=writer %f"_s;
        // This entry lies in a subfolder, so its desktop file ID is kde-editor.desktop, the name
        // the user's default in the third row refers to.
        const QString editor = u"share/applications/kde/editor.desktop:[Desktop Entry]|Exec=editor %f"_s;
        // %1 is filled with the MIME type, so the cache lists writer.desktop as a program that
        // declares it.
        const QString cache = u"share/applications/mimeinfo.cache:[MIME Cache]|%1=writer.desktop;"_s.arg(docx);
        // Writer is installed, but nothing ties it to the type, so an empty name is expected.
        QTest::newRow("nothing registered") << QStringList{writer} << QString();
        QTest::newRow("declared by a program") << QStringList{writer, cache} << u"writer.desktop"_s;
        QTest::newRow("the user's default first")
            << QStringList{writer, editor, cache, u"home/config/mimeapps.list:[Default Applications]|%1=kde-editor.desktop"_s.arg(docx)}
            << u"kde-editor.desktop"_s;
        // The user's default names an entry that no folder holds, so the result falls back to
        // writer.desktop from the cache.
        QTest::newRow("a default that is not installed")
            << QStringList{writer, cache, u"home/config/mimeapps.list:[Default Applications]|%1=gone.desktop"_s.arg(docx)}
            << u"writer.desktop"_s;
        // The removed association hides writer.desktop even though the cache declares it, which
        // leaves no application.
        QTest::newRow("association removed by the user")
            << QStringList{writer, cache, u"home/config/mimeapps.list:[Removed Associations]|%1=writer.desktop"_s.arg(docx)}
            << QString();
    }

    void defaultApplication()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QTemporaryDir desktop;
        for (const QString &file : files) {
            // Each entry splits at its first colon into a relative path and the contents, and
            // every '|' becomes a newline. For example "share/applications/writer.desktop:[Desktop
            // Entry]|Exec=writer %f" becomes a two-line file.
            const qsizetype colon = file.indexOf(u':');
            write(desktop.filePath(file.left(colon)), file.mid(colon + 1).replace(u'|', u'\n').toUtf8());
        }
        // The mimeapps.list rows go under home/config (XDG_CONFIG_HOME), and the applications
        // folder under share (XDG_DATA_DIRS). These settings replace the real desktop's folders
        // for the rest of the process.
        qputenv("XDG_CONFIG_HOME", desktop.filePath(u"home/config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", desktop.filePath(u"home/data"_s).toUtf8());
        qputenv("XDG_CONFIG_DIRS", desktop.filePath(u"etc"_s).toUtf8());
        qputenv("XDG_DATA_DIRS", desktop.filePath(u"share"_s).toUtf8());
        // Unset so the result cannot depend on which desktop the test runs under.
        qunsetenv("XDG_CURRENT_DESKTOP");
        QCOMPARE(DesktopApps::defaultApplication(
                     u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s),
                 expected);
    }
};

QTEST_GUILESS_MAIN(TestDesktopApps)
#include "tst_desktop_apps.moc"
