// Book folders on disk: naming with the run counters, creation and its
// clean-up, the template fill (BookCopy), deletion, moving, the deferred-
// deletion list and its start-up pass, and refusal of damaged paths.

#include "LibraryFixture.h"

#include "library/BookFolders.h"
#include "library/DeletionQueue.h"
#include "settings/Profile.h"
#include "library/BookCopy.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using BookFolders::Created;
using BookFolders::Naming;

// One call of createBookFolder and the folder name it should give. The steps of a row run in order
// on the same counters, so later steps also see the folders made by earlier ones.
struct NamingStep {
    QString collection;  // folder under the library
    int proposed;
    Naming naming;
    QString expected;    // the book folder's name
};
// Needed so that QList<NamingStep> can serve as a data column.
Q_DECLARE_METATYPE(QList<NamingStep>)

namespace {

// The current library of the fixture, in stored form with its trailing backslash.
const QString kLib = LibraryFixture::libraryPath();
const QString kTemplates = QStringLiteral("\\Libraries\\Templates\\");

// Removes every write bit, so the code under test meets a read-only file; the fixture's destructor
// restores the bits.
void makeReadOnly(const QString &native)
{
    QVERIFY(QFile::setPermissions(native, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

// The "<missing>" marker keeps an absent file apart from an empty one in comparisons.
QByteArray contentOf(const QString &native)
{
    QFile file(native);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file below the folder, as relative paths, sorted.
QStringList tree(const QString &native)
{
    QStringList found;
    // Lists files only, hidden ones included, so empty folders never show up in the result.
    QDirIterator it(native, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(native).relativeFilePath(it.next());
    found.sort();
    return found;
}

// Builds the expected queue entries; an empty item stands for the book folder path itself.
QStringList prefixed(const QString &prefix, const QStringList &items)
{
    QStringList out;
    for (const QString &item : items)
        out << prefix + item;
    return out;
}

} // namespace

class TestBookFolders : public QObject
{
    Q_OBJECT

private slots:
    void collectionFolderNaming_data();
    void collectionFolderNaming();
    void bookFolderNaming_data();
    void bookFolderNaming();
    void subfolderFailureCleansUp_data();
    void subfolderFailureCleansUp();
    void creationFailsWithoutTrace();
    void templateFill_data();
    void templateFill();
    void newBookFolder_data();
    void newBookFolder();
    void deleteBookFolder_data();
    void deleteBookFolder();
    void moveBookFiles_data();
    void moveBookFiles();
    void damagedPathsAreRefused_data();
    void damagedPathsAreRefused();
    void queueAndStartupPass();
};

void TestBookFolders::collectionFolderNaming_data()
{
    QTest::addColumn<QStringList>("existing");  // entries of the library folder; "file:" marks a file
    QTest::addColumn<int>("counterBefore");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("counterAfter");

    // With proposed number 3 the free name is Collection4, one past the number given, and the
    // counter stays as it was.
    QTest::newRow("proposed name free") << QStringList{} << 0 << "Collection4" << 0;
    // On a collision the run counter goes up by one and names the folder: counter 0 leads to
    // Collection1 and the counter ends at 1.
    QTest::newRow("fresh run after a collision") << QStringList{"Collection4"} << 0 << "Collection1" << 1;
    // The counter keeps going up until a name is free: 1 is taken, 2 is not, and the counter ends
    // at 2.
    QTest::newRow("fresh run, Collection1 taken too") << QStringList{"Collection4", "Collection1"} << 0
                                                      << "Collection2" << 2;
    // A counter already at 2 from this run goes on to 3 and does not start over.
    QTest::newRow("later collision continues the counter") << QStringList{"Collection4"} << 2 << "Collection3" << 3;
    QTest::newRow("a file of that name collides") << QStringList{"file:Collection4"} << 0 << "Collection1" << 1;
}

void TestBookFolders::collectionFolderNaming()
{
    QFETCH(QStringList, existing);
    QFETCH(int, counterBefore);
    QFETCH(QString, expected);
    QFETCH(int, counterAfter);

    LibraryFixture fx;
    for (const QString &entry : existing) {
        if (entry.startsWith("file:"))
            fx.writeFile(kLib + entry.mid(5));
        else
            fx.makeFolder(kLib + entry);
    }
    // Collections counter first, books counter second; the books counter must come through
    // untouched.
    FolderRunCounters counters{counterBefore, 7};
    const auto dir = BookFolders::createCollectionFolder(fx.folders(), kLib, 3, counters);
    QVERIFY(dir);
    // A created collection folder comes back as a stored path with its trailing backslash.
    QCOMPARE(*dir, kLib + expected + u'\\');
    QVERIFY(QFileInfo(fx.native(*dir)).isDir());
    QCOMPARE(counters.collections, counterAfter);
    QCOMPARE(counters.books, 7);
}

void TestBookFolders::bookFolderNaming_data()
{
    QTest::addColumn<QStringList>("existing");  // folders under the library
    QTest::addColumn<int>("booksCounterBefore");
    QTest::addColumn<QList<NamingStep>>("steps");
    QTest::addColumn<int>("booksCounterAfter");

    // Proposed number 2 with no collision gives Book2 and leaves the books counter alone.
    QTest::newRow("proposed name free") << QStringList{} << 0
                                        << QList<NamingStep>{{"A", 2, Naming::NewBook, "Book2"}} << 0;
    // The second new book continues the run counter: restarting would give B's free Book1.
    QTest::newRow("two colliding new books in one run")
        << QStringList{"A\\Book3", "B\\Book4"} << 0
        << QList<NamingStep>{{"A", 3, Naming::NewBook, "Book1"}, {"B", 4, Naming::NewBook, "Book2"}} << 2;
    // Moved books count from 1 each time and leave the run counter alone.
    QTest::newRow("moved books restart at 1")
        << QStringList{"B\\Book4", "C\\Book4"} << 5
        << QList<NamingStep>{{"B", 4, Naming::MovedBook, "Book1"}, {"C", 4, Naming::MovedBook, "Book1"},
                             {"C", 4, Naming::MovedBook, "Book2"}}
        << 5;
}

void TestBookFolders::bookFolderNaming()
{
    QFETCH(QStringList, existing);
    QFETCH(int, booksCounterBefore);
    QFETCH(QList<NamingStep>, steps);
    QFETCH(int, booksCounterAfter);

    LibraryFixture fx;
    for (const QString &folder : existing)
        fx.makeFolder(kLib + folder);
    FolderRunCounters counters{3, booksCounterBefore};
    for (const NamingStep &step : steps) {
        const QString collectionDir = kLib + step.collection + u'\\';
        // Making the collection folder again in later steps does no harm; mkpath accepts a folder
        // that is already there.
        fx.makeFolder(collectionDir);
        const Created created = BookFolders::createBookFolder(fx.folders(), collectionDir, step.proposed, step.naming, counters);
        QVERIFY(created.ok());
        // A book folder comes back without a trailing backslash, unlike a collection folder.
        QCOMPARE(created.path, collectionDir + step.expected);
        // Both kinds of naming give the new book its BackUp and Date subfolders and nothing else.
        QCOMPARE(fx.entries(created.path), (QStringList{"BackUp", "Date"}));
    }
    QCOMPARE(counters.books, booksCounterAfter);
    QCOMPARE(counters.collections, 3);
    QCOMPARE(fx.queued(), QStringList{});
}

void TestBookFolders::subfolderFailureCleansUp_data()
{
    QTest::addColumn<Naming>("naming");
    QTest::addColumn<QStringList>("queued");  // relative to the book path
    // A new book tries all three folders, so the never-created ones are queued.
    QTest::newRow("new book") << Naming::NewBook << QStringList{"\\BackUp", "\\Date"};
    // A moved book queues nothing when its subfolders cannot be made; its book folder is still
    // removed.
    QTest::newRow("moved book") << Naming::MovedBook << QStringList{};
}

void TestBookFolders::subfolderFailureCleansUp()
{
    QFETCH(Naming, naming);
    QFETCH(QStringList, queued);

    LibraryFixture fx;
    // A collection folder so deep that "Book1" still fits the system's path
    // limit but "Book1/BackUp" no longer does. The data folder takes half the
    // depth, so the queued paths stay short enough for the settings file.
    const auto deepFolder = [](QString base, int length) {
        // Adds segments of "/" plus 200 characters while more than 202 characters are still to
        // come, so no single name grows past 201 characters.
        while (base.size() < length - 202)
            base += u'/' + QString(200, u'd');
        // Pads with a last segment so the result is exactly `length` characters long. For an empty
        // base and a length of 500, two segments give 402, and a slash plus 97 characters makes
        // 500.
        return base + u'/' + QString(length - int(base.size()) - 1, u'e');
    };
    // The settings file moves with the data folder, so it is written again there, naming library 1
    // only.
    fx.setDataFolder(deepFolder(fx.root(), 2100) + QStringLiteral("\\Quillery"));
    fx.writeSettings(QStringLiteral("[Libraries]\nCurLibNum=1\nLibraryPath1=") + kLib + u'\n');
    const int pathMax = 4095;
    // Three short of the limit: "Book1" still fits, but the seven more characters of "/BackUp"
    // take the path past pathMax.
    const int bookLength = pathMax - 3;
    // collectionPart starts with '/', which mid(1) drops and the trailing backslash puts back. So
    // the book path is native(kLib), then collectionPart, then "Book1", which is the 5 subtracted
    // here; the check below confirms the length.
    const QString collectionPart = deepFolder(QString(), bookLength - int(fx.native(kLib).size()) - 5);
    const QString collectionDir = kLib + collectionPart.mid(1).replace(u'/', u'\\') + u'\\';
    fx.makeFolder(collectionDir);
    QVERIFY(QFileInfo(fx.native(collectionDir)).isDir());
    QCOMPARE(fx.native(collectionDir + "Book1").size(), bookLength);

    FolderRunCounters counters;
    const Created created = BookFolders::createBookFolder(fx.folders(), collectionDir, 1, naming, counters);
    QCOMPARE(created.status, Created::Status::SubfoldersFailed);
    QVERIFY(!fx.exists(collectionDir + "Book1"));
    // Queued entries are the book path with each suffix of the row, for example the book path
    // followed by "\\BackUp".
    QCOMPARE(fx.queued(), prefixed(collectionDir + "Book1", queued));
}

void TestBookFolders::creationFailsWithoutTrace()
{
    LibraryFixture fx;
    // A file where the collection folder should be: nothing can be created below it.
    fx.writeFile(kLib + "Blocked");
    FolderRunCounters counters;
    // The book folder cannot be created below a file, so the result is FolderFailed and nothing
    // gets queued.
    QCOMPARE(BookFolders::createBookFolder(fx.folders(), kLib + "Blocked\\", 1, Naming::NewBook, counters).status,
             Created::Status::FolderFailed);
    QVERIFY(!BookFolders::createCollectionFolder(fx.folders(), kLib + "Blocked\\", 0, counters));
    // The blocking file is left as it was.
    QVERIFY(QFileInfo(fx.native(kLib + "Blocked")).isFile());
    QCOMPARE(fx.queued(), QStringList{});

    // A library or collection value without its trailing backslash would name
    // folders beside the intended one.
    QVERIFY(!BookFolders::createCollectionFolder(fx.folders(), QStringLiteral("\\Libraries\\Library1"), 0, counters));
    QCOMPARE(BookFolders::createBookFolder(fx.folders(), kLib + "Collection1", 1, Naming::NewBook, counters).status,
             Created::Status::FolderFailed);
    // Nothing was created beside the intended folders: Libraries still holds only Library1, and
    // the library only the blocking file.
    QCOMPARE(fx.entries("\\Libraries"), QStringList{"Library1"});
    QCOMPARE(fx.entries(kLib), QStringList{"Blocked"});
}

void TestBookFolders::templateFill_data()
{
    QTest::addColumn<QStringList>("templateFiles");  // relative to the template folder; ".x" files are hidden
    QTest::addColumn<QString>("readOnlyTarget");     // a file already in the destination, read-only
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("destination");    // files afterwards

    // Only plain, non-hidden, top-level files are copied; old.txt, already in the target, stays.
    QTest::newRow("plain files copied, subfolders and hidden files not")
        << QStringList{"bf.db", "bf.px", ".hidden", "Date/d.db", "Book0/bf.db"} << QString() << true
        << QStringList{"bf.db", "bf.px", "old.txt"};
    // A template with no plain files fails the fill and leaves the target untouched.
    QTest::newRow("template without plain files fails")
        << QStringList{".hidden", "Date/d.db"} << QString() << false << QStringList{"old.txt"};
    // The read-only bf.db stops the fill and keeps its own content.
    QTest::newRow("read-only target stops the fill")
        << QStringList{"bf.db"} << QStringLiteral("bf.db") << false << QStringList{"bf.db", "old.txt"};
}

void TestBookFolders::templateFill()
{
    QFETCH(QStringList, templateFiles);
    QFETCH(QString, readOnlyTarget);
    QFETCH(bool, ok);
    QFETCH(QStringList, destination);

    LibraryFixture fx;
    for (const QString &file : templateFiles)
        fx.writeFile(kTemplates + QString(file).replace(u'/', u'\\'), "template " + file.toUtf8());
    fx.writeCatalogue(QStringLiteral("[Collections]\nCount=0\n"));
    // A stale catalogue copy that the fill must overwrite with the current catalogue.
    fx.writeFile(kLib + "BackUpLibTune.ini", "stale");
    const QString target = fx.native(kLib + "Target\\");
    fx.writeFile(target + "/old.txt", "old");
    if (!readOnlyTarget.isEmpty()) {
        fx.writeFile(target + u'/' + readOnlyTarget, "mine");
        makeReadOnly(target + u'/' + readOnlyTarget);
    }

    // The destination is passed in stored form with its trailing backslash.
    QCOMPARE(BookCopy(fx.folders(), BookCopyKind::TemplateFill, fx.folders().data + kLib + "Target\\"), ok);

    QCOMPARE(tree(target), destination);
    if (ok)
        QCOMPARE(contentOf(target + "/bf.db"), QByteArray("template bf.db"));
    if (!readOnlyTarget.isEmpty())
        QCOMPARE(contentOf(target + u'/' + readOnlyTarget), QByteArray("mine"));
    QCOMPARE(contentOf(target + "/old.txt"), QByteArray("old"));
    // The catalogue copy is refreshed before anything is copied, whatever follows.
    QCOMPARE(contentOf(fx.native(kLib + "BackUpLibTune.ini")), fx.readCatalogue().toUtf8());
}

void TestBookFolders::newBookFolder_data()
{
    QTest::addColumn<bool>("templateHasFiles");
    QTest::newRow("filled from the template") << true;
    QTest::newRow("empty template: folders removed") << false;
}

void TestBookFolders::newBookFolder()
{
    QFETCH(bool, templateHasFiles);
    LibraryFixture fx;
    // The template holds a Date subfolder in both rows, but bf.db only in the first.
    fx.makeFolder(kTemplates + "Date");
    if (templateHasFiles)
        fx.writeFile(kTemplates + "bf.db", "table");
    const QString collectionDir = kLib + "Collection1\\";
    fx.makeFolder(collectionDir);

    FolderRunCounters counters;
    const Created created = BookFolders::createNewBookFolder(fx.folders(), collectionDir, 1, counters);
    if (templateHasFiles) {
        QVERIFY(created.ok());
        QCOMPARE(created.path, collectionDir + "Book1");
        // Only bf.db is a file, so the template's Date folder was not copied in; BackUp and Date
        // come from the folder creation.
        QCOMPARE(tree(fx.native(created.path)), QStringList{"bf.db"});
        QCOMPARE(fx.entries(created.path), (QStringList{"BackUp", "Date", "bf.db"}));
    } else {
        QCOMPARE(created.status, Created::Status::TemplateFailed);
        // A failed fill removes the whole new book folder, subfolders included, leaving the
        // collection empty with nothing queued.
        QCOMPARE(fx.entries(collectionDir), QStringList{});
    }
    QCOMPARE(fx.queued(), QStringList{});
}

void TestBookFolders::deleteBookFolder_data()
{
    QTest::addColumn<QStringList>("files");      // relative to the book folder
    QTest::addColumn<QStringList>("readOnly");
    QTest::addColumn<QStringList>("remaining");  // files left below the collection folder
    QTest::addColumn<QStringList>("queued");     // relative to the book folder value

    const QStringList book{"bf.db", "Bookmarks.ini", "BackUp/bf.db", "BackUp/Bookmarks.ini", "Date/d.db"};
    QTest::newRow("whole book") << book << QStringList{} << QStringList{} << QStringList{};
    // The read-only BackUp/bf.db stays, so BackUp and the book folder itself are queued and the
    // call reports false.
    QTest::newRow("read-only file in BackUp")
        << book << QStringList{"BackUp/bf.db"} << QStringList{"Book1/BackUp/bf.db"} << QStringList{"BackUp", ""};
    // Only plain files are deleted; what else the folder holds keeps it.
    QTest::newRow("hidden file and a subfolder stay")
        << book + QStringList{".lock", "Extra/keep.txt"} << QStringList{}
        << QStringList{"Book1/.lock", "Book1/Extra/keep.txt"} << QStringList{""};
}

void TestBookFolders::deleteBookFolder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, readOnly);
    QFETCH(QStringList, remaining);
    QFETCH(QStringList, queued);

    LibraryFixture fx;
    const QString bookDir = kLib + "Collection1\\Book1\\";
    for (const QString &file : files)
        fx.writeFile(bookDir + QString(file).replace(u'/', u'\\'));
    for (const QString &file : readOnly)
        makeReadOnly(fx.native(bookDir + file));

    // In every row the call reports true exactly when nothing had to be queued.
    QCOMPARE(BookFolders::deleteBookFolder(fx.folders(), bookDir), queued.isEmpty());
    QCOMPARE(tree(fx.native(kLib + "Collection1")), remaining);
    QCOMPARE(fx.queued(), prefixed(bookDir, queued));
    if (remaining.isEmpty())
        QCOMPARE(fx.entries(kLib + "Collection1"), QStringList{});
}

void TestBookFolders::moveBookFiles_data()
{
    QTest::addColumn<QString>("readOnlyTarget");  // a file in the new folder that cannot be replaced
    QTest::addColumn<QString>("readOnlySource");  // a source file that cannot be deleted
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("oldAfter");
    QTest::addColumn<QStringList>("newAfter");
    QTest::addColumn<QStringList>("queued");  // relative to the old book folder value

    // Sorted in the order tree() returns them.
    const QStringList all{"BackUp/bf.db", "Bookmarks.ini", "Date/d.db", "bf.db"};
    // Every file arrives and the old folder vanishes, with nothing queued.
    QTest::newRow("all files move, old folders go")
        << QString() << QString() << true << QStringList{} << all << QStringList{};
    // The move stops in BackUp; Date and the book's own files are never reached.
    QTest::newRow("a copy that fails stops the move")
        << QStringLiteral("BackUp/bf.db") << QString() << false
        << QStringList{"BackUp/bf.db", "Bookmarks.ini", "Date/d.db", "bf.db"} << QStringList{"BackUp/bf.db"}
        << QStringList{};
    // The read-only Date/d.db is copied but cannot be deleted, so old Date and the old book folder
    // are queued; the move still counts as done.
    QTest::newRow("a source that cannot be deleted keeps its folders")
        << QString() << QStringLiteral("Date/d.db") << true << QStringList{"Date/d.db"} << all
        << QStringList{"Date\\", ""};
}

void TestBookFolders::moveBookFiles()
{
    QFETCH(QString, readOnlyTarget);
    QFETCH(QString, readOnlySource);
    QFETCH(bool, ok);
    QFETCH(QStringList, oldAfter);
    QFETCH(QStringList, newAfter);
    QFETCH(QStringList, queued);

    LibraryFixture fx;
    const QString oldDir = kLib + "Collection1\\Book1\\";
    for (const QString &file : QStringList{"bf.db", "Bookmarks.ini", "BackUp/bf.db", "Date/d.db"})
        fx.writeFile(oldDir + QString(file).replace(u'/', u'\\'), "old " + file.toUtf8());
    if (!readOnlySource.isEmpty())
        makeReadOnly(fx.native(oldDir + readOnlySource));

    fx.makeFolder(kLib + "Collection2");
    FolderRunCounters counters;
    // The target comes from createBookFolder, so it already holds BackUp and Date.
    const Created created = BookFolders::createBookFolder(fx.folders(), kLib + "Collection2\\", 1, Naming::MovedBook, counters);
    QVERIFY(created.ok());
    if (!readOnlyTarget.isEmpty()) {
        fx.writeFile(created.path + u'\\' + readOnlyTarget, "blocker");
        makeReadOnly(fx.native(created.path + u'\\' + readOnlyTarget));
    }

    QCOMPARE(BookFolders::moveBookFiles(fx.folders(), oldDir, created.path), ok);
    QCOMPARE(tree(fx.native(oldDir)), oldAfter);
    QCOMPARE(tree(fx.native(created.path)), newAfter);
    if (ok)
        QCOMPARE(contentOf(fx.native(created.path + "\\BackUp\\bf.db")), QByteArray("old BackUp/bf.db"));
    QCOMPARE(fx.queued(), prefixed(oldDir, queued));
    if (oldAfter.isEmpty() && ok)
        QVERIFY(!fx.exists(oldDir));
}

void TestBookFolders::damagedPathsAreRefused_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("guarded");  // the folder the value would reach, relative to the temporary root
    QTest::addColumn<bool>("outside");     // the value leaves the data folder

    QTest::newRow("parent components") << QStringLiteral("\\..\\..\\outside\\Book1\\") << "outside/Book1" << true;
    QTest::newRow("parent component hidden in the middle")
        << QStringLiteral("\\Libraries\\..\\..\\..\\outside\\Book1\\") << "outside/Book1" << true;
    // Without a leading backslash the value is glued straight onto the data folder and names
    // "Quilleryoutside", beside it.
    QTest::newRow("no leading backslash: beside the data folder")
        << QStringLiteral("outside\\Book1\\") << "data/Quilleryoutside/Book1" << true;
    QTest::newRow("drive letter") << QStringLiteral("C:\\outside\\Book1\\") << "outside/Book1" << true;
    // Inside, but not book folders: their files must never be deleted.
    QTest::newRow("the data folder itself") << QStringLiteral("\\") << "data/Quillery" << false;
    // A library folder lies inside the data folder but is not a book folder, so its files must
    // stay.
    QTest::newRow("a library folder") << kLib << "data/Quillery/Libraries/Library1" << false;
    QTest::newRow("the placeholder book") << kTemplates + "Book0\\" << "data/Quillery/Libraries/Templates/Book0"
                                          << false;
}

void TestBookFolders::damagedPathsAreRefused()
{
    QFETCH(QString, value);
    QFETCH(QString, guarded);
    QFETCH(bool, outside);

    LibraryFixture fx;
    const QString folder = fx.root() + u'/' + guarded;
    // The guarded folder looks like a book, so any deletion or move meant for a book would act on
    // it.
    fx.writeFile(folder + "/keep.txt", "keep");
    fx.writeFile(folder + "/Date/d.db", "keep");
    fx.makeFolder(folder + "/BackUp");  // empty: any removal attempt would take it
    // A snapshot of every file under the temporary root, compared once every refusal has been
    // tried.
    const QStringList before = tree(fx.root());

    // A real book whose files must stay where they are when the move is refused.
    const QString goodBook = kLib + "Collection1\\Book1\\";
    fx.writeFile(goodBook + "bf.db", "book");
    // The destination for the refused move of a damaged value.
    fx.makeFolder(kLib + "Collection2\\Book1");

    QVERIFY(!BookFolders::deleteBookFolder(fx.folders(), value));
    QVERIFY(!BookFolders::moveBookFiles(fx.folders(), value, kLib + "Collection2\\Book1"));
    // A damaged value as destination is refused too, so goodBook keeps its file.
    QVERIFY(!BookFolders::moveBookFiles(fx.folders(), goodBook, value));
    // Values leaving the data folder must be refused by queueing and by folder creation as well.
    if (outside) {
        QVERIFY(!DeletionQueue::queue(fx.folders(), value));
        QVERIFY(!DeletionQueue::removeOrQueue(fx.folders(), value));
        QVERIFY(!DeletionQueue::removeOrQueue(fx.folders(), value + "BackUp"));
        FolderRunCounters counters;
        QVERIFY(!BookFolders::createCollectionFolder(fx.folders(), value, 0, counters));
        QCOMPARE(BookFolders::createBookFolder(fx.folders(), value, 1, Naming::NewBook, counters).status,
                 Created::Status::FolderFailed);
        // A hand-edited list is refused by the start-up pass as well.
        Profile settings(fx.folders().settingsFile());
        settings.writeInteger("DelDirOnStart", "Count", 1);
        settings.writeString("DelDirOnStart", "Dir1", value + "BackUp");
        settings.flush();
        // The hand-written entry must be skipped, and the guarded BackUp folder must survive.
        DeletionQueue::runStartupPass(fx.folders());
    }
    QVERIFY(QFileInfo(folder + "/BackUp").isDir());
    QCOMPARE(contentOf(folder + "/keep.txt"), QByteArray("keep"));
    QCOMPARE(contentOf(fx.native(goodBook + "bf.db")), QByteArray("book"));
    QStringList after = tree(fx.root());
    // goodBook's file was written after the snapshot, so it is taken out before comparing.
    after.removeAll(QStringLiteral("data/Quillery/Libraries/Library1/Collection1/Book1/bf.db"));
    QCOMPARE(after, before);
    QCOMPARE(fx.queued(), QStringList{});
}

void TestBookFolders::queueAndStartupPass()
{
    LibraryFixture fx;
    Profile settings(fx.folders().settingsFile());
    // The list starts with one entry, so the queue calls below must append after it.
    settings.writeInteger("DelDirOnStart", "Count", 1);
    settings.writeString("DelDirOnStart", "Dir1", kLib + "Empty");
    settings.flush();
    fx.makeFolder(kLib + "Empty");
    fx.makeFolder(kLib + "WithSlash");
    fx.writeFile(kLib + "Full\\bf.db", "still here");
    fx.makeFolder(kLib + "Full\\Sub");

    // Entries are appended after the ones already listed.
    QVERIFY(DeletionQueue::queue(fx.folders(), kLib + "WithSlash\\"));
    QVERIFY(DeletionQueue::queue(fx.folders(), kLib + "Full"));
    QVERIFY(DeletionQueue::queue(fx.folders(), kLib + "Full\\Sub"));
    // A folder that does not exist is queued as well.
    QVERIFY(DeletionQueue::queue(fx.folders(), kLib + "Missing"));
    QCOMPARE(fx.queued(), (QStringList{kLib + "Empty", kLib + "WithSlash\\", kLib + "Full", kLib + "Full\\Sub",
                                       kLib + "Missing"}));
    // An empty folder that is there goes at once; a missing one needs nothing.
    fx.makeFolder(kLib + "Gone");
    QVERIFY(DeletionQueue::removeOrQueue(fx.folders(), kLib + "Gone"));
    QVERIFY(DeletionQueue::removeOrQueue(fx.folders(), kLib + "NeverThere"));
    // Neither removeOrQueue call added an entry: the list still holds five.
    QCOMPARE(fx.queued().size(), 5);

    // Full is listed before Full\Sub, yet Sub is still removed, while Full stays because it holds
    // a file.
    DeletionQueue::runStartupPass(fx.folders());
    QVERIFY(!fx.exists(kLib + "Empty"));
    QVERIFY(!fx.exists(kLib + "WithSlash"));
    QVERIFY(!fx.exists(kLib + "Full\\Sub"));
    // A folder that still holds a file stays on disk and is forgotten.
    QCOMPARE(contentOf(fx.native(kLib + "Full\\bf.db")), QByteArray("still here"));
    QCOMPARE(fx.queued(), QStringList{});
    const Profile after(fx.folders().settingsFile());
    // The count is written back as 0 rather than removed.
    QCOMPARE(after.readInteger("DelDirOnStart", "Count", -1), 0);
    // The Dir keys themselves are removed, not just the count.
    for (int k = 1; k <= 5; ++k)
        QVERIFY(!after.valueExists("DelDirOnStart", numbered("Dir", k)));
    // Other sections of the settings file are left as they were.
    QCOMPARE(after.readInteger("Libraries", "CurLibNum", 0), 1);

    // A damaged count does not keep start-up busy.
    Profile damaged(fx.folders().settingsFile());
    // The largest int as count with only one entry; the pass must not walk the whole range.
    damaged.writeInteger("DelDirOnStart", "Count", 2147483647);
    damaged.writeString("DelDirOnStart", "Dir1", kLib + "Full");
    damaged.flush();
    QElapsedTimer timer;
    timer.start();
    DeletionQueue::runStartupPass(fx.folders());
    QVERIFY(timer.elapsed() < 5000);
    // After the pass the list is empty again.
    QCOMPARE(fx.queued(), QStringList{});
}

// The tests need no GUI, so no QApplication is created.
QTEST_GUILESS_MAIN(TestBookFolders)
#include "tst_book_folders.moc"
