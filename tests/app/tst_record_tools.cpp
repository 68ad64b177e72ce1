/*
 * A Qt Test suite that drives the main window through its commands: word and character counting as
 * the properties panel does it, opening and closing the properties panel, pasting with nothing
 * copied, and copying a record into another book. init gives each test a new ScratchHome and
 * TestWindow, and cleanup tears them down in the reverse order. addRecord goes through the table
 * and the body editor the way the form would. It leaves the new record posted and back in edit
 * state, so later typing or commands act on it.
 */
#include "../support/BoxAnswers.h"
#include "../support/ScratchHome.h"
#include "../support/WindowProbe.h"
#include "app/book/BookController.h"
#include "app/editor/EditorPane.h"
#include "book/DBEdit.h"
#include "book/DBGrid.h"
#include "book/DBRichEdit.h"
#include "book/Table.h"
#include "bookshelf/BookOpening.h"
#include "bookshelf/LibraryCreation.h"
#include "editor/DocumentPropertiesPanel.h"
#include "editor/TextStatistics.h"
#include "platform/rtf/RtfReader.h"
#include "platform/widgets/RoundedGroupBox.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QTest>

class TestRecordTools : public QObject
{
    Q_OBJECT

private:
    // Made before the window in init and reset after it in cleanup, so the window never outlives
    // its scratch home.
    std::unique_ptr<ScratchHome> m_home;
    std::unique_ptr<TestWindow> m_window;

    TMainForm &form() const { return m_window->form(); }
    AppContext &context() const { return m_window->context(); }
    Table *table() const { return form().book().table(); }

    // A saved record with a formatted body.
    void addRecord(const QString &caption, const QString &bodyHtml)
    {
        // A new record that has not been posted yet is dropped first, so insert() always starts
        // from a table that is not inserting.
        if (table()->state() == Table::State::Insert)
            table()->cancel();
        table()->insert();
        table()->setFieldValue("Caption", caption);
        // The body goes in through the editor widget, not the Description field. The document is
        // then flagged modified, as typing would flag it, before post() writes the record.
        form().editor().bodyEditor()->setHtml(bodyHtml);
        form().editor().bodyEditor()->document()->setModified(true);
        table()->post();
        // Editing is left on, so keys or commands that follow act on this record without an extra
        // edit().
        table()->edit();
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<ScratchHome>();
        m_window = std::make_unique<TestWindow>();
        form().show();
    }

    void cleanup()
    {
        // The window goes first, while the scratch home it was built in still exists.
        m_window.reset();
        m_home.reset();
    }

    // Counting as the properties panel does.
    void counts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("spaces");
        // Characters exclude spaces: "hello world" gives 10 characters and 1 space, and a newline
        // counts as neither.
        QTest::newRow("two words") << "hello world" << 2 << 10 << 1;
        QTest::newRow("two lines") << "a\nb" << 2 << 2 << 0;
        QTest::newRow("two spaces") << "one  two" << 2 << 6 << 2;
        // A leading space is counted as a space but makes no empty word.
        QTest::newRow("leading space") << " word" << 1 << 4 << 1;
        QTest::newRow("leading empty line") << "\nword" << 1 << 4 << 0;
        // A tab separates nothing and is not counted as a space: "a\tb" is one word of 3
        // characters.
        QTest::newRow("tab inside a word") << "a\tb" << 1 << 3 << 0;
        // QChar::LineSeparator splits words the way '\n' does, giving 2 words, 2 characters and no
        // spaces.
        QTest::newRow("line separator") << QString("a") + QChar::LineSeparator + "b" << 2 << 2 << 0;
        QTest::newRow("empty") << "" << 0 << 0 << 0;
        // Punctuation counts as characters: "Привет" 6 + "," 1 + "мир" 3 + "!" 1 = 11.
        QTest::newRow("cyrillic and punctuation") << "Привет, мир!" << 2 << 11 << 1;
    }

    void counts()
    {
        QFETCH(QString, text);
        QFETCH(int, words);
        QFETCH(int, characters);
        QFETCH(int, spaces);
        // The aggregate is built in the order words, spaces, characters, which differs from the
        // column order, so each value is placed by name.
        QCOMPARE(TextStatistics::count(text), (TextStatistics{words, spaces, characters}));
    }

    // The panel takes the editor's place with the record's figures; the
    // caption box, list and navigation wait until it goes.
    void propertiesPanelShowsTheRecord()
    {
        // An empty book: nothing happens.
        runCommand(form(), CommandId::DocumentProperties);
        // With no record, the command leaves the body editor in place.
        QVERIFY(!form().editor().propertiesShown());

        QString paragraph;
        // Sixty words make a paragraph long enough to wrap in the editor, so visual lines
        // outnumber paragraphs.
        for (int i = 0; i < 60; ++i)
            paragraph += QStringLiteral("word%1 ").arg(i);
        addRecord("Notes", "<p>" + paragraph.trimmed() + "</p><p>last line</p>");
        const int shownLines = form().editor().bodyEditor()->lineCount();
        QVERIFY(shownLines > 2);  // the long paragraph wraps
        runCommand(form(), CommandId::DocumentProperties);
        QVERIFY(form().editor().propertiesShown());
        QVERIFY(!form().editor().bodyEditor()->isVisible());
        DocumentPropertiesPanel *panel = form().editor().propertiesPanel();
        QCOMPARE(panel->title(), context().text("Captions", "DocumentPropeties"));
        QCOMPARE(control<QLabel>(form(), "DocumentPropetiesWordsCaptionLabel")->text(),
                 " " + context().text("Captions", "DocumentPropetiesWords"));
        QCOMPARE(panel->value(0), QStringLiteral("Notes"));
        // The line figure is the editor's visual line count after wrapping, not the paragraph
        // count.
        QCOMPARE(panel->value(3), QString::number(shownLines));
        // 62 is the 60 generated words plus the 2 words of "last line".
        QCOMPARE(panel->value(4), QStringLiteral("62"));
        // The expected figures come from counting both paragraphs joined by a newline, the same
        // text the panel sees.
        const TextStatistics counts = TextStatistics::count(paragraph.trimmed() + "\nlast line");
        QCOMPARE(panel->value(5), QString::number(counts.characters));
        // The last figure counts characters with spaces, so it is the character count plus the
        // space count.
        QCOMPARE(panel->value(7), QString::number(counts.characters + counts.spaces));
        // The record was created today, so its creation figure contains today's date in the
        // system's short format.
        QVERIFY(panel->value(1).contains(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)));
        QVERIFY(!form().editor().captionBox()->isEnabled());
        QVERIFY(!control<QWidget>(form(), "MainDBGrid")->isEnabled());
        QVERIFY(!control<QWidget>(form(), "DBNavGroupBox")->isEnabled());

        // Running the same command again closes the panel and gives the controls back.
        runCommand(form(), CommandId::DocumentProperties);
        QVERIFY(!form().editor().propertiesShown());
        QVERIFY(form().editor().bodyEditor()->isVisible());
        QVERIFY(form().editor().captionBox()->isEnabled());
        QVERIFY(control<QWidget>(form(), "DBNavGroupBox")->isEnabled());
        // Once hidden, the panel holds no figures.
        QCOMPARE(panel->value(4), QString());
    }

    void pasteNeedsARecordAndACopy()
    {
        // An empty book: nothing, not even a message.
        {
            // The block scope ends this BoxAnswers before the next one is made, so each one
            // collects only the messages of its own command.
            BoxAnswers answers("MSG_BTN_YES");
            runCommand(form(), CommandId::PasteRecord);
            QVERIFY(answers.texts().isEmpty());
        }
        addRecord("One", "<p>body</p>");
        BoxAnswers answers("MSG_BTN_YES");
        runCommand(form(), CommandId::PasteRecord);
        QCOMPARE(answers.texts(), QStringList{context().text("Messages", "ClipboardIsEmpty")});
        // The refused paste adds no record.
        QCOMPARE(table()->count(), 1);
    }

    // Copy, open another book, paste: the same caption and body with fresh
    // stamps. The record clipboard holds what was stored, the system
    // clipboard what the controls show.
    void copiedRecordGoesToAnotherBook()
    {
        addRecord("Recipe", "<p><b>Soup</b> with <i>lentils</i></p>");
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        form().editor().captionBox()->setFocus();
        // The caption is changed by typing and not posted, so what is stored ("Recipe") differs
        // from what the control shows ("Recipe typed").
        QTest::keyClicks(form().editor().captionBox(), " typed");
        // The stored body is taken before the copy so that it can be compared with the body pasted
        // into the other book.
        const QByteArray storedBody = table()->fieldValue("Description").toByteArray();
        runCommand(form(), CommandId::CopyRecord);
        QVERIFY(form().recordClipboardFilled());
        const QMimeData *system = QGuiApplication::clipboard()->mimeData();
        // The system clipboard text is the shown caption, a blank line, then the body as plain
        // text.
        QVERIFY2(system->text().startsWith("Recipe typed\n\nSoup with lentils"), qPrintable(system->text()));
        QVERIFY(system->hasFormat("text/rtf") || system->hasFormat("application/rtf"));

        const LibraryCreation::NewBook other = LibraryCreation::createBook(context(), 1, "Other");
        QVERIFY(other.ok());
        QVERIFY(BookOpening::openBook(context(), other.ref));
        // The new book gets one record of its own, so a paste that works brings the count to 2.
        addRecord("Existing", "<p>x</p>");
        runCommand(form(), CommandId::PasteRecord);
        QCOMPARE(table()->count(), 2);
        // The pasted record carries the stored caption, not the text typed into the caption box.
        QVERIFY(table()->locate("Recipe"));
        QCOMPARE(table()->fieldValue("Caption").toString(), QStringLiteral("Recipe"));
        QCOMPARE(RtfReader::toPlainText(table()->fieldValue("Description").toByteArray()),
                 RtfReader::toPlainText(storedBody));
        // Both stamps are set again on paste, so they are today's date whenever the copy was made.
        QCOMPARE(table()->fieldValue("Date").toDate(), QDate::currentDate());
        QCOMPARE(table()->fieldValue("ModifiedDate").toDate(), QDate::currentDate());
    }
};

QTEST_MAIN(TestRecordTools)
#include "tst_record_tools.moc"
