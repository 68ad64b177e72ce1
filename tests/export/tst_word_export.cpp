/*
 * Tests the Word export, driving the export dialog and the exporter against a fresh scratch home
 * and a temporary output folder. Each test seeds records into the main form's book table and
 * writes Word options into the profile. It then exports and reads the resulting .docx back into
 * paragraphs, runs and page breaks to check them. The dialog helper swaps the date stamp and the
 * document opener for stubs, so only the tests that need it touch a real launcher. Other tests
 * check stored fonts, the clipboard, cancellation, folder fallbacks, error messages, opening the
 * document and the separate command-line program.
 */
#include "DocxPackage.h"

#include "../support/BoxAnswers.h"
#include "../support/ScratchHome.h"
#include "../support/WindowProbe.h"
#include "app/book/BookController.h"
#include "book/Table.h"
#include "export/TWordForm.h"
#include "export/WordExporter.h"
#include "platform/NativePath.h"
#include "settings/Profile.h"

#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

class TestWordExport : public QObject
{
    Q_OBJECT

private:
    // Scratch home for the profile and books; replaced in init, so each test starts from an empty
    // book.
    std::unique_ptr<ScratchHome> m_home;
    std::unique_ptr<TestWindow> m_window;
    // Output folder where the dialog writes its documents; cleanup leaves it, and the next init
    // replaces it.
    std::unique_ptr<QTemporaryDir> m_out;

    TMainForm &form() const { return m_window->form(); }
    AppContext &context() const { return m_window->context(); }
    // The table that addRecords fills and that the export reads.
    Table *table() const { return form().book().table(); }

    // Posts count records whose captions are "Record 1", "Record 2" and so on. Each description is
    // RTF whose plain text reads "Bold body N", with "Bold" in bold. It ends on the first record
    // in edit mode, so a single-record export takes record 1.
    void addRecords(int count)
    {
        // A pending insert is dropped first, so only the records made here get posted.
        if (table()->state() == Table::State::Insert)
            table()->cancel();
        for (int i = 1; i <= count; ++i) {
            table()->insert();
            table()->setFieldValue("Caption", u"Record %1"_s.arg(i));
            table()->setFieldValue("Description", QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
                                                             "{\\b Bold} body ") + QByteArray::number(i) + "\\par}");
            table()->post();
        }
        table()->first();
        table()->edit();
    }

    // The dialog over the main window, writing into the test's folder and
    // opening nothing.
    std::unique_ptr<TWordForm> dialog(bool opens = true)
    {
        // The stamp returns "Stamp " plus the middle argument as a string; layout expects that to
        // read as the run day's ISO date.
        auto form = std::make_unique<TWordForm>(context(), [](const QVariant &, const QVariant &date, const QVariant &) {
            return u"Stamp "_s + date.toString();
        }, &this->form());
        form->documentsFolder = m_out->path();
        // Reports the document as opened, or, with opens false, as not opened, which makes the
        // dialog tell the user where the file is.
        form->openDocument = [opens](const QString &) { return opens; };
        return form;
    }

    QStringList documents() const
    {
        // Only .docx files directly in the output folder, sorted by name, so a test can count
        // exports.
        return QDir(m_out->path()).entryList({u"*.docx"_s}, QDir::Files, QDir::Name);
    }

    // Reads a written document by its name relative to the output folder and parses its body.
    docxread::Body exported(const QString &file)
    {
        const docxread::Package parts = docxread::readPackage(m_out->filePath(file));
        const QString problem = docxread::packageProblem(parts);
        // A package problem is only logged, so the body is still parsed and the test's own checks
        // decide.
        if (!problem.isEmpty())
            qWarning() << problem;
        return docxread::parseBody(parts.value(u"word/document.xml"_s));
    }

    // Takes space-separated pairs such as "PrintTitle=0 InsertDate=1". Each is stored as a bool
    // under Word, true only when the value is exactly 1.
    void setOptions(const QString &keys)
    {
        Profile settings(context().folders().settingsFile());
        for (const QString &pair : keys.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList kv = pair.split(u'=');
            settings.writeBool(u"Word"_s, kv[0], kv[1] == u"1");
        }
        // Flushed here so that the dialog, which opens the settings file on its own, sees these
        // values.
        settings.flush();
    }

private Q_SLOTS:
    // Each test gets a new scratch home, output folder and shown main window.
    void init()
    {
        m_home = std::make_unique<ScratchHome>();
        m_out = std::make_unique<QTemporaryDir>();
        m_window = std::make_unique<TestWindow>();
        form().show();
    }

    void cleanup()
    {
        m_window.reset();
        m_home.reset();
    }

    // Option sets and the document they make: paragraphs, alignments and
    // page breaks.
    void layout_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("records");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("pageBreaks");
        // The title paragraph is preceded by 25 empty ones, so it is paragraph 25;
        // linesTakeTheirFonts and commandLine use that index too.
        const QStringList title = QStringList(25, QString()) << u"My first book"_s;
        // All options on: the title, then per record a stamp, an empty line, the caption, an empty
        // line and the body, with a page break per record, so 2 for 2 records.
        QTest::newRow("everything, breaks")
            << "" << 2
            << (QStringList(title) << "Stamp 2026-12-12" << "" << "Record 1" << "" << "Bold body 1"
                                   << "Stamp 2026-12-12" << "" << "Record 2" << "" << "Bold body 2")
            << 2;
        // Without title, date, caption or breaks, each body is followed by three empty paragraphs
        // and the document ends with one more.
        QTest::newRow("bodies only, line feeds")
            << "PrintTitle=0 InsertDate=0 InsertCaption=0 InsertBreak=0" << 2
            << QStringList{"Bold body 1", "", "", "", "Bold body 2", "", "", "", ""} << 0;
        // With ExportAllRecords off only the current record is written, record 1, though 3 exist.
        QTest::newRow("one record")
            << "ExportAllRecords=0 PrintTitle=0 InsertDate=0" << 3 << QStringList{"Record 1", "", "Bold body 1"} << 0;
    }

    void layout()
    {
        QFETCH(QString, options);
        QFETCH(int, records);
        QFETCH(QStringList, texts);
        QFETCH(int, pageBreaks);
        setOptions(options);
        addRecords(records);
        auto word = dialog();
        word->SendToWordButtonClick();
        QCOMPARE(documents().size(), 1);
        docxread::Body body = exported(documents().first());
        QStringList got = body.texts();
        // Dates are the day the test runs.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        for (QString &t : texts)
            t.replace(u"2026-12-12"_s, today);
        // Trailing empty paragraphs are trimmed only while the document has more than expected.
        // Expected trailing empties still count, and a short document is never padded.
        while (!got.isEmpty() && got.last().isEmpty() && got.size() > texts.size())
            got.removeLast();
        QCOMPARE(got, texts);
        QCOMPARE(body.pageBreaks, pageBreaks);
    }

    // Fonts and alignments of the title, date and caption lines.
    void linesTakeTheirFonts()
    {
        {
            Profile settings(context().folders().settingsFile());
            FontSpec date;
            date.name = u"Liberation Serif"_s;
            date.size = 14;
            date.styles.italic = true;
            date.hasColor = true;
            // The profile's color keeps red in the low byte, while the document writes RRGGBB, so
            // this reads back as FF0000.
            date.color = 0x0000FF;  // red
            settings.writeFont(u"Font"_s, u"DateTitle"_s, date);
            FontSpec title;
            title.name = u"Liberation Sans"_s;
            title.size = 28;
            title.styles.bold = true;
            settings.writeFont(u"Font"_s, u"WordTitle"_s, title);
            settings.flush();
        }
        addRecords(1);
        dialog()->SendToWordButtonClick();
        const docxread::Body body = exported(documents().first());
        // Paragraphs 25, 26 and 28 are the title, date stamp and caption, as in the first layout
        // row; 27 is the empty line between them.
        const docxread::Paragraph &titleLine = body.paragraphs[25];
        QCOMPARE(titleLine.jc, u"center"_s);
        QCOMPARE(titleLine.runs.first().font, u"Liberation Sans"_s);
        QCOMPARE(titleLine.runs.first().size, 28.0);
        QVERIFY(titleLine.runs.first().flags.contains(u'b'));
        const docxread::Paragraph &dateLine = body.paragraphs[26];
        QCOMPARE(dateLine.jc, u"right"_s);
        QCOMPARE(dateLine.runs.first().font, u"Liberation Serif"_s);
        QCOMPARE(dateLine.runs.first().size, 14.0);
        QVERIFY(dateLine.runs.first().flags.contains(u'i'));
        QCOMPARE(dateLine.runs.first().color.toUpper(), u"FF0000"_s);
        QCOMPARE(body.paragraphs[28].jc, u"center"_s);  // the caption line
    }

    // Send keeps the font buttons' changes, Cancel undoes them.
    void fontsComeBackOnCancel_data()
    {
        QTest::addColumn<bool>("send");
        QTest::newRow("cancel") << false;
        QTest::newRow("send") << true;
    }

    void fontsComeBackOnCancel()
    {
        QFETCH(bool, send);
        addRecords(1);
        auto word = dialog();
        // Every font button gets the current font with only the name and size changed.
        word->askFont = [](const FontSpec &current) {
            FontSpec chosen = current;
            chosen.name = u"Liberation Mono"_s;
            chosen.size = 20;
            return std::optional<FontSpec>(chosen);
        };
        // The assertions below tie buttons 0 and 2 to the title and caption fonts; the date font
        // is left alone.
        word->FontButtonClick(0);
        word->FontButtonClick(2);
        // The group box title shows the chosen font as name and size.
        QCOMPARE(control<QGroupBox>(*word, "PrintTitleInsertBreakGroupBox")->title(), u"Liberation Mono, (20)"_s);
        if (send)
            word->SendToWordButtonClick();
        else
            word->CancelWordButtonClick();
        const Profile settings(context().folders().settingsFile());
        const QString expected = send ? u"Liberation Mono"_s : u"Arial"_s;
        // Arial is also the default read back when the key is absent, so the cancel case passes
        // whether the key was removed or restored.
        QCOMPARE(settings.readString(u"Font"_s, u"WordTitleName"_s, u"Arial"_s), expected);
        QCOMPARE(settings.readString(u"Font"_s, u"CaptionTitleName"_s, u"Arial"_s), expected);
        QCOMPARE(settings.readString(u"Font"_s, u"DateTitleName"_s, u"Arial"_s), u"Arial"_s);
    }

    // Each export is a new file; the user's clipboard stays theirs; with
    // nothing to open the document, the user hears where it is.
    void exportsAreNewFilesAndLeaveTheClipboard()
    {
        addRecords(2);
        QGuiApplication::clipboard()->setText(u"the user's own text"_s);
        // The first export is reported opened, so it raises no message box.
        dialog()->SendToWordButtonClick();
        {
            BoxAnswers answers(u"MSG_BTN_OK"_s);
            auto word = dialog(false);
            word->SendToWordButtonClick();
            QCOMPARE(answers.texts().size(), 1);
            // The one message must name the file just written.
            QVERIFY(answers.texts().first().contains(word->lastDocument()));
        }
        // Two files means the second export did not overwrite the first.
        QCOMPARE(documents().size(), 2);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"the user's own text"_s);
    }

    // A cancelled export writes no file.
    void cancelledExportWritesNothing()
    {
        addRecords(5);
        // Default options and an empty stamp; the exporter is driven directly, without the dialog.
        WordExporter exporter(WordExportOptions(), {});
        const QString path = m_out->filePath(u"cancelled.docx"_s);
        int asked = 0;
        const WordExporter::Result result = exporter.exportBook(
            context().currentBook().folder, true, u"Book"_s, std::nullopt, path, [&asked](int done, int) {
                ++asked;
                // Asks to stop once done reaches 3. With asked ending at 4, the callback was
                // called for done 0, 1, 2 and 3 and the export stopped on the first refusal.
                return done < 3;
            });
        QCOMPARE(result, WordExporter::Result::Cancelled);
        QCOMPARE(asked, 4);
        QVERIFY(!QFile::exists(path));
    }

    // With no records the dialog shows only the no-records message and writes no document.
    void emptyBookSaysSo()
    {
        BoxAnswers answers(u"MSG_BTN_YES"_s);
        dialog()->SendToWordButtonClick();
        QCOMPARE(answers.texts(), QStringList{context().text(u"Messages"_s, u"WordNoRecords"_s)});
        QVERIFY(documents().isEmpty());
        // The options are stored all the same.
        QVERIFY(Profile(context().folders().settingsFile()).valueExists(u"Word"_s, u"PrintTitle"_s));
    }

    // The documents folder is made when it is missing; when it cannot be
    // made the home folder takes the document; when neither can, the user
    // hears which folder failed, never that a word processor is missing.
    void documentsFolderIsMadeOrReplaced_data()
    {
        // Paths are relative to the output folder, where a plain file named "file" sits. Any
        // folder under it cannot be made, because a path component is a file.
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("savedIn");
        QTest::newRow("missing, made") << u"new/Documents"_s << u"home"_s << u"new/Documents"_s;
        QTest::newRow("cannot be made, home") << u"file/Documents"_s << u"home"_s << u"home"_s;
        // When neither folder works, the message names the documents folder, not the fallback.
        QTest::newRow("neither") << u"file/Documents"_s << u"file/home"_s << QString();
    }

    void documentsFolderIsMadeOrReplaced()
    {
        QFETCH(QString, documents);
        QFETCH(QString, fallback);
        QFETCH(QString, savedIn);
        addRecords(2);
        QFile blocker(m_out->filePath(u"file"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(QDir(m_out->path()).mkpath(u"home"_s));
        BoxAnswers answers(u"MSG_BTN_OK"_s);
        auto word = dialog();
        word->documentsFolder = m_out->filePath(documents);
        word->fallbackFolder = m_out->filePath(fallback);
        word->SendToWordButtonClick();
        if (savedIn.isEmpty()) {
            QCOMPARE(answers.texts(), QStringList{context().text(u"Messages"_s, u"WordFolderNotMade"_s)
                                                      .arg(QDir::toNativeSeparators(m_out->filePath(documents)))});
            QVERIFY(word->lastDocument().isEmpty());
        } else {
            QCOMPARE(answers.texts(), QStringList());
            QCOMPARE(QFileInfo(word->lastDocument()).absolutePath(), m_out->filePath(savedIn));
            // The name is made relative because exported resolves it against the output folder; 2
            // page breaks for the 2 records show a full document.
            QCOMPARE(exported(QDir(m_out->path()).relativeFilePath(word->lastDocument())).pageBreaks, 2);
        }
    }

    // A document that cannot be written is named with its cause.
    void unwritableDocumentNamesTheCause()
    {
        addRecords(1);
        BoxAnswers answers(u"MSG_BTN_OK"_s);
        auto word = dialog();
        // A folder that is there and takes no file, whoever the user is.
        word->documentsFolder = u"/proc"_s;
        QFile probe(u"/proc/quillery-probe"_s);
        if (probe.open(QIODevice::WriteOnly))
            QSKIP("/proc takes files here");
        word->SendToWordButtonClick();
        QCOMPARE(answers.texts().size(), 1);
        const QString expected = context().text(u"Messages"_s, u"WordFileNotWritten"_s);
        // The message must begin with the template's text before its %1, followed by the path
        // inside /proc.
        QVERIFY2(answers.texts().first().startsWith(expected.left(expected.indexOf(u"%1"_s)) + u"/proc/"_s),
                 qPrintable(answers.texts().first()));
        QVERIFY(word->lastDocument().isEmpty());
    }

    // With no program registered for the document's type, the desktop's
    // launcher still starts and fails out of sight: the user is told where
    // the document is. With one, the launcher gets the document.
    void documentIsOpenedOrItsPlaceSaid_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("no program") << false;
        QTest::newRow("a program") << true;
    }

    void documentIsOpenedOrItsPlaceSaid()
    {
        QFETCH(bool, registered);
        addRecords(1);
        // A desktop of our own: a launcher that notes what it was asked to
        // open, and the system's program registry.
        QTemporaryDir desktop;
        const QString bin = desktop.filePath(u"bin"_s);
        const QString asked = desktop.filePath(u"asked"_s);
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QDir().mkpath(desktop.filePath(u"share/applications"_s)));
        QFile launcher(bin + u"/xdg-open"_s);
        QVERIFY(launcher.open(QIODevice::WriteOnly));
        // The fake xdg-open writes its first argument into the file named by asked, so the test
        // can see what it was given.
        launcher.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + asked.toUtf8() + "'\n");
        launcher.close();
        QVERIFY(launcher.setPermissions(launcher.permissions() | QFileDevice::ExeOwner));
        if (registered) {
            QFile entry(desktop.filePath(u"share/applications/writer.desktop"_s));
            QVERIFY(entry.open(QIODevice::WriteOnly));
            entry.write("[Desktop Entry]\nType=Application\nName=Writer\nExec=writer %f\n");
            entry.close();
            QFile cache(desktop.filePath(u"share/applications/mimeinfo.cache"_s));
            QVERIFY(cache.open(QIODevice::WriteOnly));
            // Maps the .docx MIME type to the Writer entry, making a program registered for it.
            cache.write("[MIME Cache]\napplication/vnd.openxmlformats-officedocument.wordprocessingml.document=writer.desktop;\n");
            cache.close();
        }
        const QByteArray path = qgetenv("PATH");
        // Putting bin first on PATH makes the fake launcher the one found.
        qputenv("PATH", bin.toUtf8() + ':' + path);
        // The registry is limited to this desktop's share folder; XDG_CONFIG_DIRS points at a
        // folder that is never made.
        qputenv("XDG_DATA_DIRS", desktop.filePath(u"share"_s).toUtf8());
        qputenv("XDG_CONFIG_DIRS", desktop.filePath(u"etc"_s).toUtf8());
        QStringList texts;
        QString document;
        {
            BoxAnswers answers(u"MSG_BTN_OK"_s);
            // Built with the real stamp and the default opener, unlike dialog(), so the export
            // goes through the real launch path.
            auto word = std::make_unique<TWordForm>(context(), WordExporter::StampText(), &form());
            word->documentsFolder = m_out->path();
            word->SendToWordButtonClick();
            texts = answers.texts();
            document = word->lastDocument();
        }
        // The environment is restored once the dialog is gone and before any check can fail.
        qputenv("PATH", path);
        qunsetenv("XDG_DATA_DIRS");
        qunsetenv("XDG_CONFIG_DIRS");
        QVERIFY(QFile::exists(document));
        if (registered) {
            QCOMPARE(texts, QStringList());
            // Polled because the launcher runs in its own process and may finish after the dialog
            // returns.
            QTRY_VERIFY(QFile::exists(asked));
            QFile said(asked);
            QVERIFY(said.open(QIODevice::ReadOnly));
            const QString got = QString::fromUtf8(said.readAll());
            // The launcher may be given a file URL or a plain path; both must name the document.
            QCOMPARE(QUrl(got).isLocalFile() ? QUrl(got).toLocalFile() : got, document);
        } else {
            QCOMPARE(texts, QStringList{context().text(u"Messages"_s, u"WordSavedAs"_s).arg(QDir::toNativeSeparators(document))});
            // Gives any launch time to happen before checking that the launcher was never run.
            QTest::qWait(200);
            QVERIFY(!QFile::exists(asked));
        }
    }

    // The command-line export: a document from a book folder, a clear
    // refusal otherwise.
    void commandLine()
    {
        addRecords(3);
        // Ends the edit that addRecords left open before another process reads the book folder.
        table()->cancel();
        const QString book = nativePath(context().currentBook().folder);
        const QString program = QCoreApplication::applicationDirPath() + u"/quillery-export"_s;
        const QString output = m_out->filePath(u"cli.docx"_s);
        // Book folder, output file and a title override; success is exit code 0.
        QCOMPARE(QProcess::execute(program, {book, output, u"--title"_s, u"CLI"_s}), 0);
        const docxread::Body body = exported(u"cli.docx"_s);
        // The title override lands in paragraph 25, and 3 records give 3 page breaks.
        QCOMPARE(body.texts().at(25), u"CLI"_s);
        QCOMPARE(body.pageBreaks, 3);
        // Never over an existing file; a folder without a book is refused.
        QCOMPARE(QProcess::execute(program, {book, output}), 1);
        QCOMPARE(QProcess::execute(program, {m_out->path(), m_out->filePath(u"x.docx"_s)}), 1);
    }
};

// Supplies main with an application object, which the widgets and clipboard used here need.
QTEST_MAIN(TestWordExport)
#include "tst_word_export.moc"
