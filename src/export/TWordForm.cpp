/*
 * The dialog gathers the Word export choices, stores them and runs the export. The constructor
 * builds the widgets, loads the stored choices into them and keeps the three fonts as they were in
 * ToTitleFont, ToDateFont and ToCaptionFont. The font buttons write a new font straight to the
 * settings, and closeEvent writes the kept fonts back unless Send cleared WordFontsToRestore
 * first. Send reads the controls into WordExportOptions, saves those choices, and runExport then
 * saves the pending record, picks a folder, runs WordExporter under a progress dialog and reports
 * the result. openDocument, documentsFolder, fallbackFolder and askFont are set here but are
 * public, so they can be replaced after construction.
 */
#include "export/TWordForm.h"

#include "context/AppContext.h"
#include "context/BookHost.h"
#include "editor/FontDialog.h"
#include "export/ExportLog.h"
#include "platform/DesktopApps.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/skin/SkinMessageBox.h"
#include "settings/AppearancePass.h"
#include "settings/WindowOpacity.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The settings section the fonts live in; WordExportOptions.cpp reads the same section.
const QString kFont = QStringLiteral("Font");

// Builds a group box title such as "Arial, (12)" from a font named Arial of size 12.
QString fontCaption(const FontSpec &font)
{
    return font.name + QStringLiteral(", (") + QString::number(font.size) + u')';
}

// Reads the font from the settings on every call, so captions and the font dialog see what was
// last stored, not the copies kept for restoring. The defaults match those in
// WordExportOptions::load.
FontSpec storedFont(const AppContext &context, const QString &prefix)
{
    FontSpec defaults;
    defaults.hasColor = true;
    return context.settings().readFont(kFont, prefix, defaults);
}

// Flushes at once, so the new font is in the settings file before the dialog closes; closeEvent
// undoes it if the user does not send.
void storeFont(const AppContext &context, const QString &prefix, const FontSpec &font)
{
    Profile settings = context.settings();
    settings.writeFont(kFont, prefix, font);
    settings.flush();
}

} // namespace

TWordForm::TWordForm(AppContext &context, WordExporter::StampText stampText, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_context(context), m_stampText(std::move(stampText))
{
    setObjectName(QStringLiteral("WordForm"));
    // Returns false when no program took the file; runExport then tells the user where the
    // document was saved.
    openDocument = [](const QString &path) {
        // The launcher of a free desktop starts whether or not a program
        // takes the file; without one the user must hear where it went.
        const bool opened = DesktopApps::openFile(
            path, QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"));
        if (!opened)
            qCInfo(lcExport) << "no program opens" << path;
        return opened;
    };
    // This location can be empty; exportFolder skips an empty folder and tries the home folder.
    documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    fallbackFolder = QDir::homePath();
    // An empty result means the user chose no font, and FontButtonClick then changes nothing.
    askFont = [this](const FontSpec &current) {
        return FontDialog::chooseFont(this, m_context.folders(), current,
                                      FontDialog::ShowEffects | FontDialog::ExistingFontsOnly);
    };
    // The widgets must exist before the stored values are set on them below.
    createControls();

    // The stored choices and fonts; the fonts are kept to be put back.
    const WordExportOptions stored = WordExportOptions::load(m_context.settings());
    AllRecCheckRadioBox->setChecked(stored.allRecords);
    // Both record buttons share SendRecGroupBox as parent, so checking one unchecks the other.
    OneRecCheckRadioBox->setChecked(!stored.allRecords);
    PrintTitleCheckRadioBox->setChecked(stored.printTitle);
    InsertBreakCheckRadioBox->setChecked(stored.insertBreak);
    InsertDateCheckRadioBox->setChecked(stored.insertDate);
    InsertCaptionCheckRadioBox->setChecked(stored.insertCaption);
    using A = WordExportOptions::Align;
    // load always yields one of the three alignments, so exactly one radio button of each line
    // ends up checked.
    InsertDateLeftCheckRadioBox->setChecked(stored.dateAlign == A::Left);
    InsertDateCenterCheckRadioBox->setChecked(stored.dateAlign == A::Center);
    InsertDateRightCheckRadioBox->setChecked(stored.dateAlign == A::Right);
    InsertCaptionLeftCheckRadioBox->setChecked(stored.captionAlign == A::Left);
    InsertCaptionCenterCheckRadioBox->setChecked(stored.captionAlign == A::Center);
    InsertCaptionRightCheckRadioBox->setChecked(stored.captionAlign == A::Right);
    // Called directly because toggled fires only when the state changes: a box stored as unchecked
    // stays unchecked, sends no signal, and would leave its alignment buttons enabled.
    InsertDateCheckRadioBoxClick();
    InsertCaptionCheckRadioBoxClick();
    // The fonts as they stood when the dialog opened; closeEvent writes these back unless the user
    // sends.
    ToTitleFont = stored.titleFont;
    ToDateFont = stored.dateFont;
    ToCaptionFont = stored.captionFont;
    showFontCaptions();
    // Centres the dialog on the parent's frame using the size hint, since the dialog has no final
    // size yet.
    if (parent)
        move(parent->frameGeometry().center() - QPoint(sizeHint().width() / 2, sizeHint().height() / 2));
}

// Each caption is looked up under "Captions" by the same key that becomes the widget's object
// name.
void TWordForm::createControls()
{
    const LanguageFile language = m_context.language();
    const auto caption = [&language](const char *key) {
        return language.text(QStringLiteral("Captions"), QString::fromLatin1(key));
    };
    const auto named = [](QWidget *w, const char *name) { w->setObjectName(QString::fromLatin1(name)); };

    SendRecGroupBox = new QGroupBox(caption("SendRecGroupBox"), this);
    named(SendRecGroupBox, "SendRecGroupBox");
    OneRecCheckRadioBox = new QRadioButton(caption("OneRecCheckRadioBox"), SendRecGroupBox);
    named(OneRecCheckRadioBox, "OneRecCheckRadioBox");
    AllRecCheckRadioBox = new QRadioButton(caption("AllRecCheckRadioBox"), SendRecGroupBox);
    named(AllRecCheckRadioBox, "AllRecCheckRadioBox");
    auto *records = new QVBoxLayout(SendRecGroupBox);
    records->addWidget(OneRecCheckRadioBox);
    records->addWidget(AllRecCheckRadioBox);

    // All three font buttons share the text and the tooltip from the "Hints" section.
    const auto fontButton = [this](const char *name) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QStringLiteral("A…"));
        button->setToolTip(m_context.text(QStringLiteral("Hints"), QStringLiteral("SetWordFont")));
        return button;
    };
    PrintTitleInsertBreakGroupBox = new QGroupBox(this);
    named(PrintTitleInsertBreakGroupBox, "PrintTitleInsertBreakGroupBox");
    PrintTitleCheckRadioBox = new QCheckBox(caption("PrintTitleCheckRadioBox"), PrintTitleInsertBreakGroupBox);
    named(PrintTitleCheckRadioBox, "PrintTitleCheckRadioBox");
    InsertBreakCheckRadioBox = new QCheckBox(caption("InsertBreakCheckRadioBox"), PrintTitleInsertBreakGroupBox);
    named(InsertBreakCheckRadioBox, "InsertBreakCheckRadioBox");
    TitleFontSpeedButton = fontButton("TitleFontSpeedButton");
    auto *title = new QGridLayout(PrintTitleInsertBreakGroupBox);
    title->addWidget(PrintTitleCheckRadioBox, 0, 0);
    title->addWidget(TitleFontSpeedButton, 0, 1, Qt::AlignRight);
    title->addWidget(InsertBreakCheckRadioBox, 1, 0);

    // A line group: its box, three alignments, its font button.
    const auto lineGroup = [&](const char *groupName, QGroupBox *&group, QCheckBox *&box, const char *boxName,
                               QRadioButton *&left, const char *leftName, QRadioButton *&center, const char *centerName,
                               QRadioButton *&right, const char *rightName, QToolButton *&font, const char *fontName) {
        group = new QGroupBox(this);
        named(group, groupName);
        box = new QCheckBox(caption(boxName), group);
        named(box, boxName);
        left = new QRadioButton(caption("InsertLeftCheckRadioBox"), group);
        named(left, leftName);
        center = new QRadioButton(caption("InsertCenterCheckRadioBox"), group);
        named(center, centerName);
        right = new QRadioButton(caption("InsertRightCheckRadioBox"), group);
        named(right, rightName);
        auto *alignments = new QButtonGroup(group);
        for (QRadioButton *r : {left, center, right})
            alignments->addButton(r);
        font = fontButton(fontName);
        auto *grid = new QGridLayout(group);
        grid->addWidget(box, 0, 0, 1, 2);
        grid->addWidget(font, 0, 2, Qt::AlignRight);
        grid->addWidget(left, 1, 0);
        grid->addWidget(center, 1, 1);
        grid->addWidget(right, 1, 2);
    };
    InsertDateInsertCaptionGroupBox = new QGroupBox(caption("InsertDateInsertCaptionGroupBox"), this);
    named(InsertDateInsertCaptionGroupBox, "InsertDateInsertCaptionGroupBox");
    lineGroup("InsertDateGroupBox", InsertDateGroupBox, InsertDateCheckRadioBox, "InsertDateCheckRadioBox",
              InsertDateLeftCheckRadioBox, "InsertDateLeftCheckRadioBox", InsertDateCenterCheckRadioBox,
              "InsertDateCenterCheckRadioBox", InsertDateRightCheckRadioBox, "InsertDateRightCheckRadioBox",
              DateFontSpeedButton, "DateFontSpeedButton");
    lineGroup("InsertCaptionGroupBox", InsertCaptionGroupBox, InsertCaptionCheckRadioBox, "InsertCaptionCheckRadioBox",
              InsertCaptionLeftCheckRadioBox, "InsertCaptionLeftCheckRadioBox", InsertCaptionCenterCheckRadioBox,
              "InsertCaptionCenterCheckRadioBox", InsertCaptionRightCheckRadioBox, "InsertCaptionRightCheckRadioBox",
              CaptionFontSpeedButton, "CaptionFontSpeedButton");
    auto *lines = new QVBoxLayout(InsertDateInsertCaptionGroupBox);
    lines->addWidget(InsertDateGroupBox);
    lines->addWidget(InsertCaptionGroupBox);

    SendToWordButton = new QPushButton(caption("SendToWordButton"), this);
    named(SendToWordButton, "SendToWordButton");
    SendToWordButton->setDefault(true);
    CancelWordButton = new QPushButton(caption("CancelWordButton"), this);
    named(CancelWordButton, "CancelWordButton");

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(SendRecGroupBox, 1);
    top->addWidget(PrintTitleInsertBreakGroupBox, 1);
    layout->addLayout(top);
    layout->addWidget(InsertDateInsertCaptionGroupBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SendToWordButton);
    buttons->addWidget(CancelWordButton);
    layout->addLayout(buttons);
    setWindowTitle(caption("WordFormCaption"));
    setMinimumWidth(560);
    // The dialog takes the window opacity stored in the settings file.
    AppearancePass::applyOpacity(WindowOpacity::fromSettings(m_context.folders().settingsFile()), {this});

    // Keeps the alignment buttons enabled only while their line's box is checked.
    connect(InsertDateCheckRadioBox, &QCheckBox::toggled, this, [this] { InsertDateCheckRadioBoxClick(); });
    connect(InsertCaptionCheckRadioBox, &QCheckBox::toggled, this, [this] { InsertCaptionCheckRadioBoxClick(); });
    // The font buttons and Send run inside ErrorDisplay::guard, each with its own label; the
    // checkboxes and Cancel do not.
    connect(TitleFontSpeedButton, &QToolButton::clicked, this,
            [this] { ErrorDisplay::guard("word: title font", [this] { FontButtonClick(0); }); });
    connect(DateFontSpeedButton, &QToolButton::clicked, this,
            [this] { ErrorDisplay::guard("word: date font", [this] { FontButtonClick(1); }); });
    connect(CaptionFontSpeedButton, &QToolButton::clicked, this,
            [this] { ErrorDisplay::guard("word: caption font", [this] { FontButtonClick(2); }); });
    connect(SendToWordButton, &QPushButton::clicked, this,
            [this] { ErrorDisplay::guard("word: send", [this] { SendToWordButtonClick(); }); });
    connect(CancelWordButton, &QPushButton::clicked, this, [this] { CancelWordButtonClick(); });
}

// Group box titles show the stored fonts, re-read each time, so after FontButtonClick they show
// the new choice.
void TWordForm::showFontCaptions()
{
    PrintTitleInsertBreakGroupBox->setTitle(fontCaption(storedFont(m_context, WordExportOptions::titleFontPrefix())));
    InsertDateGroupBox->setTitle(fontCaption(storedFont(m_context, WordExportOptions::dateFontPrefix())));
    InsertCaptionGroupBox->setTitle(fontCaption(storedFont(m_context, WordExportOptions::captionFontPrefix())));
}

void TWordForm::InsertDateCheckRadioBoxClick()
{
    const bool on = InsertDateCheckRadioBox->isChecked();
    for (QRadioButton *r : {InsertDateLeftCheckRadioBox, InsertDateCenterCheckRadioBox, InsertDateRightCheckRadioBox})
        r->setEnabled(on);
}

void TWordForm::InsertCaptionCheckRadioBoxClick()
{
    const bool on = InsertCaptionCheckRadioBox->isChecked();
    for (QRadioButton *r : {InsertCaptionLeftCheckRadioBox, InsertCaptionCenterCheckRadioBox, InsertCaptionRightCheckRadioBox})
        r->setEnabled(on);
}

void TWordForm::FontButtonClick(int which)
{
    // Any value other than 0 or 1 selects the caption font.
    const QString prefix = which == 0   ? WordExportOptions::titleFontPrefix()
                           : which == 1 ? WordExportOptions::dateFontPrefix()
                                        : WordExportOptions::captionFontPrefix();
    // The dialog opens on the font currently stored for that prefix.
    const std::optional<FontSpec> chosen = askFont(storedFont(m_context, prefix));
    if (!chosen)
        return;
    storeFont(m_context, prefix, *chosen);
    showFontCaptions();
}

// Starts from load so the fonts come from the settings, including changes the font buttons made;
// only the check and alignment choices come from the controls.
WordExportOptions TWordForm::options() const
{
    WordExportOptions o = WordExportOptions::load(m_context.settings());
    using A = WordExportOptions::Align;
    o.allRecords = AllRecCheckRadioBox->isChecked();
    o.printTitle = PrintTitleCheckRadioBox->isChecked();
    o.insertBreak = InsertBreakCheckRadioBox->isChecked();
    o.insertDate = InsertDateCheckRadioBox->isChecked();
    o.insertCaption = InsertCaptionCheckRadioBox->isChecked();
    // With no button checked, the date falls back to Right and the caption to Center, the same
    // defaults load uses.
    o.dateAlign = InsertDateLeftCheckRadioBox->isChecked() ? A::Left
                  : InsertDateCenterCheckRadioBox->isChecked() ? A::Center : A::Right;
    o.captionAlign = InsertCaptionLeftCheckRadioBox->isChecked() ? A::Left
                     : InsertCaptionRightCheckRadioBox->isChecked() ? A::Right : A::Center;
    return o;
}

void TWordForm::SendToWordButtonClick()
{
    // Cleared before close so closeEvent keeps the fonts the user picked.
    WordFontsToRestore = false;
    const WordExportOptions chosen = options();
    {
        Profile settings = m_context.settings();
        // The choices are saved before the export, so they stay saved even when the export fails
        // or is cancelled.
        chosen.saveChoices(settings);
        settings.flush();
    }
    runExport(chosen);
    // Reached on every path out of runExport, including early returns and failures.
    close();
}

// The window title is switched during the export and restored on every path that follows.
void TWordForm::runExport(const WordExportOptions &options)
{
    BookHost *host = m_context.bookHost();
    // What was typed belongs in the document too.
    if (host && !host->savePendingRecord())
        return;
    const CurrentBook &book = m_context.currentBook();
    const QString messages = QStringLiteral("Messages");
    const QString title = windowTitle();
    setWindowTitle(m_context.text(QStringLiteral("Captions"), QStringLiteral("SendToWordCaption")));

    QProgressDialog progress(this);
    progress.setWindowTitle(windowTitle());
    // The progress dialog shows only if the export takes longer than 500 ms.
    progress.setMinimumDuration(500);
    progress.setWindowModality(Qt::WindowModal);
    WordExporter exporter(options, m_stampText);
    // Record order defaults to sorting by caption when the setting is missing.
    const bool byCaption = m_context.settings().readBool(QStringLiteral("Interface"), QStringLiteral("SortByCaption"), true);
    std::optional<qint64> onlyRecord;
    // A single record is asked for only when there is a book host to supply its key.
    if (!options.allRecords && host)
        onlyRecord = host->currentRecordKey();
    const QString folder = exportFolder();
    // Neither folder could be made; the message names the documents folder.
    if (folder.isEmpty()) {
        setWindowTitle(title);
        showFailure(QStringLiteral("WordFolderNotMade"), QDir::toNativeSeparators(documentsFolder));
        return;
    }
    const QString path = WordExporter::freshDocumentPath(folder, book.names.book);
    const WordExporter::Result result = exporter.exportBook(
        book.folder, byCaption, book.names.book, onlyRecord, path, [&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    // Hides the progress dialog before any message box appears.
    progress.reset();
    setWindowTitle(title);
    switch (result) {
    case WordExporter::Result::Done:
        // Kept only when the document was written, for lastDocument.
        m_lastDocument = path;
        // The export worked; only showing it did not.
        if (!openDocument(path))
            SkinMessageBox::show(this, SkinMessageBox::Warning,
                                 m_context.text(messages, QStringLiteral("WordSavedAs")).arg(QDir::toNativeSeparators(path)),
                                 SkinMessageBox::OK);
        break;
    case WordExporter::Result::NoRecords:
        SkinMessageBox::show(this, SkinMessageBox::Warning, m_context.text(messages, QStringLiteral("WordNoRecords")),
                             SkinMessageBox::Yes);
        break;
    case WordExporter::Result::Cancelled:
        break;
    case WordExporter::Result::BookUnreadable:
        showFailure(QStringLiteral("WordBookUnreadable"), exporter.errorText());
        break;
    case WordExporter::Result::SaveFailed:
        showFailure(QStringLiteral("WordFileNotWritten"), QDir::toNativeSeparators(path), exporter.errorText());
        break;
    }
}

// Tries the documents folder, then the home folder. mkpath succeeds when the folder already
// exists; the isDir check rejects a path that is a file. Example: an empty documentsFolder is
// skipped and the home folder is returned if it can be made.
QString TWordForm::exportFolder() const
{
    for (const QString &folder : {documentsFolder, fallbackFolder}) {
        if (folder.isEmpty())
            continue;
        if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
            return folder;
        qCWarning(lcExport) << "the folder" << folder << "cannot be made";
    }
    return {};
}

// Pass the second argument only when the message has a %2; a message with only %1 is filled with
// the first.
void TWordForm::showFailure(const QString &key, const QString &first, const QString &second)
{
    // The cause, never a guess about a missing word processor: the
    // document is written by the program itself.
    const QString message = m_context.text(QStringLiteral("Messages"), key);
    const QString text = message.contains(QStringLiteral("%2")) ? message.arg(first, second) : message.arg(first);
    SkinMessageBox::show(this, SkinMessageBox::Error, text, SkinMessageBox::OK);
}

void TWordForm::CancelWordButtonClick()
{
    // Marks the font changes to be undone when the dialog closes.
    WordFontsToRestore = true;
    close();
}

// Also runs when the title bar's close button is used; the flag starts true, so that path restores
// the fonts too. The flag is cleared afterwards so a second close does not write them again.
void TWordForm::closeEvent(QCloseEvent *event)
{
    if (WordFontsToRestore) {
        // The font buttons' changes go unless the user sent.
        ErrorDisplay::guard("word: fonts back", [this] {
            Profile settings = m_context.settings();
            settings.writeFont(kFont, WordExportOptions::titleFontPrefix(), ToTitleFont);
            settings.writeFont(kFont, WordExportOptions::dateFontPrefix(), ToDateFont);
            settings.writeFont(kFont, WordExportOptions::captionFontPrefix(), ToCaptionFont);
            settings.flush();
        });
        WordFontsToRestore = false;
    }
    event->accept();
}
