/*
 * GUI tests of the record body editor in the main window: editing keys and the status line, the
 * font dialog, the toolbar and full-window layout toggles, find and replace within a record and
 * across a book's records, the replace-all run with its cancel and single undo, and the bookmarks
 * each record keeps in Bookmarks.ini in the current book's folder. Each test gets a fresh scratch
 * home and window from init, and fill inserts records whose Description is RTF built by rtfOf.
 * Modal dialogs are driven by zero-delay timers that re-arm until the dialog is the active modal
 * widget, because the click that opens one does not return until it closes. formatCodes turns
 * character formats into a string that QCOMPARE can check.
 */
#include "../support/BoxAnswers.h"
#include "../support/ScratchHome.h"
#include "../support/WindowProbe.h"
#include "app/book/BookController.h"
#include "app/editor/EditorPane.h"
#include "app/window/TMainForm.h"
#include "book/DBGrid.h"
#include "editor/BookmarkTabStrip.h"
#include "editor/FindReplaceDialog.h"
#include "editor/FontDialog.h"
#include "editor/ReplaceAllRun.h"
#include "editor/TReplaceAllForm.h"
#include "book/DBEdit.h"
#include "book/DBRichEdit.h"
#include "book/Table.h"
#include "platform/rtf/RtfReader.h"
#include "platform/widgets/BalloonService.h"
#include "platform/widgets/Balloon.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/RoundedGroupBox.h"
#include "settings/Profile.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// Answers the next modal message box with its first button and keeps its
// text in `seen`.
void answerNextBox(QString *seen)
{
    // A zero-delay timer runs once the opening call's modal loop processes events. If no message
    // box is active yet, the function schedules itself again, so it keeps polling until a box
    // appears.
    QTimer::singleShot(0, [seen] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            *seen = box->text();
            // The answer depends on button order, because the first button in the box's list is
            // always the one clicked.
            box->buttons().first()->click();
        } else {
            answerNextBox(seen);  // not open yet
        }
    });
}

// One character per document position: the format of the character there
// (b bold, i italic, x both, n neither), "|" for a paragraph end.
QString formatCodes(const QTextDocument *document)
{
    // Example: a paragraph with bold "ab" and plain "c", followed by a paragraph with italic "d",
    // gives "bbn|i".
    QString codes;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Any weight at or above Bold counts as bold, so heavier weights also give b or x.
            const bool bold = f.fontWeight() >= QFont::Bold;
            const QChar code = bold ? (f.fontItalic() ? u'x' : u'b') : (f.fontItalic() ? u'i' : u'n');
            // Each fragment adds one code per character. With one "|" per paragraph break, index i
            // of the result matches position i of the editor text, and
            // replaceAllManyMatchesInOneRecord relies on that.
            codes += QString(it.fragment().length(), code);
        }
        // No mark follows the last block, since its end is not a separator in the text.
        if (block.next().isValid())
            codes += u'|';
    }
    return codes;
}

QByteArray rtfOf(const QStringList &paragraphs)
{
    // A minimal RTF header with one font, Arial, at fs20, which is 10 points because RTF sizes are
    // in half-points.
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (i)
            rtf += "\\par ";
        // Each paragraph is inserted as raw Latin-1 without escaping. A paragraph can therefore
        // carry RTF groups of its own, as the bold "{\b two cat}" does in
        // cancelledReplaceAllLeavesTheRecord.
        rtf += paragraphs[i].toLatin1();
    }
    return rtf + "}";
}

} // namespace

class TestEditor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScratchHome> m_home;
    std::unique_ptr<TestWindow> m_window;

    TMainForm &form() { return m_window->form(); }
    DBRichEdit *editor() { return m_window->form().editor().bodyEditor(); }
    Table *table() { return m_window->form().book().table(); }
    // The folder is expected to end with a separator, since the file name is appended directly.
    QString bookmarksPath() const { return m_window->context().currentBook().folder + QStringLiteral("Bookmarks.ini"); }

    // Fills the book with records whose bodies are the given paragraph lists,
    // and shows the first one.
    void fill(const QList<QStringList> &bodies)
    {
        // A record still being inserted is cancelled first, so each insert below starts a new
        // record of its own.
        if (table()->state() == Table::State::Insert)
            table()->cancel();
        int n = 0;
        for (const QStringList &body : bodies) {
            table()->insert();
            // Captions are numbered from one and zero-padded to three digits: R001, R002, and so
            // on.
            table()->setFieldValue("Caption", QStringLiteral("R%1").arg(++n, 3, 10, QChar('0')));
            table()->setFieldValue("Description", rtfOf(body));
            table()->post();
        }
        // Going back to the first record, putting it in edit and processing events loads that
        // record's body into the editor before the test reads it.
        table()->first();
        table()->edit();
        QCoreApplication::processEvents();
    }

    // The editor frame's title is the status line. It shows "Selected: n" with a selection,
    // "line:column" counted from 1 with a bare caret, and is empty once another control has focus.
    QString status() const { return m_window->form().editor().editorFrame()->title(); }

    // Runs `act` on the font dialog once it is open; `act` must close it.
    void onFontDialog(std::function<void(FontDialog *)> act)
    {
        // This uses the same re-arming timer as answerNextBox. act has to close the dialog, or the
        // call that opened it never returns.
        QTimer::singleShot(0, [this, act] {
            if (auto *dialog = qobject_cast<FontDialog *>(QApplication::activeModalWidget()))
                act(dialog);
            else
                onFontDialog(act);
        });
    }

    // Family, size, colour and weight as the dialog shows them, written as
    // the test describes a character.
    static QString dialogShows(const FontDialog *dialog)
    {
        const QString family = dialog->findChild<QLineEdit *>("FontNameEdit")->text();
        // The weight comes from the font database for the family and the style named in the style
        // box. The size of 12 is only needed for the lookup.
        const int weight = QFontDatabase::font(family, dialog->findChild<QComboBox *>("FontStyleBox")->currentText(), 12)
                               .weight();
        // Example: "Liberation Serif 14 #c80000 bold". A normal weight adds nothing, and any other
        // weight adds " weight n".
        return QStringLiteral("%1 %2 %3%4")
            .arg(family)
            .arg(dialog->findChild<QSpinBox *>("FontSizeBox")->value())
            .arg(dialog->findChild<QComboBox *>("FontColorBox")->currentData().value<QColor>().name(),
                 weight == QFont::Bold ? QStringLiteral(" bold")
                 : weight == QFont::Normal ? QString() : QStringLiteral(" weight %1").arg(weight));
    }

    void selectWord(const QString &word)
    {
        // The first occurrence of the word is the one selected.
        const int at = int(editor()->text().indexOf(word));
        QVERIFY(at >= 0);
        editor()->setSelection(at, int(word.size()));
    }

    FindReplaceDialog *openReplace(const QString &find, const QString &replacement)
    {
        runCommand(form(), CommandId::Replace);
        FindReplaceDialog *d = form().editor().replaceDialog();
        d->setFindText(find);
        d->setReplaceText(replacement);
        return d;
    }

    // Presses Replace All and answers the scope dialog.
    void replaceAll(bool allRecords, bool entire, QString *report)
    {
        // The timer is set before the click that opens the scope form. [=] copies the two flags
        // and the report pointer into it.
        QTimer::singleShot(0, [=] {
            auto *f = qobject_cast<TReplaceAllForm *>(QApplication::activeModalWidget());
            QVERIFY(f);
            if (allRecords)
                f->AllRecordsRadioBox->click();
            if (entire)
                f->EntireScopeRadioBox->click();
            // The report box opens only after OK, so answering it is armed before OK is clicked.
            answerNextBox(report);
            f->OKButton->click();
        });
        form().editor().replaceDialog()->replaceAllButton()->click();
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<ScratchHome>();
        m_window = std::make_unique<TestWindow>();
        m_window->form().show();
        // Waiting for the window to be exposed lets focus and key events reach the editor in the
        // tests that follow.
        QVERIFY(QTest::qWaitForWindowExposed(&m_window->form()));
    }

    void cleanup()
    {
        m_window.reset();
    }

    // ---- Editing commands

    void statusLineFollowsSelectionAndCaret()
    {
        fill({{"first line", "second"}});
        editor()->setFocus();
        // "first line", one paragraph separator and "second" make 17 characters, and all of them
        // are counted in "Selected: 17".
        QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(status(), QStringLiteral("Selected: %1").arg(editor()->text().size()));
        QVERIFY(form().editor().hasSelection());
        // A key release with the selection still there keeps the count.
        QTest::keyRelease(editor(), Qt::Key_Shift);
        QVERIFY(status().startsWith("Selected:"));
        editor()->setSelection(13, 0);  // collapse inside "second"
        QVERIFY(!form().editor().hasSelection());
        QTest::keyRelease(editor(), Qt::Key_Shift);
        QCOMPARE(status(), QStringLiteral("2:3"));
        form().editor().captionBox()->setFocus();
        QCOMPARE(status(), QString());
    }

    void clearFormatKeepsFontAndSize()
    {
        fill({{"formatted paragraph"}});
        editor()->setFocus();
        editor()->selectAll();
        CharAttributes courier;
        courier.fontName = "Courier New";
        courier.pointSize = 14;
        courier.color = Qt::black;
        courier.bold = courier.italic = true;
        editor()->setSelectionFont(courier);
        editor()->setParagraphBullets(true);
        editor()->setParagraphAlignment(Qt::AlignHCenter);
        // Ctrl+Q keeps family and size but drops bold and italic, removes the bullets and sets
        // left alignment.
        QTest::keyClick(editor(), Qt::Key_Q, Qt::ControlModifier);
        const CharAttributes after = editor()->selectionAttributes();
        QCOMPARE(after.fontName, QStringLiteral("Courier New"));
        QCOMPARE(after.pointSize, 14.0);
        QVERIFY(!after.bold && !after.italic && !after.underline && !after.strikeOut);
        QVERIFY(!editor()->paragraphsBulleted());
        QVERIFY(editor()->paragraphAlignment() & Qt::AlignLeft);
    }

    // The font dialog opens on the text's own font and applies only what the
    // user changed: over a selection of two runs in different fonts, sizes
    // and colours, each run keeps what was not changed. Opened again with
    // the caret in the second run, it shows that run's font, not the one
    // chosen before.
    void fontDialogAppliesOnlyWhatChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // first describes character 0 (the first run) and second describes character 10 (the
        // second run). Only the changed attribute may reach both runs; every other attribute stays
        // per run.
        QTest::newRow("size") << "size" << "Liberation Serif 20 #c80000 bold" << "Liberation Mono 20 #0000a0";
        QTest::newRow("colour") << "colour" << "Liberation Serif 14 #000000 bold" << "Liberation Mono 10 #000000";
        QTest::newRow("family") << "family" << "DejaVu Sans 14 #c80000 bold" << "DejaVu Sans 10 #0000a0";
        QTest::newRow("style") << "style" << "Liberation Serif 14 #c80000" << "Liberation Mono 10 #0000a0";
        QTest::newRow("nothing") << "" << "Liberation Serif 14 #c80000 bold" << "Liberation Mono 10 #0000a0";
    }

    void fontDialogAppliesOnlyWhatChanged()
    {
        QFETCH(QString, change);
        QFETCH(QString, first);
        QFETCH(QString, second);
        if (table()->state() == Table::State::Insert)
            table()->cancel();
        table()->insert();
        table()->setFieldValue("Caption", QStringLiteral("mixed"));
        // The first run, "Red serif", is Liberation Serif, fs28 (14 pt), bold, colour 1 (#c80000).
        // The second run, " blue mono", is Liberation Mono, fs20 (10 pt), colour 2 (#0000a0).
        table()->setFieldValue("Description", QByteArray(
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Liberation Mono;}}"
            "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}"
            "\\f0\\fs28\\b\\cf1 Red serif\\b0\\f1\\fs20\\cf2  blue mono}"));
        table()->post();
        table()->edit();
        form().activateWindow();
        // An active window is needed so the key clicks that open the dialog reach the editor.
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        editor()->setFocus();
        QCOMPARE(editor()->text(), QStringLiteral("Red serif blue mono"));
        // describe moves the selection to one character, so it is only called after the dialogs
        // have been used.
        const auto describe = [this](int at) {
            editor()->setSelection(at, 1);
            const CharAttributes a = editor()->selectionAttributes();
            return QStringLiteral("%1 %2 %3%4").arg(a.fontName).arg(a.pointSize).arg(a.color.name(),
                                                                                    a.bold ? " bold" : "");
        };

        QString shown;
        editor()->selectAll();
        onFontDialog([&](FontDialog *dialog) {
            shown = dialogShows(dialog);
            if (change == "size") {
                auto *size = dialog->findChild<QSpinBox *>("FontSizeBox");
                size->selectAll();
                QTest::keyClicks(size, "20");
            } else if (change == "colour") {
                // Home picks the first colour entry, which is black in the "colour" row's
                // expectation.
                QTest::keyClick(dialog->findChild<QComboBox *>("FontColorBox"), Qt::Key_Home);
            } else if (change == "family") {
                auto *name = dialog->findChild<QLineEdit *>("FontNameEdit");
                name->selectAll();
                QTest::keyClicks(name, "DejaVu Sans");
            } else if (change == "style") {
                // Typing R jumps to the first style starting with R.
                QTest::keyClick(dialog->findChild<QComboBox *>("FontStyleBox"), Qt::Key_R);  // Regular
            }
            QTest::mouseClick(dialog->findChild<QPushButton *>("OKButton"), Qt::LeftButton);
        });
        // Over the selection of both runs, the dialog shows the first run's original font whatever
        // the row changes.
        QTest::keyClick(editor(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(shown, QStringLiteral("Liberation Serif 14 #c80000 bold"));
        QCOMPARE(describe(0), first);
        QCOMPARE(describe(10), second);

        // Position 12 lies inside the second run, which starts at 9. The caret is left with no
        // selection, so the dialog opened from the toolbar must show that run's current
        // attributes.
        editor()->setSelection(12, 0);
        onFontDialog([&](FontDialog *dialog) {
            shown = dialogShows(dialog);
            // Rejecting applies nothing, so the second run reads the same as before the dialog
            // opened.
            dialog->reject();
        });
        form().editor().toolbarButton(CommandId::ToolbarFont)->click();
        QCOMPARE(shown, second);
        QCOMPARE(describe(10), second);
    }

    void ctrlSTogglesStrikeOutAndDoesNotSave()
    {
        fill({{"some words"}});
        selectWord("words");
        editor()->setFocus();
        // Row 0's stored body is read before the key. Comparing it afterwards shows that Ctrl+S
        // only marks the editor modified and leaves the record unposted.
        const QVariant stored = table()->valueAt(0, "Description");
        QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(editor()->selectionHasStyle(FontStyle::StrikeOut));
        QVERIFY(editor()->isModified());
        QVERIFY(table()->isEditing());
        QCOMPARE(table()->valueAt(0, "Description"), stored);
        QVERIFY(!form().editor().bookmarkStripShown());  // Ctrl+S is not a bookmark key
        QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!editor()->selectionHasStyle(FontStyle::StrikeOut));
    }

    void toolbarButtonsRunTheirActions()
    {
        fill({{"bold me"}});
        editor()->setFocus();
        selectWord("bold");
        form().editor().toolbarButton(CommandId::ToolbarBold)->click();
        QVERIFY(editor()->selectionHasStyle(FontStyle::Bold));
        form().editor().toolbarButton(CommandId::ToolbarAlignRight)->click();
        QVERIFY(editor()->paragraphAlignment() & Qt::AlignRight);
        form().editor().toolbarButton(CommandId::ToolbarCut)->click();
        QCOMPARE(editor()->text(), QStringLiteral(" me"));
        QCOMPARE(status(), QStringLiteral("1:1"));
    }

    void layoutTogglesRestoreEveryGeometry_data()
    {
        QTest::addColumn<bool>("toolbar");
        QTest::addColumn<bool>("fullWindow");
        QTest::addColumn<bool>("strip");
        QTest::newRow("toolbar") << true << false << false;
        QTest::newRow("full window") << false << true << false;
        QTest::newRow("both") << true << true << false;
        QTest::newRow("toolbar, strip") << true << false << true;
        QTest::newRow("both, strip") << true << true << true;
    }

    void layoutTogglesRestoreEveryGeometry()
    {
        QFETCH(bool, toolbar);
        QFETCH(bool, fullWindow);
        QFETCH(bool, strip);
        fill({{"line"}});
        if (strip) {
            form().editor().NewBookmarkButtonClick();
            QVERIFY(form().editor().bookmarkStripShown());
        }
        QCoreApplication::processEvents();
        const auto geometries = [this] {
            QList<QRect> out;
            // A widget that does not exist, such as the strip when no bookmark was made, gives a
            // null QRect. So whether it exists has to match too, not just its position in form
            // coordinates.
            for (QWidget *w : std::initializer_list<QWidget *>{form().editor().editorFrame(), form().editor().bodyEditor(),
                               control<QWidget>(form(), "MainDBRichEditEffectsPanel"), &form().editor(),
                               static_cast<QWidget *>(control<RoundedGroupBox>(form(), "ItemsGroupBox")), static_cast<QWidget *>(form().editor().captionBox()),
                               static_cast<QWidget *>(form().editor().bookmarkStrip())})
                out << (w ? QRect(w->mapTo(&form(), QPoint()), w->size()) : QRect());
            return out;
        };
        const QList<QRect> before = geometries();
        const int frameWidth = form().editor().editorFrame()->width();
        const int frameHeight = form().editor().editorFrame()->height();
        if (toolbar)
            form().editor().EditorInstrumentsButtonClick();
        if (fullWindow)
            form().FullWindowEditorButtonClick();
        QCoreApplication::processEvents();
        // The toolbar takes exactly 56 pixels from the frame's width. In full-window mode only
        // lower bounds are checked, because the size then depends on the form.
        int expectedWidth = frameWidth - (toolbar ? 56 : 0);
        if (fullWindow) {
            QVERIFY(form().editor().editorFrame()->width() > expectedWidth + 100);
            QVERIFY(form().editor().editorFrame()->height() > frameHeight);
        } else {
            QCOMPARE(form().editor().editorFrame()->width(), expectedWidth);
        }
        if (strip)  // the strip follows the editor, 20 pixels in from each side
            QCOMPARE(form().editor().bookmarkStrip()->width(), control<QWidget>(form(), "MainDBRichEditEffectsPanel")->width() - 40);
        // The toggles are undone in reverse order, and every recorded rectangle must come back
        // exactly.
        if (fullWindow)
            form().FullWindowEditorButtonClick();
        if (toolbar)
            form().editor().EditorInstrumentsButtonClick();
        QCoreApplication::processEvents();
        QCOMPARE(geometries(), before);
    }

    // ---- Find and replace

    void findStartsAfterTheSelectedWord()
    {
        fill({{"cat one", "cat two"}});
        selectWord("cat");
        runCommand(form(), CommandId::Find);
        // The find text is taken from the selected word.
        QCOMPARE(form().editor().findDialog()->findText(), QStringLiteral("cat"));
        form().editor().findDialog()->findNextButton()->click();
        // The search starts after the selection, so the "cat" at 0 is skipped. The next match is
        // at 8, after "cat one" and the separator.
        QCOMPARE(editor()->selectionStart(), 8);
        QCOMPARE(editor()->selectedText(), QStringLiteral("cat"));
        QCOMPARE(status(), QStringLiteral("2:1"));
    }

    void findOptions_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("expected");
        // body: "category Cat cat"
        QTest::newRow("plain") << "cat" << false << false << 0;
        QTest::newRow("whole word skips category") << "cat" << false << true << 9;
        QTest::newRow("match case skips Cat") << "cat" << true << true << 13;
        QTest::newRow("match case capital") << "Cat" << true << false << 9;
    }

    void findOptions()
    {
        QFETCH(QString, needle);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(int, expected);
        fill({{"category Cat cat"}});
        // The caret is set at the start so the search begins at position 0.
        editor()->setSelection(0, 0);
        form().editor().FindButtonClick();
        form().editor().findDialog()->setFindText(needle);
        form().editor().findDialog()->setMatchCase(matchCase);
        form().editor().findDialog()->setWholeWord(wholeWord);
        form().editor().FindDialog1Find();
        QCOMPARE(editor()->selectionStart(), expected);
    }

    void findMovesOnThroughLaterRecords()
    {
        fill({{"start here"}, {"nothing"}, {"nothing"}, {"the needle is here"}, {"none"}});
        form().editor().FindButtonClick();
        form().editor().findDialog()->setFindText("needle");
        form().editor().FindDialog1Find();
        // Records 1 and 2 have no match and are passed over until record 3 is reached.
        QCOMPARE(table()->currentRow(), 3);
        QCOMPARE(editor()->selectedText(), QStringLiteral("needle"));
        // No further match: the book stays on the match and the user is told.
        {
            BoxAnswers answers(QStringLiteral("MSG_BTN_YES"));
            form().editor().FindDialog1Find();
            QCOMPARE(answers.texts(), QStringList{QStringLiteral("The text \"needle\" was not found.")});
        }
        QCOMPARE(table()->currentRow(), 3);
        QCOMPARE(editor()->selectedText(), QStringLiteral("needle"));
        // The next press starts again at the book's start.
        table()->first();
        table()->edit();
        QVERIFY(table()->currentRow() == 0);
        form().editor().FindDialog1Find();
        QCOMPARE(table()->currentRow(), 3);
        QCOMPARE(editor()->selectedText(), QStringLiteral("needle"));
    }

    void findAfterTheLastMatchSaysNotFound()
    {
        fill({{"word one"}, {"word two"}, {"nothing"}, {"word three"}, {"none"}});
        form().editor().FindButtonClick();
        form().editor().findDialog()->setFindText("word");
        // Each press goes to the next record with a match: 0, then 1, then 3. Record 2 is skipped.
        for (int row : {0, 1, 3}) {
            form().editor().FindDialog1Find();
            QCOMPARE(table()->currentRow(), row);
        }
        BoxAnswers answers(QStringLiteral("MSG_BTN_YES"));
        form().editor().FindDialog1Find();
        QCOMPARE(answers.texts().size(), 1);
        QCOMPARE(table()->currentRow(), 3);
        QCOMPARE(editor()->selectedText(), QStringLiteral("word"));
        // Pressed again: from the first record on, as a new search.
        form().editor().FindDialog1Find();
        QCOMPARE(table()->currentRow(), 0);
        QCOMPARE(editor()->selectionStart(), 0);
        // The fresh search from the first record shows no second box.
        QCOMPARE(answers.texts().size(), 1);
    }

    // Both dialogs take the keyboard with the find text selected, and sit
    // where they hide neither the caption box nor the record list.
    void dialogsTakeTheFocus_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("find") << int(CommandId::Find);
        QTest::newRow("replace") << int(CommandId::Replace);
    }

    void dialogsTakeTheFocus()
    {
        QFETCH(int, command);
        fill({{"cat one", "cat two"}});
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        selectWord("cat");
        runCommand(form(), CommandId(command));
        // Both commands share one test; only the dialog read back differs.
        FindReplaceDialog *dialog = CommandId(command) == CommandId::Find ? form().editor().findDialog()
                                                                         : form().editor().replaceDialog();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(dialog));
        auto *focused = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(focused && focused->window() == dialog);
        QCOMPARE(focused->selectedText(), QStringLiteral("cat"));
        // frameGeometry is in screen coordinates, so the other widgets are mapped to the screen
        // before the intersection test.
        const QRect placed = dialog->frameGeometry();
        const auto onScreen = [](const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        QVERIFY(!placed.intersects(onScreen(form().editor().captionBox())));
        QVERIFY(!placed.intersects(onScreen(control<QWidget>(form(), "MainDBGrid"))));
        // Typing goes into the dialog, not into the record; Return searches
        // (Find says the text was not found).
        BoxAnswers answers(QStringLiteral("MSG_BTN_YES"));
        QTest::keyClicks(focused, QStringLiteral("dog"));
        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(answers.texts().size(), 1);
        // The body is unchanged, which shows the typed "dog" went into the dialog.
        QCOMPARE(editor()->toPlainText(), QStringLiteral("cat one\ncat two"));
    }

    void firstReplaceOnlySearches()
    {
        // The two matches of "a" are at 2 and 6.
        fill({{"x a x a"}});
        FindReplaceDialog *d = openReplace("a", "b");
        // The first press only selects the match at 2, shown as "Selected: 1".
        d->replaceButton()->click();
        QCOMPARE(editor()->text(), QStringLiteral("x a x a"));
        QCOMPARE(editor()->selectionStart(), 2);
        QCOMPARE(status(), QStringLiteral("Selected: 1"));
        d->replaceButton()->click();
        QCOMPARE(editor()->text(), QStringLiteral("x b x a"));
        QCOMPARE(editor()->selectionStart(), 6);  // the next match is selected
        // A click makes the next Replace search again.
        QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
        d->replaceButton()->click();
        QCOMPARE(editor()->text(), QStringLiteral("x b x a"));
    }

    void replaceAllInTheRecord_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("entire");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("report");
        // body "a ba a", caret after the first "a" (selected)
        QTest::newRow("empty replacement deletes") << "a" << "" << true << " b "
                                                   << "The text \"a\", number of replacements: 3";
        QTest::newRow("a to aa doubles once") << "a" << "aa" << true << "aa baa aa"
                                              << "The text \"a\", number of replacements: 3";
        QTest::newRow("from the cursor keeps the selected one") << "a" << "X" << false << "a bX X"
                                                                << "The text \"a\", number of replacements: 2";
        QTest::newRow("nothing to replace") << "z" << "X" << true << "a ba a" << "The text \"z\" was not found.";
    }

    // The current record's run reports its count as the whole book's does.
    void replaceAllInTheRecord()
    {
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(bool, entire);
        QFETCH(QString, expected);
        QFETCH(QString, report);
        fill({{"a ba a"}});
        editor()->setSelection(0, 1);
        openReplace(find, replacement);
        QString seen;
        // Passing false for the first flag limits the run to the current record.
        replaceAll(false, entire, &seen);
        QCOMPARE(editor()->text(), expected);
        QCOMPARE(seen, report);
    }

    // Thousands of matches in one record: the text is what replacing them
    // one by one gives, every character around them keeps its format, the
    // replacements take the format of what they replace, and one undo
    // brings the record back.
    void replaceAllManyMatchesInOneRecord()
    {
        QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
        // Each paragraph has four case-insensitive matches: "Cat", the bold "cat", the italic
        // "cat", and "cat" or "CAT" inside "concatenate". 3000 paragraphs give 12000.
        for (int i = 0; i < 3000; ++i)
            rtf += "Cat {\\b bold cat}s and {\\i cat}alog, con" + QByteArray(i % 3 ? "cat" : "CAT") + "enate\\par ";
        rtf += "}";
        if (table()->state() == Table::State::Insert)
            table()->cancel();
        table()->insert();
        table()->setFieldValue("Caption", QStringLiteral("Long"));
        table()->setFieldValue("Description", rtf);
        table()->post();
        table()->first();
        table()->edit();
        const QString before = editor()->text();
        const QString formatsBefore = formatCodes(editor()->document());
        // A record just loaded has nothing to undo, so the final check can prove that the run made
        // exactly one undo step.
        QVERIFY(!editor()->document()->isUndoAvailable());

        // One by one, as the run must replace them: each search starts after
        // the text inserted before it.
        QString expected;
        QString expectedFormats;
        int count = 0;
        // This models replacing one match at a time. Text is copied up to each match, "dogs" is
        // appended, and the search resumes three characters on in the original. For example, the
        // leading "Cat " becomes "dogs " with four codes of the match's first character.
        for (int from = 0;;) {
            const qsizetype at = before.indexOf(QStringLiteral("cat"), from, Qt::CaseInsensitive);
            if (at < 0) {
                expected += before.mid(from);
                expectedFormats += formatsBefore.mid(from);
                break;
            }
            expected += before.mid(from, at - from) + QStringLiteral("dogs");
            expectedFormats += formatsBefore.mid(from, at - from) + QString(4, formatsBefore[at]);
            from = int(at) + 3;
            ++count;
        }
        QCOMPARE(count, 12000);

        openReplace("cat", "dogs");
        QString report;
        replaceAll(false, true, &report);
        QCOMPARE(report, QStringLiteral("The text \"cat\", number of replacements: 12000"));
        QCOMPARE(editor()->text(), expected);
        QCOMPARE(formatCodes(editor()->document()), expectedFormats);
        // The caret ends after the last replacement.
        QCOMPARE(editor()->selectionStart(), int(expected.lastIndexOf(QStringLiteral("dogs"))) + 4);

        // One undo restores all 12000 replacements, text and formats together, and leaves nothing
        // further to undo.
        editor()->document()->undo();
        QCOMPARE(editor()->text(), before);
        QCOMPARE(formatCodes(editor()->document()), formatsBefore);
        QVERIFY(!editor()->document()->isUndoAvailable());
    }

    // Cancelled halfway through a record, the run leaves it as it was: text,
    // formats, the user's own earlier edit still the one to undo, nothing to
    // redo, and the stored body unchanged after a save.
    void cancelledReplaceAllLeavesTheRecord()
    {
        // The three paragraphs hold five matches, two of them inside the bold group.
        fill({{"one cat", "{\\b two cat} cat", "three cat cat"}});
        // Inserting "My " at the start stands for an earlier edit by the user. It has its own undo
        // step, which must still be the newest one after the cancelled run.
        QTextCursor typed(editor()->document());
        typed.insertText(QStringLiteral("My "));
        const QString before = editor()->text();
        const QString formatsBefore = formatCodes(editor()->document());
        const int undoSteps = editor()->document()->availableUndoSteps();

        ReplaceAllRun run(table(), editor());
        int asked = 0;
        run.askEveryMs = 0;
        // The callback returns false once done reaches half of total, so the run stops partway.
        // With askEveryMs at 0, the test expects more than two calls before the stop.
        run.onReplacing = [&asked](int done, int total) {
            ++asked;
            return done < total / 2;
        };
        const ReplaceAllRun::Result result =
            run.run(ReplaceAllRun::Scope::EntireRecord, {QStringLiteral("cat"), false, false}, QStringLiteral("dog"));
        QVERIFY(asked > 2);
        QVERIFY(result.cancelled);
        // A count of 0 means the replacements made before the stop were taken back, not just left
        // in place.
        QCOMPARE(result.count, 0);
        QCOMPARE(editor()->text(), before);
        QCOMPARE(formatCodes(editor()->document()), formatsBefore);
        QCOMPARE(editor()->document()->availableUndoSteps(), undoSteps);
        QVERIFY(!editor()->document()->isRedoAvailable());
        editor()->document()->undo();
        // Undoing that step removes only the three characters of "My ".
        QCOMPARE(editor()->text(), QString(before).remove(0, 3));

        // Redo brings "My " back. Posting then stores the body, whose plain text equals the editor
        // text with paragraph separators read as newlines.
        editor()->document()->redo();
        table()->post();
        QCOMPARE(RtfReader::toPlainText(table()->fieldValue("Description").toByteArray()),
                 QString(before).replace(QChar::ParagraphSeparator, u'\n'));
    }

    // Replace past the last match behaves as Find Next does: the place
    // stays, the status line shows the caret, the user is told; the next
    // press starts again at the book's start.
    void replacePastTheLastMatchSaysNotFound()
    {
        fill({{"word one"}, {"nothing"}, {"word two"}, {"none"}});
        FindReplaceDialog *d = openReplace("word", "term");
        d->replaceButton()->click();  // only searches
        QCOMPARE(table()->currentRow(), 0);
        // The second press replaces row 0's match and moves on to select "word" in row 2.
        d->replaceButton()->click();
        QCOMPARE(table()->currentRow(), 2);
        QCOMPARE(editor()->selectedText(), QStringLiteral("word"));
        {
            BoxAnswers answers(QStringLiteral("MSG_BTN_YES"));
            d->replaceButton()->click();
            QCOMPARE(answers.texts(), QStringList{QStringLiteral("The text \"word\" was not found.")});
        }
        QCOMPARE(table()->currentRow(), 2);
        QCOMPARE(editor()->text(), QStringLiteral("term two"));
        QCOMPARE(editor()->selectionLength(), 0);
        QCOMPARE(editor()->selectionStart(), 4);
        QCOMPARE(status(), QStringLiteral("1:5"));
        // Find Next of the replace dialog, again from the book's start.
        d->setFindText(QStringLiteral("one"));
        // Find Next in the replace dialog also starts from the first record.
        d->findNextButton()->click();
        QCOMPARE(table()->currentRow(), 0);
        QCOMPARE(editor()->selectedText(), QStringLiteral("one"));
    }

    void replaceAllRecordsEndsOnTheLastWithTheCount()
    {
        fill({{"one a"}, {"b"}, {"a and a"}, {"c"}});
        // The run starts on row 1, yet all four matches are counted, including the one in row 0:
        // one in "one a" and three in "a and a". It ends on the last record.
        table()->moveToRow(1);
        openReplace("a", "e");
        QString report;
        replaceAll(true, false, &report);
        QCOMPARE(report, QStringLiteral("The text \"a\", number of replacements: 4"));
        QCOMPARE(table()->currentRow(), 3);
        table()->first();
        QCOMPARE(editor()->text(), QStringLiteral("one e"));
        table()->moveToRow(2);
        QCOMPARE(editor()->text(), QStringLiteral("e end e"));
    }

    void reportSpacing_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("count") << 4 << "The text \"zz\", number of replacements: 4";
        QTest::newRow("not found") << 0 << "The text \"zz\" was not found.";
    }

    void reportSpacing()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        // The report joins the prefix, the quoted text and either the count suffix with ": n" or
        // the not-found text. A count of 0 gives the not-found form.
        QCOMPARE(ReplaceAllRun::report("The text", ", number of replacements", "was not found.", "zz", count), expected);
    }

    // ---- Bookmarks

    void bookmarkOnLineThreeJumpsThere()
    {
        QStringList lines;
        // Eighty lines let the editor scroll. lineStartIndex counts from 0, so index 2 is the
        // third line.
        for (int i = 1; i <= 80; ++i)
            lines << QStringLiteral("line %1").arg(i);
        fill({lines});
        const int lineThree = editor()->lineStartIndex(2);
        // The caret sits three characters into the line, yet XY0 holds the line's start. The
        // bookmark stores whole lines.
        editor()->setSelection(lineThree + 3, 0);
        form().editor().NewBookmarkButtonClick();
        const Profile file(bookmarksPath());
        // Bookmarks are stored in a profile section named by the record key, with keys XY0, XY1,
        // and so on holding positions.
        const QString section = QString::number(table()->recordKey());
        QCOMPARE(file.readInteger(section, "XY0", -1), lineThree);
        editor()->setSelection(editor()->lineStartIndex(60), 0);
        editor()->ensureCursorVisible();
        QVERIFY(editor()->firstVisibleLine() > 2);
        QVERIFY(form().editor().bookmarkStrip());
        // Jumping to bookmark 0 scrolls line index 2 to the top, puts the caret at the line start
        // and shows "3:1".
        form().editor().BookmarkMouseDown(0);
        QCOMPARE(editor()->firstVisibleLine(), 2);
        QCOMPARE(editor()->selectionStart(), lineThree);
        QCOMPARE(status(), QStringLiteral("3:1"));
    }

    void bookmarkBalloonShowsTheLine()
    {
        fill({{"only line"}, {"x"}});
        form().editor().NewBookmarkButtonClick();
        // Hovering tab 0 opens the balloon, titled "Bookmark 1" and showing the line's text. Index
        // -1 closes it again.
        form().editor().BookmarkPageControlMouseMove(0);
        Balloon *b = form().context().balloons()->balloon(BalloonService::BookmarkSlot);
        QVERIFY(b);
        QCOMPARE(b->title(), QStringLiteral("Bookmark 1"));
        QCOMPARE(b->text(), QStringLiteral("only line"));
        form().editor().BookmarkPageControlMouseMove(-1);
        QVERIFY(!form().context().balloons()->isOpen(BalloonService::BookmarkSlot));
    }

    void twoBookmarksOnOneLineAndDeletingRenumbers()
    {
        fill({{"l1", "l2", "l3"}});
        editor()->setSelection(0, 0);
        form().editor().NewBookmarkButtonClick();
        // Two bookmarks at the same position are both kept, one tab each.
        form().editor().NewBookmarkButtonClick();
        QCOMPARE(form().editor().bookmarkStrip()->tabCount(), 2);
        editor()->setSelection(editor()->lineStartIndex(2), 0);
        form().editor().NewBookmarkButtonClick();
        const QString section = QString::number(table()->recordKey());
        {
            const Profile file(bookmarksPath());
            QCOMPARE(file.readInteger(section, "XY0", -1), 0);
            QCOMPARE(file.readInteger(section, "XY1", -1), 0);
        }
        form().editor().bookmarkStrip()->setSelectedTab(1);
        // Deleting tab 1 renumbers the entries: the third bookmark moves from XY2 to XY1, the
        // count drops to 2 and XY2 is removed.
        form().editor().DeleteBookmarkButtonClick();
        {
            const Profile file(bookmarksPath());
            QCOMPARE(file.readInteger(section, "BookmarksCount", -1), 2);
            QCOMPARE(file.readInteger(section, "XY1", -1), editor()->lineStartIndex(2));
            QVERIFY(!file.valueExists(section, "XY2"));
        }
        QCOMPARE(form().editor().bookmarkStrip()->tabCount(), 2);
        form().editor().bookmarkStrip()->setSelectedTab(0);
        form().editor().DeleteBookmarkButtonClick();
        form().editor().bookmarkStrip()->setSelectedTab(0);
        form().editor().DeleteBookmarkButtonClick();
        // Once the last bookmark is deleted, the whole section is removed and the strip is hidden.
        QVERIFY(!Profile(bookmarksPath()).sectionExists(section));
        QVERIFY(!form().editor().bookmarkStripShown());
    }

    void bookmarkMessages()
    {
        fill({{"text"}, {"other"}});
        QString seen;
        answerNextBox(&seen);
        // With no bookmarks, Show only tells the user so.
        form().editor().ShowBookmarkButtonClick();
        QCOMPARE(seen, QStringLiteral("This record has no bookmarks."));
        form().editor().NewBookmarkButtonClick();
        form().editor().ShowBookmarkButtonClick();  // hide
        answerNextBox(&seen);
        form().editor().DeleteBookmarkButtonClick();  // shows the strip, nothing chosen
        QCOMPARE(seen, QStringLiteral("Click a bookmark tab first to choose a bookmark."));
        {
            BoxAnswers answers(QStringLiteral("MSG_BTN_YES"));
            form().editor().DeleteAllBookmarksButtonClick();
            // Entry 0 is the question, answered Yes. Entry 1 is the confirmation that follows it.
            QCOMPARE(answers.texts().value(1), QStringLiteral("All bookmarks of this record have been deleted."));
        }
        QVERIFY(!form().editor().bookmarkStripShown());
        // Nothing left to delete: no question, only the note.
        answerNextBox(&seen);
        form().editor().DeleteAllBookmarksButtonClick();
        QCOMPARE(seen, QStringLiteral("This record has no bookmarks."));
    }

    // The question comes before anything is deleted, and Return keeps the
    // bookmarks: No is the default.
    void deleteAllBookmarksAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Return") << "Return" << false;
        QTest::newRow("No") << "MSG_BTN_NO" << false;
        QTest::newRow("Yes") << "MSG_BTN_YES" << true;
    }

    void deleteAllBookmarksAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        fill({{"l1", "l2"}});
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        editor()->setFocus();
        QTest::keyClick(editor(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(form().editor().bookmarkStripShown());
        const QString section = QString::number(table()->recordKey());
        QStringList texts;
        bool keptWhileAsking = false;
        QString defaultButton;
        QTimer poll;
        // Every 5 ms the timer records each new box text once; a box still open with the same text
        // is skipped. For the first box it notes whether the bookmarks still exist and which
        // button is the default, then answers as the row says. Later boxes are answered Yes.
        connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || (!texts.isEmpty() && texts.last() == box->text()))
                return;
            texts << box->text();
            if (texts.size() == 1) {
                keptWhileAsking = Profile(bookmarksPath()).sectionExists(section);
                defaultButton = box->defaultButton() ? box->defaultButton()->objectName() : QString();
                if (answer == "Return") {
                    QTest::keyClick(box, Qt::Key_Return);
                    return;
                }
            }
            if (auto *button = box->findChild<QPushButton *>(texts.size() == 1 ? answer : QStringLiteral("MSG_BTN_YES")))
                button->click();
            else
                box->reject();
        });
        poll.start(5);
        // Ctrl+Shift+A asks the question, and the timer answers it while this call waits.
        QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        poll.stop();
        QCOMPARE(texts.value(0), QStringLiteral("Delete all bookmarks of this record? This cannot be undone."));
        QVERIFY(keptWhileAsking);
        QCOMPARE(defaultButton, QStringLiteral("MSG_BTN_NO"));
        QCOMPARE(Profile(bookmarksPath()).sectionExists(section), !deleted);
        QCOMPARE(form().editor().bookmarkStripShown(), !deleted);
        QCOMPARE(texts.size(), deleted ? 2 : 1);
        if (deleted)
            QCOMPARE(texts[1], QStringLiteral("All bookmarks of this record have been deleted."));
    }

    void zeroCountShowsAnEmptyStripAndAMoveClosesIt()
    {
        fill({{"text"}, {"other"}});
        {
            Profile file(bookmarksPath());
            // A stored count of 0 still shows the strip, with no tabs. Moving to the next record
            // then hides the strip and destroys it.
            file.writeInteger(QString::number(table()->recordKey()), "BookmarksCount", 0);
            file.flush();
        }
        form().editor().ShowBookmarkButtonClick();
        QVERIFY(form().editor().bookmarkStripShown());
        QCOMPARE(form().editor().bookmarkStrip()->tabCount(), 0);
        form().DBNavNextButtonClick();
        QVERIFY(!form().editor().bookmarkStripShown());
        QVERIFY(!form().editor().bookmarkStrip());
    }

    void positionBeyondAShortenedBodyJumpsToTheLastLine()
    {
        fill({{"a", "b", "c"}});
        {
            Profile file(bookmarksPath());
            const QString section = QString::number(table()->recordKey());
            file.writeInteger(section, "BookmarksCount", 1);
            // Position 5000 lies beyond the three-line body, so the jump lands on the last line,
            // line index 2, shown as "3:1".
            file.writeInteger(section, "XY0", 5000);
            file.flush();
        }
        form().editor().ShowBookmarkButtonClick();
        form().editor().BookmarkMouseDown(0);
        QCOMPARE(editor()->caretLine(), 2);
        QCOMPARE(status(), QStringLiteral("3:1"));
    }

    void bookmarkKeysNeedControlAndShift()
    {
        fill({{"text"}});
        editor()->setFocus();
        // Shift alone types the letter. Only Ctrl+Shift+N adds a bookmark and opens the strip with
        // one tab.
        QTest::keyClick(editor(), 'N', Qt::ShiftModifier);  // a capital N is typed
        QVERIFY(!form().editor().bookmarkStripShown());
        QVERIFY(editor()->text().contains('N'));
        QTest::keyClick(editor(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(form().editor().bookmarkStripShown());
        QCOMPARE(form().editor().bookmarkStrip()->tabCount(), 1);
    }
};

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
