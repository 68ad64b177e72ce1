/*
 * Tests how the main window starts when its files are damaged: the settings file, the library
 * catalogue, a book's database, and the template tree. Each test gets a fresh scratch home from
 * init, builds a library by starting and closing a TestWindow (makeLibrary), damages files on
 * disk, then starts another TestWindow while a BoxAnswers, given the name of the button to press,
 * collects the text of each message box. Results are then read back straight from disk through
 * Profile, Table or raw bytes, so both the window's view and the files are checked. The damage is
 * written only after the earlier windows are gone, so their own writes cannot cover it.
 */
#include "../support/BoxAnswers.h"
#include "../support/ScratchHome.h"
#include "../support/WindowProbe.h"
#include "app/book/BookController.h"
#include "library/BookBackup.h"
#include "book/Table.h"
#include "context/CommandTable.h"
#include "platform/widgets/RoundedGroupBox.h"
#include "settings/Profile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <sqlite3.h>

namespace {

// An empty array stands for a file that cannot be opened, so a missing file and an empty file
// compare equal here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parent folders are made first, so damage can land in a folder that does not exist yet. A failed
// QVERIFY returns only from this helper, and the calling test carries on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The generator is seeded with a constant inside each call, so every run and every call of the
// same size yields the same bytes, and a failing row can be repeated exactly.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(20261211);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// Every file below a folder with the hash of its content.
QMap<QString, QByteArray> fingerprint(const QString &folder)
{
    // Keyed by the path QDirIterator returns, with hidden files included, so two fingerprints are
    // equal only when the same files exist with the same bytes.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256));
    }
    return files;
}

// A freshly opened book may already be inserting a pending record; it is cancelled first so the
// insert starts its own record and the post stores exactly one.
void addRecord(Table *table, const QString &caption)
{
    if (table->state() == Table::State::Insert)
        table->cancel();
    table->insert();
    table->setFieldValue(QStringLiteral("Caption"), caption);
    table->post();
}

// The rounded frames carry the names in use: tests read the current collection from MainGroupBox
// and the current book from EditorGroupBox.
QString frame(TMainForm &form, const char *name)
{
    return control<RoundedGroupBox>(form, name)->title();
}

} // namespace

class TestDamagedFiles : public QObject
{
    Q_OBJECT

private:
    // Replaced in init before every test, so no settings, library or catalogue carries over from
    // one test to the next.
    std::unique_ptr<ScratchHome> m_home;

    QString data() const { return m_home->path() + "/data/Quillery"; }
    QString library() const { return data() + "/Libraries/Library1"; }
    QString settingsFile() const { return data() + "/Tune.ini"; }
    QString catalogue() const { return library() + "/LibTune.ini"; }

    // A first start, then one record in the first book and a second book
    // "Second" with two records in a second collection.
    void makeLibrary()
    {
        {
            // The first start installs the library skeleton; closing this window at the end of the
            // block writes the book before its file is copied.
            TestWindow first;
            addRecord(first.form().book().table(), QStringLiteral("Kept note"));
        }
        // The second book copies the first book's database, so it too holds the one record "Kept
        // note".
        const QString book2 = library() + "/Collection2/Book1";
        QDir().mkpath(book2 + "/Date");
        QDir().mkpath(book2 + "/BackUp");
        QVERIFY(QFile::copy(library() + "/Collection1/Book1/bf.db", book2 + "/bf.db"));
        // Registers collection 2 named "Other" with its single book "Second"; folder paths are
        // written with backslashes, relative to the data folder, as the catalogue keeps them.
        Profile catalogue(this->catalogue());
        catalogue.writeInteger("Collections", "Count", 2);
        catalogue.writeInteger("Collections", "CollectionIDCount", 2);
        catalogue.writeInteger("Collections", "CollectionID2", 2);
        catalogue.writeInteger("Collections", "BookIDCount", 2);
        catalogue.writeString("Collection2", "Name", "Other");
        catalogue.writeString("Collection2", "Dir", "\\Libraries\\Library1\\Collection2\\");
        catalogue.writeInteger("Collection2", "BooksCount", 1);
        catalogue.writeString("Collection2", "BookName1", "Second");
        catalogue.writeString("Collection2", "BookDir1", "\\Libraries\\Library1\\Collection2\\Book1\\");
        catalogue.writeInteger("Collection2", "BookID1", 2);
        // Flushed before the next start reads the catalogue.
        catalogue.flush();
        // A start that reads both files keeps their last good copies.
        TestWindow second;
        QVERIFY(second.form().isUsable());
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<ScratchHome>(); }

    // Rows cover unreadable bytes, well-formed text with none of the expected sections, and an
    // empty file; lastGood decides whether a last good copy of the settings exists when the damage
    // is found.
    void damagedSettings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("lastGood");
        QTest::newRow("random bytes") << randomBytes(3000) << false;
        QTest::newRow("random bytes, last good copy") << randomBytes(3000) << true;
        QTest::newRow("text without a known section") << QByteArray("[Nothing]\nx=1\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    // The user's notes are back at once: the damaged file is kept aside,
    // the user is told, and the libraries on disk are found again.
    void damagedSettings()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, lastGood);
        makeLibrary();
        {
            Profile settings(settingsFile());
            settings.writeString("Languages", "Language", "German.lng");
            settings.flush();
        }
        // With lastGood, a start on the German settings leaves them as Tune.ini.lastgood;
        // otherwise that copy is removed, and the expected language after recovery is English.
        if (lastGood) {
            TestWindow german;  // its start keeps the German settings as the last good copy
        } else {
            QFile::remove(settingsFile() + ".lastgood");
        }
        writeAll(settingsFile(), content);
        // An earlier .damaged file already exists, so the new damaged copy must go to .damaged2
        // and leave the older one untouched.
        writeAll(settingsFile() + ".damaged", "an earlier damaged file");

        BoxAnswers answers(QStringLiteral("MSG_BTN_OK"));
        TestWindow window;
        TMainForm &form = window.form();
        QVERIFY(form.isUsable());
        // Exactly one box is expected, naming where the damaged content was put.
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY2(answers.texts()[0].contains("Tune.ini.damaged2"), qPrintable(answers.texts()[0]));
        QCOMPARE(readAll(settingsFile() + ".damaged2"), content);
        QCOMPARE(readAll(settingsFile() + ".damaged"), QByteArray("an earlier damaged file"));
        // The book found again is the first book with its one record, and its name comes back in
        // the frame title.
        QCOMPARE(form.book().table()->count(), 1);
        QCOMPARE(frame(form, "EditorGroupBox"), QStringLiteral("My first book"));
        QCOMPARE(Profile(settingsFile()).readString("Languages", "Language"),
                 lastGood ? QStringLiteral("German.lng") : QStringLiteral("English.lng"));
        // Nothing was written into the template book.
        Table templateBook;
        // The template book, opened directly, still has no records.
        templateBook.open(data() + "/Libraries/Templates/Book0", "bf.db");
        QCOMPARE(templateBook.count(), 0);
    }

    // A library whose folder is not the skeleton's first is registered again.
    void damagedSettingsFindAnotherLibrary()
    {
        // The library folder is renamed to Library4 and every "Library1" in its catalogue
        // rewritten to match; with no last good copy and random settings, the test expects the
        // recovered settings to register number 4 with that folder's path.
        makeLibrary();
        QVERIFY(QDir(data() + "/Libraries").rename("Library1", "Library4"));
        // The catalogue names its folders; the moved library names them anew.
        QFile file(data() + "/Libraries/Library4/LibTune.ini");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll().replace("Library1", "Library4");
        file.close();
        writeAll(file.fileName(), text);
        QFile::remove(settingsFile() + ".lastgood");
        writeAll(settingsFile(), randomBytes(3000));

        BoxAnswers answers(QStringLiteral("MSG_BTN_OK"));
        TestWindow window;
        QVERIFY(window.form().isUsable());
        const Profile settings(settingsFile());
        QCOMPARE(settings.readInteger("Libraries", "CurLibNum", 0), 4);
        QCOMPARE(settings.readString("Libraries", "LibraryPath4"), QStringLiteral("\\Libraries\\Library4\\"));
        QCOMPARE(window.form().book().table()->count(), 1);
    }

    void damagedCatalogue_data()
    {
        QTest::addColumn<bool>("lastGood");
        QTest::newRow("rebuilt from the folders") << false;
        QTest::newRow("last good copy") << true;
    }

    void damagedCatalogue()
    {
        QFETCH(bool, lastGood);
        makeLibrary();
        if (!lastGood)
            QFile::remove(catalogue() + ".lastgood");
        // Without a last good copy the catalogue is rebuilt from the folders, so the names written
        // by makeLibrary are lost: the book comes back as "Book1" and the collection as
        // "Collection1". With the copy, "Second" and "My collection" return.
        const QByteArray damage = randomBytes(2000);
        writeAll(catalogue(), damage);

        BoxAnswers answers(QStringLiteral("MSG_BTN_OK"));
        TestWindow window;
        TMainForm &form = window.form();
        QVERIFY(form.isUsable());
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY2(answers.texts()[0].contains("LibTune.ini.damaged"), qPrintable(answers.texts()[0]));
        // The damaged catalogue is kept aside byte for byte.
        QCOMPARE(readAll(catalogue() + ".damaged"), damage);
        QCOMPARE(form.book().table()->count(), 1);
        const Profile rebuilt(catalogue());
        // Both collection folders exist, so both ways of recovery give a count of 2.
        QCOMPARE(rebuilt.readInteger("Collections", "Count", 0), 2);
        QCOMPARE(rebuilt.readString("Collection2", "BookName1"),
                 lastGood ? QStringLiteral("Second") : QStringLiteral("Book1"));
        QCOMPARE(frame(form, "MainGroupBox"), lastGood ? QStringLiteral("My collection") : QStringLiteral("Collection1"));
    }

    // Every command pressed on the placeholder book leaves the template
    // tree exactly as it was.
    void placeholderIsNeverWritten()
    {
        {
            TestWindow first;
        }
        // A catalogue with no collections leaves no book to open, and the start is expected to use
        // the placeholder book from the template tree.
        writeAll(catalogue(), "[Collections]\nCount=0\n");
        const QMap<QString, QByteArray> before = fingerprint(data() + "/Libraries/Templates");
        // A non-empty fingerprint makes the final comparison mean something.
        QVERIFY(!before.isEmpty());
        {
            BoxAnswers answers(QStringLiteral("MSG_BTN_OK"));
            TestWindow window;
            TMainForm &form = window.form();
            QVERIFY(form.isUsable());
            QVERIFY(form.context().currentBook().placeholder);
            form.show();
            CommandTable &commands = form.context().commands();
            // Each command of the table is triggered once, in the table's order; BoxAnswers
            // presses OK on any box one opens.
            for (CommandId id : commands.ids())
                commands.trigger(id);
            // The keys too: Alt+S and Alt+N from the record area.
            QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
            QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
            // The window closes inside the block, so anything written at close also falls under
            // the comparison below.
            form.close();
        }
        QCOMPARE(fingerprint(data() + "/Libraries/Templates"), before);
    }

    void bookThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("cause");
        QTest::newRow("truncated") << "truncate" << "the file is damaged";
        QTest::newRow("missing") << "remove" << "the file is missing";
        QTest::newRow("newer version") << "newer" << "a newer version";
    }

    // The message names the book, the cause and the file, offers the other
    // book, and the damaged file is left exactly as it was.
    void bookThatCannotBeOpened()
    {
        QFETCH(QString, damage);
        QFETCH(QString, cause);
        makeLibrary();
        const QString file = library() + "/Collection1/Book1/bf.db";
        if (damage == "truncate") {
            QFile f(file);
            QVERIFY(f.resize(3000));
        } else if (damage == "remove") {
            QVERIFY(QFile::remove(file));
        } else {
            // A raised user_version marks the database as written by a newer version while the
            // file stays a valid database.
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        // Read after the damage so the last check proves nothing was written; for the removed file
        // this is an empty array.
        const QByteArray damaged = readAll(file);

        // YES takes the offer to open the other book.
        BoxAnswers answers(QStringLiteral("MSG_BTN_YES"));
        TestWindow window;
        TMainForm &form = window.form();
        QVERIFY(form.isUsable());
        QCOMPARE(answers.texts().size(), 1);
        const QString text = answers.texts()[0];
        // The path in the message uses native separators, so the expected path is converted the
        // same way.
        QVERIFY2(text.contains("My first book") && text.contains(cause) && text.contains(QDir::toNativeSeparators(file))
                     && text.contains("Second"),
                 qPrintable(text));
        QCOMPARE(frame(form, "EditorGroupBox"), QStringLiteral("Second"));
        QCOMPARE(form.book().table()->count(), 1);
        // The second collection is stored as current, so the next start goes straight to "Second".
        QCOMPARE(Profile(catalogue()).readInteger("Collections", "CurCollectionNum", 0), 2);
        QCOMPARE(readAll(file), damaged);
        // A removed file is not recreated.
        QCOMPARE(QFileInfo::exists(file), damage != "remove");
    }

    // A book with a backup is offered its backup; the file that failed is
    // kept in the book's "Damaged" folder.
    void damagedBookComesBackFromItsBackup()
    {
        makeLibrary();
        const QString book = library() + "/Collection1/Book1";
        // The backup is taken while the book is whole; only then is the file truncated.
        QCOMPARE(BookBackup(book).backUp(), BookBackup::Result::Done);
        QFile f(book + "/bf.db");
        QVERIFY(f.resize(3000));
        const QByteArray damaged = readAll(book + "/bf.db");
        BoxAnswers answers(QStringLiteral("MSG_BTN_YES"));
        TestWindow window;
        QVERIFY(window.form().isUsable());
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY2(answers.texts()[0].contains("backup"), qPrintable(answers.texts()[0]));
        QCOMPARE(frame(window.form(), "EditorGroupBox"), QStringLiteral("My first book"));
        Table *table = window.form().book().table();
        // The restored book may open with a pending record; cancelling it leaves only stored
        // records for the count and the caption check.
        if (table->state() == Table::State::Insert)
            table->cancel();
        QCOMPARE(table->count(), 1);
        table->first();
        QCOMPARE(table->fieldValue("Caption").toString(), QStringLiteral("Kept note"));
        // The file that failed is moved, unchanged, into the book's "Damaged" folder.
        QCOMPARE(readAll(book + "/Damaged/bf.db"), damaged);
    }

    // With no other book the user is told and the program ends.
    void onlyBookCannotBeOpened()
    {
        {
            // Only the skeleton's single book exists, so there is nothing to offer instead.
            TestWindow first;
        }
        const QString file = library() + "/Collection1/Book1/bf.db";
        QFile f(file);
        QVERIFY(f.resize(3000));
        const QByteArray damaged = readAll(file);
        BoxAnswers answers(QStringLiteral("MSG_BTN_OK"));
        TestWindow window;
        QVERIFY(!window.form().isUsable());
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY2(answers.texts()[0].contains("the file is damaged") && answers.texts()[0].contains("will close"),
                 qPrintable(answers.texts()[0]));
        // The damaged file is left exactly as it was even though the program gives up.
        QCOMPARE(readAll(file), damaged);
    }
};

// Runs every private slot as a test, with init before each.
QTEST_MAIN(TestDamagedFiles)
#include "tst_damaged_files.moc"
