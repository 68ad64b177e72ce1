#pragma once

#include "export/WordExportOptions.h"
#include "export/WordExporter.h"

#include <QDialog>
#include <functional>
#include <optional>

class AppContext;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolButton;

// The export dialog: which records, a title page, date and caption lines
// with their fonts and alignments, page breaks. Send writes the document
// and opens it; the font buttons' changes are undone unless the user sends.
class TWordForm : public QDialog
{
    Q_OBJECT
public:
    TWordForm(AppContext &context, WordExporter::StampText stampText, QWidget *parent);

    void SendToWordButtonClick();
    void CancelWordButtonClick();
    void InsertDateCheckRadioBoxClick();
    void InsertCaptionCheckRadioBoxClick();
    // The font buttons: 0 title, 1 date, 2 caption.
    void FontButtonClick(int which);

    // The options as the controls show them.
    WordExportOptions options() const;
    // Where the last export was saved.
    QString lastDocument() const { return m_lastDocument; }

    // How a finished document is opened: with the program the desktop has
    // for it. False when there is none or it could not be started.
    std::function<bool(const QString &path)> openDocument;
    // The folder documents are saved in, made when it is missing: the user's
    // documents folder; the home folder when that cannot be made.
    QString documentsFolder;
    QString fallbackFolder;
    // Which font the font dialog settles on (tests answer it; the window
    // asks the user).
    std::function<std::optional<FontSpec>(const FontSpec &current)> askFont;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void showFontCaptions();
    void runExport(const WordExportOptions &options);
    // The folder the document goes to, made if needed; empty when neither
    // folder can be had.
    QString exportFolder() const;
    void showFailure(const QString &key, const QString &first, const QString &second = QString());

    AppContext &m_context;
    WordExporter::StampText m_stampText;
    bool WordFontsToRestore = true;
    // The fonts as they were when the dialog opened.
    FontSpec ToTitleFont;
    FontSpec ToDateFont;
    FontSpec ToCaptionFont;
    QString m_lastDocument;

    QGroupBox *SendRecGroupBox = nullptr;
    QRadioButton *OneRecCheckRadioBox = nullptr;
    QRadioButton *AllRecCheckRadioBox = nullptr;
    QGroupBox *PrintTitleInsertBreakGroupBox = nullptr;
    QCheckBox *PrintTitleCheckRadioBox = nullptr;
    QCheckBox *InsertBreakCheckRadioBox = nullptr;
    QGroupBox *InsertDateInsertCaptionGroupBox = nullptr;
    QGroupBox *InsertDateGroupBox = nullptr;
    QCheckBox *InsertDateCheckRadioBox = nullptr;
    QRadioButton *InsertDateLeftCheckRadioBox = nullptr;
    QRadioButton *InsertDateCenterCheckRadioBox = nullptr;
    QRadioButton *InsertDateRightCheckRadioBox = nullptr;
    QGroupBox *InsertCaptionGroupBox = nullptr;
    QCheckBox *InsertCaptionCheckRadioBox = nullptr;
    QRadioButton *InsertCaptionLeftCheckRadioBox = nullptr;
    QRadioButton *InsertCaptionCenterCheckRadioBox = nullptr;
    QRadioButton *InsertCaptionRightCheckRadioBox = nullptr;
    QToolButton *TitleFontSpeedButton = nullptr;
    QToolButton *DateFontSpeedButton = nullptr;
    QToolButton *CaptionFontSpeedButton = nullptr;
    QPushButton *SendToWordButton = nullptr;
    QPushButton *CancelWordButton = nullptr;
};
