#pragma once

#include "editor/FontDialog.h"
#include "settings/FontStyle.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

class AppContext;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class TMainForm;

// The options: the three fonts, the language, the calculator's results,
// transparency and fading, the splash, saving the window's place and the
// new-record effect. Transparency and fading show at once on the open
// windows; everything is stored on OK, except the language (stored when
// chosen, put back by Cancel) and the window's place (stored when its box
// is ticked).
class TTuneForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 412;
    static constexpr int ClientHeight = 364;
    enum Page { FontPage, LanguagePage, CalculatorPage, EffectsPage };
    enum Sample { TitleSample, ItemsSample, EditorSample };

    TTuneForm(TMainForm &mainWindow, AppContext &context);

    void showPage(Page page);
    void FontButtonClick(Sample sample);
    void LanguageComboBoxChange();
    void SendResultRadioBoxClick();
    void AlphaBlendCheckRadioBoxClick();
    void AlphaBlendAnimationCheckRadioBoxClick();
    void AlphaBlendValueSliderChange();
    void SavePositionsCheckRadioBoxClick();
    void OKButtonClick();
    void CancelButtonClick();

    FontSpec sampleFont(Sample sample) const { return m_fonts[sample]; }

    // How a font is chosen: the font dialog with these options and size
    // range, unless a test answers instead.
    std::function<std::optional<FontSpec>(const FontSpec &current, FontDialog::Options options)> askFont;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void localise();
    // The settings into the controls; the preview follows them.
    void loadSettings();
    void loadFonts();
    void showFont(Sample sample);
    void preview();
    QString optionsText(const char *key, const QString &fallback = QString()) const;

    TMainForm &m_main;
    AppContext &m_context;
    QString m_languageAtShow;
    bool m_okPressed = false;
    std::array<FontSpec, 3> m_fonts;
    QTimer EditorFontBaloonTimer;

    QPushButton *FontButton = nullptr;
    QPushButton *LanguageButton = nullptr;
    QPushButton *CalculatorButton = nullptr;
    QPushButton *EffectsButton = nullptr;
    QStackedWidget *TuneEffectsGroupBox = nullptr;
    std::array<QGroupBox *, 3> m_fontGroups{};
    std::array<QLabel *, 3> m_samples{};
    std::array<QPushButton *, 3> m_fontButtons{};
    QCheckBox *EditorCheckRadioBox = nullptr;
    QGroupBox *LanguageGroupBox = nullptr;
    QComboBox *LanguageComboBox = nullptr;
    QGroupBox *CalculatorGroupBox = nullptr;
    QCheckBox *SendResultRadioBox = nullptr;
    QGroupBox *ResultGroupBox = nullptr;
    QRadioButton *NotOnlyEqualRadioBox = nullptr;
    QRadioButton *OnlyEqualRadioBox = nullptr;
    QGroupBox *EffectsGroupBox = nullptr;
    QGroupBox *AlphaBlendGroupBox = nullptr;
    QCheckBox *AlphaBlendAnimationCheckRadioBox = nullptr;
    QCheckBox *AlphaBlendCheckRadioBox = nullptr;
    QSlider *AlphaBlendValueSlider = nullptr;
    QCheckBox *SplashCheckRadioBox = nullptr;
    QCheckBox *SavePositionsCheckRadioBox = nullptr;
    QCheckBox *EditorEffectsCheckRadioBox = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
};
