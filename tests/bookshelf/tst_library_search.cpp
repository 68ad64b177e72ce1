#include "../support/ScratchHome.h"
#include "../support/WindowProbe.h"
#include "app/book/BookController.h"
#include "app/editor/EditorPane.h"
#include "book/DBEdit.h"
#include "book/DBRichEdit.h"
#include "book/Table.h"
#include "bookshelf/BookOpening.h"
#include "bookshelf/LibraryCreation.h"
#include "bookshelf/SnippetDelegate.h"
#include "bookshelf/TSearchForm.h"
#include "library/LibraryLocation.h"
#include "library/OrganizerCommit.h"
#include "organizer/OrganizerEdits.h"
#include "library/SearchIndex.h"
#include "platform/widgets/PictureButton.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

class TestLibrarySearch : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScratchHome> m_home;
    std::unique_ptr<TestWindow> m_window;

    TMainForm &form() const { return m_window->form(); }
    AppContext &context() const { return m_window->context(); }

    void addRecord(const QString &caption, const QString &body)
    {
        Table *table = form().book().table();
        if (table->state() == Table::State::Insert)
            table->cancel();
        table->insert();
        table->setFieldValue("Caption", caption);
        form().editor().bodyEditor()->setPlainText(body);
        form().editor().bodyEditor()->document()->setModified(true);
        table->post();
        table->edit();
    }

    QStringList rows(TSearchForm &search, const QString &query)
    {
        // The same text again still asks anew: the index may have changed.
        search.findChild<QLineEdit *>("SearchEdit")->setText(query);
        search.SearchEditChange();
        QStringList out;
        for (int i = 0; i < search.results()->topLevelItemCount(); ++i)
            out << search.results()->topLevelItem(i)->text(0) + u'/' + search.results()->topLevelItem(i)->text(1);
        out.sort();
        return out;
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
        m_window.reset();
        m_home.reset();
    }

    // Every book at once; a new save is found at once; a result opens its
    // book at its record.
    void findsAcrossBooksAndOpens()
    {
        addRecord("Garden plans", "Sow tomatoes in spring");
        addRecord("Recipes", "Lentil soup with cumin");
        const LibraryCreation::NewBook other = LibraryCreation::createBook(context(), 1, "Travel");
        QVERIFY(other.ok());
        QVERIFY(BookOpening::openBook(context(), other.ref));
        addRecord("Trip", "Pack the garden chairs");
        addRecord("Книги", "Прочитать Толстого летом");

        auto *search = new TSearchForm(context(), &form());
        search->show();
        QTRY_VERIFY(!search->indexing());
        QCOMPARE(rows(*search, "gard"), QStringList({"My first book/Garden plans", "Travel/Trip"}));
        QCOMPARE(rows(*search, "\"lentil soup\""), QStringList{"My first book/Recipes"});
        QCOMPARE(rows(*search, "толст"), QStringList{"Travel/Книги"});

        // A record saved now is found at once, with its creation date and
        // the matched word marked in the snippet.
        addRecord("Zoo", "The zebra stripes");
        QCOMPARE(rows(*search, "zebra"), QStringList{"Travel/Zoo"});
        QTreeWidgetItem *zoo = search->results()->topLevelItem(0);
        QCOMPARE(zoo->text(2), form().book().table()->fieldValue("Date").toString());
        QVERIFY(!zoo->text(2).isEmpty());
        QVERIFY(zoo->text(3).contains(QChar(SearchIndex::MatchStart) + QStringLiteral("zebra")));
        QCOMPARE(SnippetDelegate::toHtml(QStringLiteral("a <b> ") + QChar(SearchIndex::MatchStart) + "zebra"
                                             + QChar(SearchIndex::MatchEnd),
                                         "#ff0"),
                 QStringLiteral("a &lt;b&gt; <b style=\"background-color:#ff0\">zebra</b>"));

        // A deleted record goes from the results at once; the rest of its
        // book stays found.
        form().book().table()->remove();
        QCOMPARE(rows(*search, "zebra"), QStringList());
        QCOMPARE(rows(*search, "толст"), QStringList{"Travel/Книги"});

        // Enter on the result in the other book opens it at the record,
        // the word selected where a word starts with it, a phrase whole.
        rows(*search, "tomatoes");
        QVERIFY(search->openResult(0));
        QCOMPARE(context().currentBook().names.book, QStringLiteral("My first book"));
        QCOMPARE(form().book().table()->fieldValue("Caption").toString(), QStringLiteral("Garden plans"));
        QCOMPARE(form().editor().bodyEditor()->textCursor().selectedText(), QStringLiteral("tomatoes"));
        rows(*search, "\"lentil soup\"");
        QVERIFY(search->openResult(0));
        QCOMPARE(form().editor().bodyEditor()->textCursor().selectedText(), QStringLiteral("Lentil soup"));
        addRecord("Art", "Start the art class");
        rows(*search, "art class");
        QVERIFY(search->openResult(0));
        QCOMPARE(form().editor().bodyEditor()->textCursor().selectionStart(), 10);
        search->close();
    }

    // Books moved by the organizer keep their place in the index: the next
    // search finds them under their new collection and opens them there.
    void organizerMoveKeepsTheIndexRight()
    {
        const std::optional<int> archive = LibraryCreation::createCollection(context(), "Archive");
        QVERIFY(archive);
        const LibraryCreation::NewBook travel = LibraryCreation::createBook(context(), 1, "Travel");
        QVERIFY(travel.ok());
        QVERIFY(BookOpening::openBook(context(), travel.ref));
        addRecord("Trip", "Pack the garden chairs");
        QVERIFY(BookOpening::openBook(context(), {1, 1}));
        // A window open across the organizer's commit.
        auto *before = new TSearchForm(context(), &form());
        QTRY_VERIFY(!before->indexing());
        QCOMPARE(rows(*before, "chairs"), QStringList{"Travel/Trip"});

        OrganizerEdits edits(context().folders(), LibraryLocation::libraryFolder(context().folders()),
                             context().folderCounters());
        QVERIFY(edits.start());
        int number = -1;
        for (const BookItem &b : edits.books(1))
            if (b.name == "Travel")
                number = b.number;
        edits.moveBooks(1, *archive, {number});
        OrganizerCommit commit(context().folders(), LibraryLocation::libraryFolder(context().folders()));
        QCOMPARE(commit.run(edits.work()), OrganizerCommit::Result::Done);
        edits.committed();

        // A moved book has a new identifier: the old window's result opens
        // nothing rather than whatever book took the old number.
        QVERIFY(!before->openResult(0));
        QCOMPARE(context().currentBook().names.book, QStringLiteral("My first book"));
        before->close();

        auto *search = new TSearchForm(context(), &form());
        QTRY_VERIFY(!search->indexing());
        QCOMPARE(rows(*search, "chairs"), QStringList{"Travel/Trip"});
        QVERIFY(search->openResult(0));
        QCOMPARE(context().currentBook().names.collection, QStringLiteral("Archive"));
        QCOMPARE(form().book().table()->fieldValue("Caption").toString(), QStringLiteral("Trip"));
        search->close();
    }

    void worksFromItsKeyAndButton()
    {
        runCommand(form(), CommandId::SearchLibrary);
        QTRY_VERIFY(form().findChild<TSearchForm *>());
        form().findChild<TSearchForm *>()->close();
        QTRY_VERIFY(!form().findChild<TSearchForm *>());
        auto *button = form().button(CommandId::SearchLibrary);
        QVERIFY(button && button->isVisible());
        QVERIFY(button->toolTip().contains(QStringLiteral("Ctrl+Shift+F")));
        button->click();
        QTRY_VERIFY(form().findChild<TSearchForm *>());
    }
};

QTEST_MAIN(TestLibrarySearch)
#include "tst_library_search.moc"
