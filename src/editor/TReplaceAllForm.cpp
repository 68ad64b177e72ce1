/*
 * Builds the Replace All dialog, which offers a scope (current record or all records) and an
 * origin (from the cursor or from the start), and takes its captions from the language file. On OK
 * it hides itself, reads the find text, replacement and options from the replace dialog, and runs
 * ReplaceAllRun. While the run lasts it drives a progress dialog through the run's callbacks. It
 * then shows the count report and closes as accepted, also after an error.
 */
#include "editor/TReplaceAllForm.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/AppError.h"
#include "editor/EditorLog.h"

#include "settings/AppearancePass.h"
#include "settings/WindowOpacity.h"

#include "editor/FindReplaceDialog.h"
#include "book/Table.h"
#include "platform/rtf/RichEdit.h"
#include "platform/skin/SkinMessageBox.h"
#include "platform/skin/StringTable.h"
#include "settings/Language.h"
#include "settings/Profile.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>

TReplaceAllForm::TReplaceAllForm(const AppFolders &folders, Table *table, RichEdit *editor, FindReplaceDialog *replaceDialog,
                                 const ReportTexts &texts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_table(table), m_editor(editor), m_replaceDialog(replaceDialog), m_texts(texts)
{
    setObjectName(QStringLiteral("ReplaceAllForm"));
    const auto radio = [](const char *name, QWidget *parent) {
        auto *r = new QRadioButton(parent);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    ScopeGroupBox = new QGroupBox(this);
    ScopeGroupBox->setObjectName(QStringLiteral("ScopeGroupBox"));
    SelectedRecordRadioBox = radio("SelectedRecordRadioBox", ScopeGroupBox);
    AllRecordsRadioBox = radio("AllRecordsRadioBox", ScopeGroupBox);
    auto *scopeLayout = new QVBoxLayout(ScopeGroupBox);
    scopeLayout->addWidget(SelectedRecordRadioBox);
    scopeLayout->addWidget(AllRecordsRadioBox);
    OriginGroupBox = new QGroupBox(this);
    OriginGroupBox->setObjectName(QStringLiteral("OriginGroupBox"));
    FromCursorRadioBox = radio("FromCursorRadioBox", OriginGroupBox);
    EntireScopeRadioBox = radio("EntireScopeRadioBox", OriginGroupBox);
    auto *originLayout = new QVBoxLayout(OriginGroupBox);
    originLayout->addWidget(FromCursorRadioBox);
    originLayout->addWidget(EntireScopeRadioBox);
    // The default choice is the current record from the cursor, which scope() turns into
    // FromCursor.
    SelectedRecordRadioBox->setChecked(true);
    FromCursorRadioBox->setChecked(true);

    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto *groups = new QHBoxLayout;
    groups->addWidget(ScopeGroupBox);
    groups->addWidget(OriginGroupBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    // Both scope radios are connected, so the origin group's enabled state follows every user
    // change of scope; clicked is not emitted by setChecked, and the starting state already
    // enables the group.
    connect(SelectedRecordRadioBox, &QRadioButton::clicked, this, &TReplaceAllForm::AllRecordsRadioBoxClick);
    connect(AllRecordsRadioBox, &QRadioButton::clicked, this, &TReplaceAllForm::AllRecordsRadioBoxClick);
    connect(OKButton, &QPushButton::clicked, this, &TReplaceAllForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Transparency and fading follow the window settings, as for every
    // skinned window.
    AppearancePass::applyOpacity(WindowOpacity::fromSettings(folders.settingsFile()), {this});

    // Without a replace dialog the form keeps the position the window system gives it.
    if (replaceDialog)
        move(replaceDialog->pos() + QPoint(25, 15));

    // Window and group captions come from the "Captions" section and the button texts from
    // "Options", keyed by the widget names.
    const LanguageFile language(folders);
    const auto caption = [&language](const char *key) {
        return language.text(QStringLiteral("Captions"), QString::fromLatin1(key));
    };
    setWindowTitle(caption("ReplaceAll"));
    ScopeGroupBox->setTitle(caption("ScopeGroupBox"));
    SelectedRecordRadioBox->setText(caption("SelectedRecordRadioBox"));
    AllRecordsRadioBox->setText(caption("AllRecordsRadioBox"));
    OriginGroupBox->setTitle(caption("OriginGroupBox"));
    FromCursorRadioBox->setText(caption("FromCursorRadioBox"));
    EntireScopeRadioBox->setText(caption("EntireScopeRadioBox"));
    OKButton->setText(language.text(QStringLiteral("Options"), QStringLiteral("OKButton")));
    CancelButton->setText(language.text(QStringLiteral("Options"), QStringLiteral("CancelButton")));
    // The size is fixed only after the translated texts are set, so the size hint allows for their
    // lengths.
    setFixedSize(sizeHint());
}

void TReplaceAllForm::AllRecordsRadioBoxClick()
{
    // The whole book always starts at its first record.
    OriginGroupBox->setEnabled(SelectedRecordRadioBox->isChecked());
}

// All records wins whatever the origin radios say; otherwise EntireScopeRadioBox picks
// EntireRecord and anything else gives FromCursor.
ReplaceAllRun::Scope TReplaceAllForm::scope() const
{
    if (AllRecordsRadioBox->isChecked())
        return ReplaceAllRun::Scope::AllRecords;
    return EntireScopeRadioBox->isChecked() ? ReplaceAllRun::Scope::EntireRecord : ReplaceAllRun::Scope::FromCursor;
}

void TReplaceAllForm::OKButtonClick()
{
    // The form is hidden at once, and the progress dialog and report use parentWidget() as their
    // parent, not this form.
    hide();
    const ReplaceAllRun::Scope chosen = scope();
    // With no replace dialog the find text is empty, so the run replaces nothing and the report
    // says the text was not found.
    const SearchOptions options = m_replaceDialog ? m_replaceDialog->options() : SearchOptions();
    const QString replacement = m_replaceDialog ? m_replaceDialog->replaceText() : QString();

    ReplaceAllRun run(m_table, m_editor);
    // Shown once the run has lasted half a second, and kept painted from
    // then on. Cancel stops the run between records or inside a record,
    // which then stays as it was; what was replaced before stays saved.
    const bool allRecords = chosen == ReplaceAllRun::Scope::AllRecords;
    // The maximum is the row count for the whole book, and never below 1, so an empty table still
    // gets a 0..1 range. A single record starts at 1, and onReplacing resets it to that record's
    // total.
    auto progress = std::make_unique<QProgressDialog>(windowTitle(), StringTable::text(QStringLiteral("MSG_BTN_CANCEL")),
                                                      0, allRecords ? qMax(1, m_table->rowCount()) : 1, parentWidget());
    progress->setObjectName(QStringLiteral("ReplaceProgressDialog"));
    progress->setWindowTitle(windowTitle());
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(500);
    // Without these settings, reaching the maximum partway through would hide or reset the dialog
    // while the run goes on.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setValue(0);
    QElapsedTimer running;
    running.start();
    // The dialog is shown from this timer because all-records onReplacing calls never call
    // setValue, and setValue is where minimumDuration is checked. Events are processed only once
    // the dialog is visible. A false return, after Cancel, stops the run.
    const auto keepPainted = [&progress, &running] {
        if (!progress->isVisible() && running.elapsed() >= 500)
            progress->show();
        if (progress->isVisible())
            QCoreApplication::processEvents();
        return !progress->wasCanceled();
    };
    if (allRecords) {
        run.onRecordReached = [&progress, keepPainted](int row, int rows) {
            progress->setMaximum(rows);
            progress->setValue(row);
            return keepPainted();
        };
        // Across the book the bar moves per record only; inside a record these calls just keep
        // painting and check for cancel.
        run.onReplacing = [keepPainted](int, int) { return keepPainted(); };
    } else {
        // Within one record the bar counts replacements, for example 30 of 120 done.
        run.onReplacing = [&progress, keepPainted](int done, int total) {
            progress->setMaximum(total);
            progress->setValue(done);
            return keepPainted();
        };
    }
    // If an AppError is thrown, m_result keeps its earlier value, because the assignment never
    // happens.
    try {
        m_result = run.run(chosen, options, replacement);
    } catch (const AppError &error) {
        // The replacements made so far stay; the error is shown here, at the
        // button's edge.
        progress.reset();
        // The progress dialog is removed and the form closed before the error is shown.
        done(QDialog::Accepted);
        qCWarning(lcEditor) << "replace all stopped:" << error.message();
        ErrorDisplay::show(error);
        return;
    }
    // The progress dialog is destroyed before the report, so the report does not appear under it.
    progress.reset();
    // Both scopes say how many were replaced (or that there was nothing);
    // a run cancelled before anything stayed replaced says nothing.
    if (!(m_result.cancelled && m_result.count == 0))
        SkinMessageBox::show(parentWidget(), SkinMessageBox::Information,
                             ReplaceAllRun::report(m_texts.message, m_texts.count, m_texts.notFound, options.text,
                                                   m_result.count),
                             SkinMessageBox::Yes);
    // The form closes as accepted even when nothing was found or the run was cancelled.
    done(QDialog::Accepted);
}
