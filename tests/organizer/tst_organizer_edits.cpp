/*
 * Tests the organizer's catalogue edits and how they are applied. OrganizerEdits writes each edit
 * into a working copy, Tmp.ini, beside the catalogue, and gathers the folder work it owes.
 * OrganizerCommit then carries out that work and replaces the catalogue. Each test gets a fresh
 * LibraryFixture from init and lays out a library with writeLibrary. It starts an OrganizerEdits,
 * makes edits, and then checks keys through value, the catalogue rules through checkRules, and the
 * book folders through checkBooksOnDisk. Later tests cover commits stopped partway and recovered,
 * the trash and its expiry, the deletion summary, and commits that fail before the catalogue
 * changes.
 */
#include "../library/LibraryFixture.h"
#include "library/CatalogueChecker.h"
#include "library/DataPath.h"
#include "library/LibraryTrash.h"
#include "library/OrganizerCommit.h"
#include "organizer/DeletionQuestion.h"
#include "organizer/OrganizerEdits.h"
#include "platform/AppError.h"
#include "platform/NativePath.h"
#include "settings/Profile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

namespace {

// Collections by name, each with its books by name.
using Library = QList<QPair<QString, QStringList>>;

} // namespace

// Every test function builds its own library: the fixture and counters are replaced in init, so no
// state carries over between tests.
class TestOrganizerEdits : public QObject
{
    Q_OBJECT

private:
    // Owns the temporary library folders and catalogue; recreated before each test function so
    // paths such as Collection2\Book2 start out absent.
    std::unique_ptr<LibraryFixture> m_fixture;
    // Passed by reference to every OrganizerEdits a test makes; reset to its default in init.
    FolderRunCounters m_counters;

    const AppFolders &folders() const { return m_fixture->folders(); }
    // The fixture's library path joined to the data folder; both the catalogue and the working
    // copy live here.
    QString libraryFolder() const { return folders().data + LibraryFixture::libraryPath(); }
    // The working copy that OrganizerEdits writes each edit into; most checks read keys from it
    // before any commit.
    QString workingCopy() const { return libraryFolder() + "Tmp.ini"; }

    // Writes the catalogue and, for every book, a folder holding "bf.db"
    // and "Date\d.db" whose contents name the book, so a test can tell
    // where each book's files went.
    void writeLibrary(const Library &library, BookRef current)
    {
        // Count and CollectionIDCount are both the number of collections, because identifiers are
        // simply 1..N. For example, three collections with current {3, 2} give Count=3,
        // CurCollectionNum=3 and CurBookNum=2.
        QString text = QStringLiteral("[Collections]\nCount=%1\nCurCollectionNum=%2\nCurBookNum=%3\n"
                                      "CollectionIDCount=%1\nSortedCollections=0\nSortedBooks=0\n")
                           .arg(library.size()).arg(current.collection).arg(current.book);
        // The per-collection sections are gathered apart and appended last, so that every
        // [Collections] key, including BookIDCount, comes before them.
        QString sections;
        // Book identifiers run across all collections. With {"One",{"A"}}, {"Two",{"B"}} and
        // {"Three",{"C","D"}}, A..D get 1..4 and BookIDCount ends as 4.
        int ids = 0;
        // Collection and book numbers in the catalogue start at 1 while the list is zero-based,
        // hence the c - 1 and b - 1 indexing.
        for (int c = 1; c <= library.size(); ++c) {
            text += QStringLiteral("CollectionID%1=%1\n").arg(c);
            const QString dir = QStringLiteral("\\Libraries\\Library1\\Collection%1\\").arg(c);
            m_fixture->makeFolder(dir);
            sections += QStringLiteral("\n[Collection%1]\nName=%2\nDir=%3\n").arg(c).arg(library[c - 1].first, dir);
            // An empty collection gets no BooksCount key at all, not a zero;
            // moveUpAndDownWritesTheStoredOrder relies on that absence.
            if (!library[c - 1].second.isEmpty())
                sections += QStringLiteral("BooksCount=%1\n").arg(library[c - 1].second.size());
            for (int b = 1; b <= library[c - 1].second.size(); ++b) {
                const QString name = library[c - 1].second[b - 1];
                const QString bookDir = dir + QStringLiteral("Book%1\\").arg(b);
                // Each book's folder is BookN under its collection's folder, and it takes the next
                // identifier from the shared counter.
                sections += QStringLiteral("BookName%1=%2\nBookDir%1=%3\nBookID%1=%4\n").arg(b).arg(name, bookDir).arg(++ids);
                // The content names the book, so checkBooksOnDisk and wholeInTrash can tell whose
                // files ended up in a folder.
                m_fixture->writeFile(bookDir + "bf.db", "records of " + name.toUtf8());
                // The date file sits in a Date subfolder; the move test checks that this subfolder
                // is created in the new place.
                m_fixture->writeFile(bookDir + "Date\\d.db", "date of " + name.toUtf8());
                m_fixture->makeFolder(bookDir + "BackUp");
            }
        }
        // BookIDCount is known only after every book is numbered, so it is appended to the header
        // at the end.
        m_fixture->writeCatalogue(text + QStringLiteral("BookIDCount=%1\n").arg(ids) + sections);
    }

    // Returns the marker "<absent>" for a missing key, so a test can tell a removed key from one
    // holding an empty string.
    QString value(const QString &file, const QString &section, const QString &key) const
    {
        const Profile profile(file);
        return profile.valueExists(section, key) ? profile.readString(section, key) : QStringLiteral("<absent>");
    }

    // Book numbers shift as edits renumber, so tests look a book up by name right before each
    // edit; -1 means no book of that name.
    int numberOfBook(OrganizerEdits &edits, int collection, const QString &name) const
    {
        for (const BookItem &b : edits.books(collection))
            if (b.name == name)
                return b.number;
        return -1;
    }

    // Same lookup for collections, by name in the current order; -1 when none matches.
    int numberOfCollection(OrganizerEdits &edits, const QString &name) const
    {
        for (const CollectionItem &c : edits.collections())
            if (c.name == name)
                return c.number;
        return -1;
    }

    // Every rule holds in the file; the current pair is allowed to be stale
    // while the open book is marked deleted (the commit replaces it).
    void checkRules(const QString &file, bool openBookDeleted)
    {
        // The first violation ends the check through QFAIL, which returns only from this helper;
        // callers in loops test QTest::currentTestFailed themselves.
        for (const CatalogueViolation &v : CatalogueChecker::check(file)) {
            // Only the CurrentBook rule is waived, and only when the caller says the open book is
            // deleted.
            if (openBookDeleted && v.rule == CatalogueViolation::Rule::CurrentBook)
                continue;
            QFAIL(qPrintable(v.toString()));
        }
    }

    // Every book the catalogue names has its own files in its folder, and
    // no book folder lies on disk that the catalogue does not name.
    void checkBooksOnDisk(const QString &catalogue)
    {
        Profile file(catalogue);
        QStringList named;
        // A missing Count reads as zero, so a catalogue with no collections passes without any
        // folder check.
        const int count = file.readInteger("Collections", "Count", 0);
        for (int c = 1; c <= count; ++c) {
            const QString section = QStringLiteral("Collection%1").arg(c);
            // A missing BooksCount also reads as zero, which matches how writeLibrary leaves empty
            // collections.
            for (int b = 1; b <= file.readInteger(section, "BooksCount", 0); ++b) {
                const QString name = file.readString(section, QStringLiteral("BookName%1").arg(b));
                const QString dir = file.readString(section, QStringLiteral("BookDir%1").arg(b));
                // native maps the catalogue's backslash path onto the real file system.
                QFile records(m_fixture->native(dir + "bf.db"));
                QVERIFY2(records.open(QIODevice::ReadOnly), qPrintable(dir));
                // The content must name this very book, which catches two books sharing a folder
                // or swapped files.
                QCOMPARE(records.readAll(), "records of " + name.toUtf8());
                QFile date(m_fixture->native(dir + "Date\\d.db"));
                QVERIFY2(date.open(QIODevice::ReadOnly), qPrintable(dir));
                QCOMPARE(date.readAll(), "date of " + name.toUtf8());
                // Paths are normalised with cleanPath so they compare equal to what the directory
                // walk returns.
                named << QDir::cleanPath(m_fixture->native(dir));
            }
        }
        // Folders waiting in the deletion queue may still be on disk; they are the only unnamed
        // Book folders allowed.
        const QStringList queued = m_fixture->queued();
        // Walks every folder named Book-something at any depth under the library, including
        // folders left over after moves and deletes.
        QDirIterator it(m_fixture->native(LibraryFixture::libraryPath()), {"Book*"}, QDir::Dirs, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString folder = QDir::cleanPath(it.next());
            // Deleted books are kept in the trash, named by its notes.
            if (named.contains(folder) || folder.contains("/" + LibraryTrash::folderName() + "/"))
                continue;
            // The queued paths are normalised the same way before they are compared.
            const bool isQueued = std::any_of(queued.begin(), queued.end(), [&](const QString &q) {
                return QDir::cleanPath(m_fixture->native(q)) == folder;
            });
            QVERIFY2(isQueued, qPrintable("left behind: " + folder));
        }
    }

private Q_SLOTS:
    // QTest runs this before each test function, so each one starts with an empty fixture.
    void init()
    {
        m_fixture = std::make_unique<LibraryFixture>();
        m_counters = {};
    }

    // Edit sequences on small libraries: the keys they leave in the
    // working copy, the folder work they owe, and the rules still holding.
    void deleteSecondOfThreeCollections()
    {
        // Three collections; the current book is collection 3, book 2 ("D").
        writeLibrary({{"One", {"A"}}, {"Two", {"B"}}, {"Three", {"C", "D"}}}, {3, 2});
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        // Deleting "Two" shifts "Three" down to section Collection2, but its Dir still names the
        // Collection3 folder on disk.
        edits.deleteCollections({numberOfCollection(edits, "Two")});
        QCOMPARE(value(workingCopy(), "Collections", "Count"), QStringLiteral("2"));
        QCOMPARE(value(workingCopy(), "Collection2", "Name"), QStringLiteral("Three"));
        QCOMPARE(value(workingCopy(), "Collection2", "BooksCount"), QStringLiteral("2"));
        QCOMPARE(value(workingCopy(), "Collection2", "Dir"), QStringLiteral("\\Libraries\\Library1\\Collection3\\"));
        // Section 3 is gone, and the order and identifier keys shrink to the two collections left.
        QCOMPARE(value(workingCopy(), "Collection3", "Name"), QStringLiteral("<absent>"));
        QCOMPARE(value(workingCopy(), "Collections", "CollectionsOrder1"), QStringLiteral("1"));
        QCOMPARE(value(workingCopy(), "Collections", "CollectionsOrder2"), QStringLiteral("2"));
        QCOMPARE(value(workingCopy(), "Collections", "CollectionID3"), QStringLiteral("<absent>"));
        // The current collection follows the renumbering from 3 to 2; the book number within it
        // stays 2.
        QCOMPARE(value(workingCopy(), "Collections", "CurCollectionNum"), QStringLiteral("2"));
        QCOMPARE(value(workingCopy(), "Collections", "CurBookNum"), QStringLiteral("2"));
        // The deleted collection's folder is owed for removal, and its single book's folder is
        // listed among the deleted book folders.
        QCOMPARE(edits.work().collectionFolders, QStringList{"\\Libraries\\Library1\\Collection2\\"});
        QCOMPARE(edits.work().deletedBookDirs(), QStringList{"\\Libraries\\Library1\\Collection2\\Book1\\"});
        QVERIFY(!edits.openBookDeleted());
        // Nothing is removed from disk until a commit.
        QVERIFY(m_fixture->exists("\\Libraries\\Library1\\Collection2\\Book1\\bf.db"));
        checkRules(workingCopy(), false);
    }

    void deleteTheOpenBooksOnlyBook()
    {
        // Current {2, 1} is "B", the only book of "Two", so deleting it deletes the open book.
        writeLibrary({{"One", {"A"}}, {"Two", {"B"}}}, {2, 1});
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        edits.deleteBooks(2, {numberOfBook(edits, 2, "B")});
        QVERIFY(edits.openBookDeleted());
        // Here BooksCount is written as 0, and B's entry keys are removed.
        QCOMPARE(value(workingCopy(), "Collection2", "BooksCount"), QStringLiteral("0"));
        QCOMPARE(value(workingCopy(), "Collection2", "BookName1"), QStringLiteral("<absent>"));
        // The current pair still points at the deleted book, so the CurrentBook rule is waived.
        checkRules(workingCopy(), true);
    }

    void deleteABookBeforeTheOpenOne()
    {
        // Current {1, 3} is "C". Deleting "A" moves "C" to number 2, and CurBookNum follows it to
        // 2.
        writeLibrary({{"One", {"A", "B", "C"}}}, {1, 3});
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        edits.deleteBooks(1, {numberOfBook(edits, 1, "A")});
        QCOMPARE(value(workingCopy(), "Collections", "CurBookNum"), QStringLiteral("2"));
        QCOMPARE(value(workingCopy(), "Collection1", "BookName2"), QStringLiteral("C"));
        QCOMPARE(value(workingCopy(), "Collection1", "BooksOrder2"), QStringLiteral("2"));
        QCOMPARE(value(workingCopy(), "Collection1", "IsBackUp1"), QStringLiteral("0"));
        QVERIFY(!edits.openBookDeleted());
        checkRules(workingCopy(), false);
    }

    void moveTheOpenBook()
    {
        // Current {1, 2} is "B", which is moved to "Two".
        writeLibrary({{"One", {"A", "B"}}, {"Two", {"X"}}}, {1, 2});
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        const OrganizerEdits::MoveOutcome outcome = edits.moveBooks(1, 2, {numberOfBook(edits, 1, "B")});
        QCOMPARE(outcome.moved, 1);
        QCOMPARE(value(workingCopy(), "Collection2", "BookName2"), QStringLiteral("B"));
        // The moved book gets a new identifier: BookIDCount was 3, so B gets 4, and the count
        // becomes 4.
        QCOMPARE(value(workingCopy(), "Collection2", "BookID2"), QStringLiteral("4"));
        QCOMPARE(value(workingCopy(), "Collections", "BookIDCount"), QStringLiteral("4"));
        // The new folder is the next book number in the target collection, Book2 under
        // Collection2.
        QCOMPARE(value(workingCopy(), "Collection2", "BookDir2"), QStringLiteral("\\Libraries\\Library1\\Collection2\\Book2\\"));
        // The current pair follows the moved book to {2, 2}.
        QCOMPARE(value(workingCopy(), "Collections", "CurCollectionNum"), QStringLiteral("2"));
        QCOMPARE(value(workingCopy(), "Collections", "CurBookNum"), QStringLiteral("2"));
        QCOMPARE(value(workingCopy(), "Collection1", "BooksCount"), QStringLiteral("1"));
        // The old folder is recorded with a trailing backslash and the new one without.
        QCOMPARE(edits.work().movedBooks,
                 QList<MovedBook>({{"\\Libraries\\Library1\\Collection1\\Book2\\", "\\Libraries\\Library1\\Collection2\\Book2"}}));
        // The edit itself already made the new folder, with its Date subfolder.
        QVERIFY(m_fixture->exists("\\Libraries\\Library1\\Collection2\\Book2\\Date"));
        // The files wait for the commit.
        QVERIFY(m_fixture->exists("\\Libraries\\Library1\\Collection1\\Book2\\bf.db"));
        checkRules(workingCopy(), false);
        // Thrown away: the new folder goes, the working copy is the catalogue.
        edits.discard();
        // Discarding removes the folder the move made and resets the working copy to the
        // catalogue.
        QVERIFY(!m_fixture->exists("\\Libraries\\Library1\\Collection2\\Book2"));
        QCOMPARE(value(workingCopy(), "Collection2", "BooksCount"), QStringLiteral("1"));
    }

    void deleteEveryCollection()
    {
        writeLibrary({{"One", {"A"}}, {"Two", {"B"}}}, {1, 1});
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        QList<int> all;
        for (const CollectionItem &c : edits.collections())
            all << c.number;
        edits.deleteCollections(all);
        for (const char *key : {"Count", "CollectionIDCount", "BookIDCount"})
            QCOMPARE(value(workingCopy(), "Collections", key), QStringLiteral("0"));
        QCOMPARE(value(workingCopy(), "Collections", "CurCollectionNum"), QStringLiteral("1"));
        QVERIFY(!edits.openBookDeleted());
        QCOMPARE(edits.work().collectionFolders.size(), 2);
        checkRules(workingCopy(), false);
    }

    // An older catalogue without identifiers: entries are told apart by
    // their numbers, so the chosen one goes and no other.
    void catalogueWithoutIdentifiers()
    {
        writeLibrary({{"One", {"A", "B"}}, {"Two", {"C"}}, {"Three", {"D"}}}, {1, 1});
        QString text = m_fixture->readCatalogue();
        // Removes every CollectionIDn and BookIDn line, leaving numbers as the only way to tell
        // entries apart.
        static const QRegularExpression ids(QStringLiteral("(Collection|Book)ID\\d+=\\d+\\n"));
        text.remove(ids);
        m_fixture->writeCatalogue(text);
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        edits.deleteCollections({numberOfCollection(edits, "Two")});
        edits.deleteBooks(1, {numberOfBook(edits, 1, "B")});
        QCOMPARE(value(workingCopy(), "Collection2", "Name"), QStringLiteral("Three"));
        QCOMPARE(value(workingCopy(), "Collection1", "BookName1"), QStringLiteral("A"));
        QCOMPARE(edits.work().collectionFolders, QStringList{"\\Libraries\\Library1\\Collection2\\"});
        // Both deleted book folders are listed, in the order the deletions were made.
        QCOMPARE(edits.work().deletedBookDirs(), QStringList({"\\Libraries\\Library1\\Collection2\\Book1\\",
                                                        "\\Libraries\\Library1\\Collection1\\Book2\\"}));
    }

    // An edit the working copy refuses owes the disk nothing: no folder
    // work is kept, and the folder a refused move made goes again.
    void refusedEditOwesNothing()
    {
        writeLibrary({{"One", {"A", "B"}}, {"Two", {"C"}}}, {1, 1});
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        // B's number is taken before the working copy is locked.
        const int b = numberOfBook(edits, 1, "B");
        // An immutable working copy reads as usual but cannot be replaced.
        const QString file = nativePath(workingCopy());
        // A nonzero exit, for example where the flag cannot be set, skips the test instead of
        // failing it.
        if (QProcess::execute("chattr", {"+i", file}) != 0)
            QSKIP("this file system cannot make a file immutable");
        // Clears the flag on every way out of the test, failures included, so the fixture's
        // folders can be removed later.
        const auto release = qScopeGuard([file] { QProcess::execute("chattr", {"-i", file}); });
        // Deleting book 1 of collection 1 ("A") must throw, because the working copy cannot be
        // replaced.
        QVERIFY_THROWS_EXCEPTION(AppError, edits.deleteBooks(1, {1}));
        QVERIFY_THROWS_EXCEPTION(AppError, edits.moveBooks(1, 2, {b}));
        // Neither refused edit leaves folder work behind.
        QVERIFY(edits.work().isEmpty());
        QVERIFY(!edits.openBookDeleted());
        // The folder the refused move created in "Two" has been removed again.
        QVERIFY(!m_fixture->exists("\\Libraries\\Library1\\Collection2\\Book2"));
    }

    void moveUpAndDownWritesTheStoredOrder()
    {
        // "Two" is empty, so its section has no BooksCount key.
        writeLibrary({{"One", {"A", "B", "C"}}, {"Two", {}}}, {1, 1});
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        // Moving index 2 ("C") up swaps the stored order of positions 2 and 3; index 0 cannot move
        // up, so that call returns false.
        QVERIFY(edits.moveBook(1, 2, true));
        QVERIFY(!edits.moveBook(1, 0, true));
        QCOMPARE(value(workingCopy(), "Collection1", "BooksOrder2"), QStringLiteral("3"));
        QCOMPARE(value(workingCopy(), "Collection1", "BooksOrder3"), QStringLiteral("2"));
        // Moving the first collection down puts "Two" first.
        QVERIFY(edits.moveCollection(0, false));
        QCOMPARE(edits.collections().first().name, QStringLiteral("Two"));
        // The empty collection keeps no phantom book through a renumbering.
        edits.deleteCollections({numberOfCollection(edits, "One")});
        QCOMPARE(value(workingCopy(), "Collection1", "Name"), QStringLiteral("Two"));
        // After renumbering, the empty collection still has no BooksCount key.
        QCOMPARE(value(workingCopy(), "Collection1", "BooksCount"), QStringLiteral("<absent>"));
        // The current book was in "One", which is now deleted, so the stale current pair is
        // allowed.
        checkRules(workingCopy(), true);
    }

    void renameKeepsTheNameOnOneLine()
    {
        writeLibrary({{"One", {"A"}}}, {1, 1});
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        // The line break becomes a space, while the quotes and the outer spaces are kept.
        edits.renameBook(1, 1, QStringLiteral(" \"Quoted\"\nname "));
        // An empty collection name is accepted as it is and marks the edits modified.
        edits.renameCollection(1, QString());
        QCOMPARE(edits.books(1).first().name, QStringLiteral(" \"Quoted\" name "));
        QCOMPARE(edits.collections().first().name, QString());
        QVERIFY(edits.isModified());
    }

    // A seeded run of random edits: the rules hold after every one.
    void randomEditsKeepEveryRule()
    {
        writeLibrary({{"One", {"A", "B", "C"}}, {"Two", {"D", "E"}}, {"Three", {}}, {"Four", {"F"}}}, {1, 2});
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        // A fixed seed makes any failing sequence reproducible from its step number.
        QRandomGenerator random(20261212);
        for (int step = 0; step < 300; ++step) {
            const QList<CollectionItem> collections = edits.collections();
            // Once every collection is deleted, no edit has a target left.
            if (collections.isEmpty())
                break;
            const CollectionItem &c = collections[random.bounded(int(collections.size()))];
            // c and d may be the same collection; the move case skips that.
            const CollectionItem &d = collections[random.bounded(int(collections.size()))];
            const QList<BookItem> books = edits.books(c.number);
            // Deletions are kept rare by an extra draw: a book is deleted 1 time in 4 of its
            // turns, and a collection 1 time in 20.
            switch (random.bounded(8)) {
            case 0:
                edits.moveCollection(random.bounded(int(collections.size())), random.bounded(2));
                break;
            case 1:
                if (!books.isEmpty())
                    edits.moveBook(c.number, random.bounded(int(books.size())), random.bounded(2));
                break;
            case 2:
                if (!books.isEmpty() && c.number != d.number)
                    edits.moveBooks(c.number, d.number, {books[random.bounded(int(books.size()))].number});
                break;
            case 3:
                if (!books.isEmpty() && random.bounded(4) == 0)
                    edits.deleteBooks(c.number, {books[random.bounded(int(books.size()))].number});
                break;
            case 4:
                if (random.bounded(20) == 0)
                    edits.deleteCollections({c.number});
                break;
            case 5:
                edits.renameCollection(c.number, QStringLiteral("C%1").arg(step));
                break;
            case 6:
                edits.setSortedBooks(random.bounded(2));
                break;
            case 7:
                // Books reach the trash only through a commit, so restores can happen only after
                // the first commit at step 59.
                if (const QList<TrashedBook> trashed = edits.trashedBooks(); !trashed.isEmpty())
                    edits.restoreBook(trashed[random.bounded(int(trashed.size()))].entry, d.number);
                break;
            }
            checkRules(workingCopy(), edits.openBookDeleted());
            // Commits on steps 59, 119, 179, 239 and 299, five in all, unless the collections run
            // out first.
            if (step % 60 == 59) {
                // Apply: the catalogue takes the edits, the books their folders.
                edits.settleCurrentBook();
                QCOMPARE(OrganizerCommit(folders(), libraryFolder()).run(edits.work()), OrganizerCommit::Result::Done);
                edits.committed();
                checkRules(m_fixture->cataloguePath(), false);
                checkBooksOnDisk(m_fixture->cataloguePath());
            }
            // A QFAIL inside a helper returns only from that helper, so the loop stops here and
            // reports the step.
            if (QTest::currentTestFailed()) {
                qWarning() << "after step" << step;
                return;
            }
        }
    }

    // Commits

    // A commit moves the files, deletes what was deleted, replaces the
    // catalogue and leaves nothing the catalogue does not name.
    void commitPutsEditsIntoEffect()
    {
        writeLibrary({{"One", {"A", "B"}}, {"Two", {"C"}}, {"Three", {"D"}}}, {1, 1});
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        // B moves to "Two", and "Three" with its book D is deleted, so the commit must both copy
        // and remove.
        edits.moveBooks(1, 2, {numberOfBook(edits, 1, "B")});
        edits.deleteCollections({numberOfCollection(edits, "Three")});
        OrganizerCommit commit(folders(), libraryFolder());
        QCOMPARE(commit.run(edits.work()), OrganizerCommit::Result::Done);
        edits.committed();
        // After a commit the catalogue's text equals the working copy's, decoded as UTF-8.
        QCOMPARE(m_fixture->readCatalogue(), [this] { QFile f(nativePath(workingCopy())); f.open(QIODevice::ReadOnly); return QString::fromUtf8(f.readAll()); }());
        checkBooksOnDisk(m_fixture->cataloguePath());
        // The deleted collection's folder is gone, and no journal remains after a commit that
        // finished.
        QVERIFY(!m_fixture->exists("\\Libraries\\Library1\\Collection3"));
        QVERIFY(!m_fixture->exists("\\Libraries\\Library1\\Commit.jnl"));
    }

    // Deletes the named book of the collection and commits, so the book is
    // in the trash with the given time of deletion.
    void trashBook(int collection, const QString &name, const QDateTime &when)
    {
        // Uses its own OrganizerEdits and commit, so the catalogue already holds the deletion when
        // the caller continues.
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        edits.deleteBooks(collection, {numberOfBook(edits, collection, name)});
        OrganizerCommit commit(folders(), libraryFolder());
        // The injected clock fixes the deletion time stored with the trashed book; the expiry
        // tests depend on it.
        commit.setClock([when] { return when; });
        QCOMPARE(commit.run(edits.work()), OrganizerCommit::Result::Done);
    }

    LibraryTrash trash() const { return LibraryTrash(folders(), LibraryFixture::libraryPath()); }

    // The trashed book's files are whole in the trash.
    bool wholeInTrash(const QString &name) const
    {
        // True when some trashed entry of that name has its records file with the expected content
        // and its date file present.
        for (const TrashedBook &book : trash().books()) {
            QFile records(m_fixture->native(trash().bookPath(book) + "\\bf.db"));
            if (book.name == name && records.open(QIODevice::ReadOnly) && records.readAll() == "records of " + name.toUtf8()
                && m_fixture->exists(trash().bookPath(book) + "\\Date\\d.db"))
                return true;
        }
        return false;
    }

    // The commit stopped after each of its steps, as if the program had
    // died there, and the next start's recovery: every book the catalogue
    // names opens with its own files, every deleted book is whole in the
    // trash (or, undone, in its place), and nothing unnamed is left.
    void interruptedCommitIsRecovered_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("forward");
        // Stops before the catalogue is replaced are undone (forward false); stops after it are
        // carried forward (forward true).
        QTest::newRow("journal written") << int(OrganizerCommit::Step::JournalWritten) << false;
        QTest::newRow("books restored") << int(OrganizerCommit::Step::BooksRestored) << false;
        QTest::newRow("books copied") << int(OrganizerCommit::Step::BooksCopied) << false;
        QTest::newRow("moved to trash") << int(OrganizerCommit::Step::MovedToTrash) << false;
        QTest::newRow("catalogue replaced") << int(OrganizerCommit::Step::CatalogueReplaced) << true;
        QTest::newRow("old folders removed") << int(OrganizerCommit::Step::OldFoldersRemoved) << true;
    }

    void interruptedCommitIsRecovered()
    {
        QFETCH(int, step);
        QFETCH(bool, forward);
        writeLibrary({{"One", {"A", "B", "C"}}, {"Two", {"D"}}, {"Three", {"E"}}, {"Four", {"F", "G"}}}, {1, 1});
        // G is trashed a day earlier, so the interrupted commit also has a restore to handle.
        trashBook(4, "G", QDateTime::currentDateTime().addDays(-1));
        QVERIFY(wholeInTrash("G"));
        // Taken after trashBook, because that commit already changed the catalogue.
        const QString before = m_fixture->readCatalogue();
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        // Restores G into "One"; then B and C move to "Two", D is deleted, and "Three" (with E) is
        // deleted.
        QCOMPARE(edits.restoreBook(edits.trashedBooks().value(0).entry, 1), OrganizerEdits::MoveOutcome::Failure::None);
        edits.moveBooks(1, 2, {numberOfBook(edits, 1, "B"), numberOfBook(edits, 1, "C")});
        edits.deleteBooks(2, {numberOfBook(edits, 2, "D")});
        edits.deleteCollections({numberOfCollection(edits, "Three")});
        OrganizerCommit commit(folders(), libraryFolder());
        // The run returns Stopped after the chosen step and leaves disk and journal as they were
        // at that point.
        commit.stopAfter(OrganizerCommit::Step(step));
        QCOMPARE(commit.run(edits.work()), OrganizerCommit::Result::Stopped);

        // Start-up recovery finds exactly the one interrupted commit and removes its journal.
        QCOMPARE(recoverInterruptedCommits(folders()), 1);
        QVERIFY(!m_fixture->exists("\\Libraries\\Library1\\Commit.jnl"));
        // The catalogue is unchanged exactly when the commit was undone.
        QCOMPARE(m_fixture->readCatalogue() == before, !forward);
        checkBooksOnDisk(m_fixture->cataloguePath());
        checkRules(m_fixture->cataloguePath(), false);
        // Deleted books went into the trash, or, undone, are where they were
        // (checked above); the restored book is out of it only going forward.
        QCOMPARE(wholeInTrash("D"), forward);
        QCOMPARE(wholeInTrash("E"), forward);
        QCOMPARE(wholeInTrash("G"), !forward);
        // Carried forward, D and E are in the trash and G is out of it: 2 entries. Undone, only G
        // is there: 1 entry.
        QCOMPARE(trash().books().size(), forward ? 2 : 1);
        // Nothing is left to do at the start after that.
        QCOMPARE(recoverInterruptedCommits(folders()), 0);
    }

    // Deleted books keep their name, collection and time beside their files;
    // one comes back into another collection with its files, a new
    // identifier and its backup mark.
    void deletedBookComesBack()
    {
        writeLibrary({{"One", {"A", "B"}}, {"Two", {"C"}}}, {1, 1});
        QString text = m_fixture->readCatalogue();
        // Marks B as a backup book and gives it a backup file, so both must survive the trip
        // through the trash.
        m_fixture->writeCatalogue(text.replace("BookName2=B\n", "BookName2=B\nIsBackUp2=1\n"));
        m_fixture->writeFile("\\Libraries\\Library1\\Collection1\\Book2\\BackUp\\bf.db", "backup of B");
        // A fixed time, so the stored deletion time can be compared exactly.
        const QDateTime when(QDate(2026, 11, 2), QTime(9, 30));
        trashBook(1, "B", when);
        QVERIFY(!m_fixture->exists("\\Libraries\\Library1\\Collection1\\Book2"));
        const QList<TrashedBook> trashed = trash().books();
        QCOMPARE(trashed.size(), 1);
        QCOMPARE(trashed[0].name, QStringLiteral("B"));
        QCOMPARE(trashed[0].collection, QStringLiteral("One"));
        QCOMPARE(trashed[0].deleted, when);
        QVERIFY(trashed[0].isBackUp);
        QVERIFY(wholeInTrash("B"));

        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        // Restored into "Two", B gets identifier 4 because BookIDCount was 3.
        QCOMPARE(edits.restoreBook(trashed[0].entry, 2), OrganizerEdits::MoveOutcome::Failure::None);
        QVERIFY(edits.trashedBooks().isEmpty());
        QCOMPARE(value(workingCopy(), "Collection2", "BookName2"), QStringLiteral("B"));
        QCOMPARE(value(workingCopy(), "Collection2", "BookID2"), QStringLiteral("4"));
        QCOMPARE(value(workingCopy(), "Collection2", "IsBackUp2"), QStringLiteral("1"));
        QCOMPARE(OrganizerCommit(folders(), libraryFolder()).run(edits.work()), OrganizerCommit::Result::Done);
        edits.committed();
        checkBooksOnDisk(m_fixture->cataloguePath());
        checkRules(m_fixture->cataloguePath(), false);
        QCOMPARE(value(m_fixture->cataloguePath(), "Collection2", "BookDir2"),
                 QStringLiteral("\\Libraries\\Library1\\Collection2\\Book2\\"));
        QFile backup(m_fixture->native("\\Libraries\\Library1\\Collection2\\Book2\\BackUp\\bf.db"));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), QByteArray("backup of B"));
        // The restore's commit takes the book out of the trash folder, leaving it empty.
        QCOMPARE(m_fixture->entries(trash().path()), QStringList());
    }

    // Cancelled, a restore leaves the book in the trash and no folder behind.
    void discardedRestoreLeavesTheBookInTheTrash()
    {
        writeLibrary({{"One", {"A", "B"}}}, {1, 1});
        trashBook(1, "B", QDateTime::currentDateTime());
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        QCOMPARE(edits.restoreBook(edits.trashedBooks().value(0).entry, 1), OrganizerEdits::MoveOutcome::Failure::None);
        // The restore already made B's new folder in "One" before any commit.
        QVERIFY(m_fixture->exists("\\Libraries\\Library1\\Collection1\\Book2"));
        // Discarding removes that folder, and B stays whole in the trash.
        QVERIFY(edits.discard());
        QVERIFY(!m_fixture->exists("\\Libraries\\Library1\\Collection1\\Book2"));
        QVERIFY(wholeInTrash("B"));
        QCOMPARE(edits.trashedBooks().size(), 1);
    }

    // At start-up a book kept 30 days goes: its files now, its folders
    // through the deletion queue when they cannot go at once; a read-only
    // file stays.
    void expiry_data()
    {
        QTest::addColumn<int>("ageInDays");
        QTest::addColumn<bool>("gone");
        // 29 days is kept and 30 goes, so the limit includes the 30th day.
        QTest::newRow("29 days") << 29 << false;
        QTest::newRow("30 days") << 30 << true;
        QTest::newRow("a year") << 365 << true;
    }

    void expiry()
    {
        QFETCH(int, ageInDays);
        QFETCH(bool, gone);
        writeLibrary({{"One", {"A", "B", "C"}}}, {1, 1});
        // A fixed now is passed to expiry, so each age is exact in days.
        const QDateTime now(QDate(2026, 12, 13), QTime(12, 0));
        trashBook(1, "B", now.addDays(-ageInDays));
        // C, trashed a day ago, stays in every row, showing that expiry goes book by book.
        trashBook(1, "C", now.addDays(-1));
        expireTrashedBooks(folders(), now);
        QCOMPARE(wholeInTrash("B"), !gone);
        QVERIFY(wholeInTrash("C"));
        QCOMPARE(trash().books().size(), gone ? 1 : 2);
        // The trash folder drops from two entries to one when B expires.
        QCOMPARE(m_fixture->entries(trash().path()).size(), gone ? 1 : 2);
        checkBooksOnDisk(m_fixture->cataloguePath());
    }

    void expiryKeepsAReadOnlyFileAndQueuesItsFolder()
    {
        writeLibrary({{"One", {"A", "B"}}}, {1, 1});
        const QDateTime now(QDate(2026, 12, 13), QTime(12, 0));
        // Forty days is past the limit, so B expires.
        trashBook(1, "B", now.addDays(-40));
        const TrashedBook book = trash().books().value(0);
        const QString keep = trash().bookPath(book) + "\\keep.txt";
        m_fixture->writeFile(keep, "mine");
        // An extra file only the owner can read; expiry leaves it in place.
        QFile::setPermissions(m_fixture->native(keep), QFileDevice::ReadOwner);
        expireTrashedBooks(folders(), now);
        QVERIFY(m_fixture->exists(keep));
        // The book's own files go at once, while the folder still holding the kept file is queued
        // for deletion.
        QVERIFY(!m_fixture->exists(trash().bookPath(book) + "\\bf.db"));
        QVERIFY(m_fixture->queued().contains(trash().bookPath(book) + "\\"));
    }

    // The question before the commit counts the records in each deleted
    // book's file, where the files are until the commit; a file that is not
    // a readable book counts as unreadable.
    void deletionSummaryCountsRecords()
    {
        writeLibrary({{"One", {"A", "B", "C"}}, {"Two", {"D"}}}, {1, 1});
        // Replaces a book's bf.db with a real SQLite file holding that many rows in Records.
        const auto makeBook = [this](const QString &bookDir, int records) {
            const QString file = m_fixture->native(bookDir + "bf.db");
            QFile::remove(file);
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
            QString sql = "CREATE TABLE Records (Inc INTEGER PRIMARY KEY, Caption TEXT);";
            for (int i = 0; i < records; ++i)
                sql += "INSERT INTO Records (Caption) VALUES ('r');";
            QCOMPARE(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        };
        makeBook("\\Libraries\\Library1\\Collection1\\Book1\\", 5);
        makeBook("\\Libraries\\Library1\\Collection1\\Book2\\", 7);
        // A gets 5 records, B 7 and D 200; C keeps its plain-text bf.db from writeLibrary.
        makeBook("\\Libraries\\Library1\\Collection2\\Book1\\", 200);
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        // Nothing is deleted yet, so the summary counts no books.
        QCOMPARE(edits.deletionSummary().books, 0);
        // B moved and then deleted: its records are still in its old folder.
        edits.moveBooks(1, 2, {numberOfBook(edits, 1, "B")});
        edits.deleteBooks(2, {numberOfBook(edits, 2, "B"), numberOfBook(edits, 2, "D")});
        edits.deleteBooks(1, {numberOfBook(edits, 1, "C")});  // not a book file
        const OrganizerEdits::DeletionSummary summary = edits.deletionSummary();
        QCOMPARE(summary.books, 3);
        // 207 = B's 7 + D's 200; A is not deleted, and C's text file adds no records.
        QCOMPARE(summary.records, 207);
        // C's file cannot be read as a book and counts as the one unreadable book.
        QCOMPARE(summary.unreadable, 1);
    }

    // The count forms of the question: Russian needs three, the others
    // give Few and Many the same text.
    void countForms_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("form");
        // Numbers ending in 1 but not in 11, such as 21 and 101, take One.
        for (qint64 n : {1, 21, 101, 1001})
            QTest::addRow("%lld", n) << n << "One";
        // A last digit of 2 to 4, except 12 to 14, gives Few: 22, 34 and 102.
        for (qint64 n : {2, 4, 22, 34, 102})
            QTest::addRow("%lld", n) << n << "Few";
        // 0, a last digit of 5 to 9, or an ending of 11 to 14 gives Many: 111 ends in 11 and 214
        // in 14.
        for (qint64 n : {0, 5, 11, 12, 14, 111, 214, 1000})
            QTest::addRow("%lld", n) << n << "Many";
    }

    void countForms()
    {
        QFETCH(qint64, n);
        QFETCH(QString, form);
        QCOMPARE(DeletionQuestion::countForm(n), form);
    }

    // Deleting every collection, or every book, would leave a library that
    // has books without any: the commit refuses it.
    void leavesLibraryWithoutBooks()
    {
        writeLibrary({{"One", {"A"}}, {"Two", {"B"}}}, {1, 1});
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        edits.deleteCollections({numberOfCollection(edits, "One")});
        // "Two" still holds B, so the library still has a book.
        QVERIFY(!edits.leavesLibraryWithoutBooks());
        edits.deleteCollections({numberOfCollection(edits, "Two")});
        QVERIFY(edits.leavesLibraryWithoutBooks());
        QVERIFY(edits.discard());
        // After the discard, the edits start again from the catalogue; book 1 is the only book in
        // each collection.
        edits.deleteBooks(1, {1});
        edits.deleteBooks(2, {1});
        QVERIFY(edits.leavesLibraryWithoutBooks());
    }

    // A book whose files cannot be copied stops the commit before the
    // catalogue changes: the old catalogue and folders stay whole.
    void failedCopyChangesNothing()
    {
        writeLibrary({{"One", {"A", "B"}}, {"Two", {"C"}}}, {1, 1});
        const QString before = m_fixture->readCatalogue();
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        // A and B both move to "Two" and become movedBooks[0] and [1], in that order.
        edits.moveBooks(1, 2, {numberOfBook(edits, 1, "A"), numberOfBook(edits, 1, "B")});
        // A read-only file where B's records would go cannot be replaced.
        const QString blocked = edits.work().movedBooks[1].newBookPath + "\\bf.db";
        // A read-only file at B's new target makes B's copy fail after A's copy has been made.
        m_fixture->writeFile(blocked, "in the way");
        QFile::setPermissions(m_fixture->native(blocked), QFileDevice::ReadOwner);
        OrganizerCommit commit(folders(), libraryFolder());
        QCOMPARE(commit.run(edits.work()), OrganizerCommit::Result::CopyFailed);
        QCOMPARE(m_fixture->readCatalogue(), before);
        // A's copied file is removed again too, so a failed copy leaves none of the new files.
        QVERIFY(!m_fixture->exists(edits.work().movedBooks[0].newBookPath + "\\bf.db"));
        QVERIFY(!m_fixture->exists("\\Libraries\\Library1\\Commit.jnl"));
        // The organizer then throws the edits away with their new folders.
        edits.discard();
        // After the discard, the new folders are gone and the disk matches the old catalogue.
        checkBooksOnDisk(m_fixture->cataloguePath());
    }

    // A deleted book that cannot go into the trash stops the commit before the catalogue changes; the book brought back
    // in the same commit goes back into the trash.
    void failedTrashChangesNothing()
    {
        writeLibrary({{"One", {"A", "B"}}, {"Two", {"C"}}}, {1, 1});
        // B is in the trash before these edits begin.
        trashBook(1, "B", QDateTime::currentDateTime());
        const QString before = m_fixture->readCatalogue();
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        // Restoring B into "Two" and deleting C gives the commit both a restore and a trash move.
        QCOMPARE(edits.restoreBook(edits.trashedBooks().value(0).entry, 2), OrganizerEdits::MoveOutcome::Failure::None);
        edits.deleteBooks(2, {numberOfBook(edits, 2, "C")});
        // An immutable folder cannot be renamed.
        const QString folder = m_fixture->native("\\Libraries\\Library1\\Collection2\\Book1");
        if (QProcess::execute("chattr", {"+i", folder}) != 0)
            QSKIP("this file system cannot make a folder immutable");
        const auto release = qScopeGuard([folder] { QProcess::execute("chattr", {"-i", folder}); });
        QCOMPARE(OrganizerCommit(folders(), libraryFolder()).run(edits.work()), OrganizerCommit::Result::TrashFailed);
        QCOMPARE(m_fixture->readCatalogue(), before);
        QVERIFY(!m_fixture->exists("\\Libraries\\Library1\\Commit.jnl"));
        // B went back into the trash whole, and it is the only entry there.
        QVERIFY(wholeInTrash("B"));
        QCOMPARE(trash().books().size(), 1);
        QVERIFY(edits.discard());
        checkBooksOnDisk(m_fixture->cataloguePath());
    }

    void failedReplaceChangesNothing()
    {
        writeLibrary({{"One", {"A", "B"}}, {"Two", {"C"}}}, {1, 1});
        const QString before = m_fixture->readCatalogue();
        OrganizerEdits edits(folders(), libraryFolder(), m_counters);
        QVERIFY(edits.start());
        edits.moveBooks(1, 2, {numberOfBook(edits, 1, "B")});
        // Without its working copy the catalogue cannot be replaced.
        QVERIFY(QFile::remove(nativePath(workingCopy())));
        OrganizerCommit commit(folders(), libraryFolder());
        QCOMPARE(commit.run(edits.work()), OrganizerCommit::Result::ReplaceFailed);
        QCOMPARE(m_fixture->readCatalogue(), before);
        // The copy made for B's new folder is removed, while B's original file stays in place.
        QVERIFY(!m_fixture->exists(edits.work().movedBooks[0].newBookPath + "\\bf.db"));
        QVERIFY(m_fixture->exists("\\Libraries\\Library1\\Collection1\\Book2\\bf.db"));
    }

};

QTEST_MAIN(TestOrganizerEdits)
#include "tst_organizer_edits.moc"
