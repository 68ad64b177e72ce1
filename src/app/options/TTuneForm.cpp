/*
 * Shows the options dialog: four pages (fonts, language, calculator, effects) in a stacked widget
 * that the side buttons switch with a transition. The constructor builds the controls, fills them
 * from the profile, fills the language list and puts the book's table into editing. Some changes
 * act at once: opacity settings preview on the open windows, and a language choice switches the
 * main window's language right away. OK writes every setting and flushes the profile. Any other
 * close writes back the language stored when the dialog opened and reloads the controls, which
 * also restores the previewed opacity.
 */
#include "app/options/TTuneForm.h"

#include "app/book/BookController.h"
#include "app/window/TMainForm.h"
#include "book/Table.h"
#include "bookshelf/LibraryWindows.h"
#include "bookshelf/TCollectionForm.h"
#include "bookshelf/TCreateNewBooksOrCollectionForm.h"
#include "context/AppContext.h"
#include "platform/AppError.h"
#include "platform/NativePath.h"
#include "platform/effects/Transition.h"
#include "platform/skin/ErrorDisplay.h"
#include "platform/widgets/BalloonService.h"
#include "settings/AppearancePass.h"
#include "settings/ColorCode.h"
#include "settings/EditorColorAdaptation.h"
#include "settings/SkinCategory.h"
#include "settings/WindowOpacity.h"
#include "tools/CalculatorLink.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Section of the profile that holds the three fonts and the editor colour-adaptation flag.
const QString kFont = QStringLiteral("Font");
// Profile keys of the three fonts, also used as fallback group titles; indexed by Sample, so the
// order must follow that enum's order.
const char *const kSampleKeys[3] = {"Title", "Items", "Editor"};
// Keys in the Options texts for the three font group titles, in the same Sample order.
const char *const kGroupKeys[3] = {"FontTitle", "FontItems", "FontEditor"};

} // namespace

// A fixed-size dialog over the main window, with only a title and a close button.
TTuneForm::TTuneForm(TMainForm &mainWindow, AppContext &context)
    : QDialog(&mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_main(mainWindow), m_context(context)
{
    setObjectName(QStringLiteral("TuneForm"));
    // FontButtonClick asks for fonts only through this function, which opens the font dialog with
    // the application folders.
    askFont = [this](const FontSpec &current, FontDialog::Options options) {
        return FontDialog::chooseFont(this, m_context.folders(), current, options);
    };
    // Closes the editor-font balloon some time after FontButtonClick opens it; being single-shot,
    // each new start only pushes the close back.
    EditorFontBaloonTimer.setSingleShot(true);
    connect(&EditorFontBaloonTimer, &QTimer::timeout, this, [this] {
        if (BalloonService *balloons = m_context.balloons())
            balloons->close(BalloonService::GeneralSlot);
    });
    // The controls must exist before loadSettings fills them; loadSettings already previews the
    // stored opacity on the open windows.
    createControls();
    loadSettings();
    // The stored language is a file name, so it usually carries the ".lng" suffix that the list
    // entries lack.
    const QString current = m_context.settings().readString(QStringLiteral("Languages"), QStringLiteral("Language"), QString());
    const QStringList languages = LanguageFile::languagesIn(nativePath(m_context.folders().languagesFolder()));
    {
        // Without the blocker, filling the list would emit currentIndexChanged and switch the main
        // window's language during construction.
        const QSignalBlocker quiet(LanguageComboBox);
        LanguageComboBox->addItems(languages);
        // An unknown language file shows as the first known one.
        const int index = languages.indexOf(current.chopped(current.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive) ? 4 : 0));
        // For example "Deutsch.lng" is chopped to "Deutsch" and found; a value without the suffix
        // is looked up as it stands; no match gives -1 and so index 0.
        LanguageComboBox->setCurrentIndex(index >= 0 ? index : 0);
    }
    // showFont runs here on the default fonts; loadFonts below sets the stored ones and titles the
    // groups again.
    localise();
    showPage(FontPage);
    loadFonts();
    // The record table goes into editing, as after every settings change.
    try {
        // A failure is only shown, so the dialog still opens and the record fonts are still
        // applied.
        m_main.book().table()->edit();
    } catch (const AppError &error) {
        ErrorDisplay::show(error);
    }
    m_main.applyRecordFonts();
    // Kept with its suffix, ready to be written back unchanged when the dialog closes without OK.
    m_languageAtShow = current;
    // Centres the fixed-size dialog on the primary screen's free area: a 500 x 400 dialog on an
    // area centred at (959, 519) moves to (709, 319).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TTuneForm::createControls()
{
    // Sets the object name and returns the widget; localise later uses the names of the check
    // boxes as text keys.
    const auto named = [](QWidget *w, const char *name) { w->setObjectName(QString::fromLatin1(name)); return w; };
    FontButton = new QPushButton(this);
    LanguageButton = new QPushButton(this);
    CalculatorButton = new QPushButton(this);
    EffectsButton = new QPushButton(this);
    named(FontButton, "FontButton");
    named(LanguageButton, "LanguageButton");
    named(CalculatorButton, "CalculatorButton");
    named(EffectsButton, "EffectsButton");
    // Pages are added in the order font, language, calculator, effects; the stack indices must
    // match the Page values that showPage and localise use.
    TuneEffectsGroupBox = new QStackedWidget(this);
    named(TuneEffectsGroupBox, "TuneEffectsGroupBox");

    // Fonts.
    auto *fontPage = new QGroupBox(this);
    named(fontPage, "FontGroupBox");
    auto *fontLayout = new QVBoxLayout(fontPage);
    const char *groupNames[3] = {"TitleGroupBox", "ItemsGroupBox", "EditorGroupBox"};
    const char *sampleNames[3] = {"Title", "Items", "Editor"};
    const char *buttonNames[3] = {"TitleButton", "ItemsButton", "EditorButton"};
    // Each of the three font groups holds a sample label and a button in a grid row.
    for (int i = 0; i < 3; ++i) {
        m_fontGroups[i] = new QGroupBox(fontPage);
        named(m_fontGroups[i], groupNames[i]);
        m_samples[i] = new QLabel(m_fontGroups[i]);
        named(m_samples[i], sampleNames[i]);
        m_samples[i]->setMinimumHeight(28);
        m_fontButtons[i] = new QPushButton(m_fontGroups[i]);
        named(m_fontButtons[i], buttonNames[i]);
        auto *row = new QGridLayout(m_fontGroups[i]);
        row->addWidget(m_samples[i], 0, 0);
        row->addWidget(m_fontButtons[i], 0, 1, Qt::AlignRight);
        fontLayout->addWidget(m_fontGroups[i]);
        // The index is captured by value so each button opens its own font; the guard reports a
        // thrown error instead of letting it leave the slot.
        connect(m_fontButtons[i], &QPushButton::clicked, this, [this, i] {
            ErrorDisplay::guard("options: font", [this, i] { FontButtonClick(Sample(i)); });
        });
    }
    // Goes in the editor group's grid as row 1 across both columns; the cast holds because that
    // group's layout is the QGridLayout made above.
    EditorCheckRadioBox = new QCheckBox(m_fontGroups[EditorSample]);
    named(EditorCheckRadioBox, "EditorCheckRadioBox");
    static_cast<QGridLayout *>(m_fontGroups[EditorSample]->layout())->addWidget(EditorCheckRadioBox, 1, 0, 1, 2);
    TuneEffectsGroupBox->addWidget(fontPage);

    // Language.
    LanguageGroupBox = new QGroupBox(this);
    named(LanguageGroupBox, "LanguageGroupBox");
    LanguageComboBox = new QComboBox(LanguageGroupBox);
    named(LanguageComboBox, "LanguageComboBox");
    auto *languageLayout = new QVBoxLayout(LanguageGroupBox);
    languageLayout->addWidget(LanguageComboBox);
    languageLayout->addStretch(1);
    TuneEffectsGroupBox->addWidget(LanguageGroupBox);

    // Calculator.
    CalculatorGroupBox = new QGroupBox(this);
    named(CalculatorGroupBox, "CalculatorGroupBox");
    SendResultRadioBox = new QCheckBox(CalculatorGroupBox);
    named(SendResultRadioBox, "SendResultRadioBox");
    ResultGroupBox = new QGroupBox(CalculatorGroupBox);
    named(ResultGroupBox, "ResultGroupBox");
    NotOnlyEqualRadioBox = new QRadioButton(ResultGroupBox);
    named(NotOnlyEqualRadioBox, "NotOnlyEqualRadioBox");
    OnlyEqualRadioBox = new QRadioButton(ResultGroupBox);
    named(OnlyEqualRadioBox, "OnlyEqualRadioBox");
    auto *results = new QVBoxLayout(ResultGroupBox);
    results->addWidget(NotOnlyEqualRadioBox);
    results->addWidget(OnlyEqualRadioBox);
    auto *calculatorLayout = new QVBoxLayout(CalculatorGroupBox);
    calculatorLayout->addWidget(SendResultRadioBox);
    calculatorLayout->addWidget(ResultGroupBox);
    calculatorLayout->addStretch(1);
    TuneEffectsGroupBox->addWidget(CalculatorGroupBox);

    // Effects.
    EffectsGroupBox = new QGroupBox(this);
    named(EffectsGroupBox, "EffectsGroupBox");
    AlphaBlendGroupBox = new QGroupBox(EffectsGroupBox);
    named(AlphaBlendGroupBox, "AlphaBlendGroupBox");
    AlphaBlendAnimationCheckRadioBox = new QCheckBox(AlphaBlendGroupBox);
    named(AlphaBlendAnimationCheckRadioBox, "AlphaBlendAnimationCheckRadioBox");
    AlphaBlendCheckRadioBox = new QCheckBox(AlphaBlendGroupBox);
    named(AlphaBlendCheckRadioBox, "AlphaBlendCheckRadioBox");
    AlphaBlendValueSlider = new QSlider(Qt::Horizontal, AlphaBlendGroupBox);
    named(AlphaBlendValueSlider, "AlphaBlendValueSlider");
    // The lowest opacity the slider offers is WindowOpacity::kLowestAlpha; 255 is fully opaque.
    AlphaBlendValueSlider->setRange(WindowOpacity::kLowestAlpha, 255);
    auto *alpha = new QVBoxLayout(AlphaBlendGroupBox);
    alpha->addWidget(AlphaBlendAnimationCheckRadioBox);
    alpha->addWidget(AlphaBlendCheckRadioBox);
    alpha->addWidget(AlphaBlendValueSlider);
    SplashCheckRadioBox = new QCheckBox(EffectsGroupBox);
    named(SplashCheckRadioBox, "SplashCheckRadioBox");
    SavePositionsCheckRadioBox = new QCheckBox(EffectsGroupBox);
    named(SavePositionsCheckRadioBox, "SavePositionsCheckRadioBox");
    EditorEffectsCheckRadioBox = new QCheckBox(EffectsGroupBox);
    named(EditorEffectsCheckRadioBox, "EditorEffectsCheckRadioBox");
    auto *effects = new QVBoxLayout(EffectsGroupBox);
    effects->addWidget(AlphaBlendGroupBox);
    effects->addWidget(SplashCheckRadioBox);
    effects->addWidget(SavePositionsCheckRadioBox);
    effects->addWidget(EditorEffectsCheckRadioBox);
    effects->addStretch(1);
    TuneEffectsGroupBox->addWidget(EffectsGroupBox);

    OKButton = new QPushButton(this);
    named(OKButton, "OKButton");
    // Being the default button, OK takes the Enter key.
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    named(CancelButton, "CancelButton");

    auto *pages = new QVBoxLayout;
    for (QPushButton *b : {FontButton, LanguageButton, CalculatorButton, EffectsButton})
        pages->addWidget(b);
    pages->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(pages);
    top->addWidget(TuneEffectsGroupBox, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(OKButton);
    bottom->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    // At least ClientWidth x ClientHeight, but grown to the size hint when the contents need more.
    setFixedSize(QSize(ClientWidth, ClientHeight).expandedTo(sizeHint()));

    connect(FontButton, &QPushButton::clicked, this, [this] { showPage(FontPage); });
    connect(LanguageButton, &QPushButton::clicked, this, [this] { showPage(LanguagePage); });
    connect(CalculatorButton, &QPushButton::clicked, this, [this] { showPage(CalculatorPage); });
    connect(EffectsButton, &QPushButton::clicked, this, [this] { showPage(EffectsPage); });
    // The guard reports errors from switching the language; the handler runs on every index
    // change, including those made by code.
    connect(LanguageComboBox, &QComboBox::currentIndexChanged, this,
            [this] { ErrorDisplay::guard("options: language", [this] { LanguageComboBoxChange(); }); });
    // toggled fires for programmatic setChecked too, so loadSettings also runs these handlers when
    // it changes a state.
    connect(SendResultRadioBox, &QCheckBox::toggled, this, [this] { SendResultRadioBoxClick(); });
    connect(AlphaBlendCheckRadioBox, &QCheckBox::toggled, this, [this] { AlphaBlendCheckRadioBoxClick(); });
    connect(AlphaBlendAnimationCheckRadioBox, &QCheckBox::toggled, this,
            [this] { AlphaBlendAnimationCheckRadioBoxClick(); });
    connect(AlphaBlendValueSlider, &QSlider::valueChanged, this, [this] { AlphaBlendValueSliderChange(); });
    connect(SavePositionsCheckRadioBox, &QCheckBox::toggled, this,
            [this] { ErrorDisplay::guard("options: positions", [this] { SavePositionsCheckRadioBoxClick(); }); });
    connect(OKButton, &QPushButton::clicked, this, [this] { ErrorDisplay::guard("options: ok", [this] { OKButtonClick(); }); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
}

// Looks the key up in the Options section of the loaded texts; an empty text gives the fallback
// instead.
QString TTuneForm::optionsText(const char *key, const QString &fallback) const
{
    const QString text = m_context.text(QStringLiteral("Options"), QString::fromLatin1(key));
    return text.isEmpty() ? fallback : text;
}

// Can run again after a language switch; it sets every caption, then retitles the font groups
// through showFont.
void TTuneForm::localise()
{
    setWindowTitle(m_context.text(QStringLiteral("Captions"), QStringLiteral("Options")));
    FontButton->setText(optionsText("Font"));
    LanguageButton->setText(optionsText("Language"));
    CalculatorButton->setText(optionsText("Calculator"));
    EffectsButton->setText(optionsText("Effects"));
    static_cast<QGroupBox *>(TuneEffectsGroupBox->widget(FontPage))->setTitle(optionsText("Font"));
    LanguageGroupBox->setTitle(optionsText("Language"));
    CalculatorGroupBox->setTitle(optionsText("Calculator"));
    EffectsGroupBox->setTitle(optionsText("Effects"));
    for (int i = 0; i < 3; ++i) {
        m_samples[i]->setText(optionsText("Sample"));
        m_fontButtons[i]->setText(optionsText("Font"));
    }
    // These captions use the object name as the key, so renaming one of these widgets changes the
    // text it looks up.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             EditorCheckRadioBox, SendResultRadioBox, AlphaBlendAnimationCheckRadioBox, AlphaBlendCheckRadioBox,
             SplashCheckRadioBox, SavePositionsCheckRadioBox, EditorEffectsCheckRadioBox})
        b->setText(optionsText(b->objectName().toLatin1().constData()));
    AlphaBlendGroupBox->setTitle(optionsText("AlphaBlendGroupBox"));
    OnlyEqualRadioBox->setText(optionsText("OnlyEqual"));
    NotOnlyEqualRadioBox->setText(optionsText("NotOnlyEqual"));
    OnlyEqualRadioBox->setToolTip(optionsText("OnlyEqualHint"));
    NotOnlyEqualRadioBox->setToolTip(optionsText("NotOnlyEqualHint"));
    AlphaBlendValueSlider->setToolTip(optionsText("AlphaBlendValueSliderHint"));
    EditorCheckRadioBox->setToolTip(optionsText("EditorCheckRadioBoxHint"));
    SplashCheckRadioBox->setToolTip(optionsText("SplashCheckRadioBoxHint"));
    SavePositionsCheckRadioBox->setToolTip(optionsText("SavePositionsCheckRadioBoxHint"));
    EditorEffectsCheckRadioBox->setToolTip(optionsText("EditorEffectsCheckRadioBoxHint"));
    OKButton->setText(optionsText("OKButton"));
    CancelButton->setText(optionsText("CancelButton"));
    for (int i = 0; i < 3; ++i)
        showFont(Sample(i));
}

// Used when the dialog opens, again after OK and after a close without OK, so that the controls
// and the opacity preview match the profile.
void TTuneForm::loadSettings()
{
    const Profile settings = m_context.settings();
    const QString alphaBlend = QStringLiteral("AlphaBlend");
    // A stored value beyond the slider shows at its end and is stored so.
    AlphaBlendValueSlider->setValue(settings.readInteger(alphaBlend, QStringLiteral("Value"), 200));
    AlphaBlendCheckRadioBox->setChecked(settings.readBool(alphaBlend, QStringLiteral("AllowAlphaBlend"), true));
    AlphaBlendAnimationCheckRadioBox->setChecked(
        settings.readBool(alphaBlend, QStringLiteral("AllowAlphaBlendAnimation"), true));
    SendResultRadioBox->setChecked(settings.readBool(QStringLiteral("Calculator"), QStringLiteral("SendResult"), true));
    // The same default as the calculator itself uses.
    const bool equalOnly = settings.readBool(QStringLiteral("Calculator"), QStringLiteral("EqualOnly"), false);
    OnlyEqualRadioBox->setChecked(equalOnly);
    NotOnlyEqualRadioBox->setChecked(!equalOnly);
    // Called directly because toggled fires only when the state changes; a box already holding the
    // stored state emits nothing.
    SendResultRadioBoxClick();
    EditorCheckRadioBox->setChecked(settings.readBool(kFont, QStringLiteral("EditorCheckRadioBox"), true));
    SplashCheckRadioBox->setChecked(settings.readBool(QStringLiteral("Splash"), QStringLiteral("Show"), true));
    SavePositionsCheckRadioBox->setChecked(settings.readBool(QStringLiteral("Positions"), QStringLiteral("SavePositions"), false));
    EditorEffectsCheckRadioBox->setChecked(settings.readBool(QStringLiteral("Interface"), QStringLiteral("EditorEffects"), true));
    // Set directly for the same reason: the toggle handler does not run when the stored state
    // equals the current one.
    AlphaBlendValueSlider->setVisible(AlphaBlendCheckRadioBox->isChecked());
    // Runs once more for the same reason, so the windows always end with the stored opacity.
    preview();
}

// Reads the three fonts from the profile into m_fonts and shows each one.
void TTuneForm::loadFonts()
{
    const Profile settings = m_context.settings();
    for (int i = 0; i < 3; ++i) {
        FontSpec defaults;
        // Only the editor font has a colour by default.
        defaults.hasColor = i == EditorSample;
        FontSpec font = settings.readFont(kFont, QString::fromLatin1(kSampleKeys[i]), defaults);
        // A size no font has shows as the smallest offered.
        if (font.size < 1)
            font.size = 8;
        m_fonts[i] = font;
        showFont(Sample(i));
    }
}

// Shows a font on its sample label and in its group title, as in "Editor (Arial, 10)" when no
// localised group name exists.
void TTuneForm::showFont(Sample sample)
{
    const FontSpec &font = m_fonts[sample];
    m_samples[sample]->setFont(font.toQFont());
    QPalette palette = m_samples[sample]->palette();
    // Only the editor sample takes a colour; when the code gives no colour, the palette stays as
    // it was.
    if (sample == EditorSample) {
        if (const std::optional<QColor> color = ColorCode::toColor(font.color))
            palette.setColor(QPalette::WindowText, *color);
    }
    m_samples[sample]->setPalette(palette);
    m_fontGroups[sample]->setTitle(optionsText(kGroupKeys[sample], QString::fromLatin1(kSampleKeys[sample]))
                                   + QStringLiteral(" (") + font.name + QStringLiteral(", ")
                                   + QString::number(font.size) + u')');
}

// Any open balloon closes first; the page changes inside a 1000 ms interlaced transition.
void TTuneForm::showPage(Page page)
{
    if (BalloonService *balloons = m_context.balloons())
        balloons->close(BalloonService::GeneralSlot);
    Transition::play(TuneEffectsGroupBox, Transition::Kind::Interlaced, 1000,
                     [this, page] { TuneEffectsGroupBox->setCurrentIndex(page); });
}

// Lets the user choose a font for one sample; a cancelled choice leaves it as it was.
void TTuneForm::FontButtonClick(Sample sample)
{
    if (BalloonService *balloons = m_context.balloons())
        balloons->close(BalloonService::GeneralSlot);
    // The editor font gets the effects controls and existing fonts only; the other two get a
    // limited size range.
    const FontDialog::Options options = sample == EditorSample
                                            ? FontDialog::Options(FontDialog::ShowEffects | FontDialog::ExistingFontsOnly)
                                            : FontDialog::Options(FontDialog::LimitSize);
    std::optional<FontSpec> chosen = askFont(m_fonts[sample], options);
    if (!chosen)
        return;
    m_fonts[sample] = *chosen;
    // With colour adaptation on, the chosen colour is replaced by its version for the current
    // skin's category, and a balloon says so.
    if (sample == EditorSample && EditorCheckRadioBox->isChecked()) {
        // The colour as the editor will show it on the current skin.
        const bool dark = SkinCategories::currentCategory(m_context.folders().settingsFile()) == SkinCategory::Dark;
        // When adaptation gives no colour, the chosen one stays.
        if (const std::optional<qint32> adapted = EditorColorAdaptation::adapted(m_fonts[sample].color, dark, true))
            m_fonts[sample].color = *adapted;
        if (BalloonService *balloons = m_context.balloons()) {
            const QRect frame = frameGeometry();
            const QString messages = QStringLiteral("Messages");
            // Placed from the dialog's frame, 25 pixels left of its right edge and 125 above its
            // bottom.
            balloons->open(BalloonService::GeneralSlot, m_context.text(messages, QStringLiteral("EditorFontBaloonCaption")),
                           255, true, false, 250, frame.right() - 25, frame.bottom() - 125,
                           m_context.text(messages, QStringLiteral("EditorFontBaloonText")));
            // Fifteen seconds later the timer closes the balloon; closeEvent and the next showPage
            // or font choice close it sooner.
            EditorFontBaloonTimer.start(15000);
        }
    }
    showFont(sample);
}

// The main window switches at once, though the profile keeps the old language until OK writes it;
// this dialog's captions follow.
void TTuneForm::LanguageComboBoxChange()
{
    m_main.switchLanguage(LanguageComboBox->currentText());
    localise();
}

// The two result choices only matter when results are sent, so they are disabled otherwise.
void TTuneForm::SendResultRadioBoxClick()
{
    const bool on = SendResultRadioBox->isChecked();
    NotOnlyEqualRadioBox->setEnabled(on);
    OnlyEqualRadioBox->setEnabled(on);
}

void TTuneForm::AlphaBlendCheckRadioBoxClick()
{
    AlphaBlendValueSlider->setVisible(AlphaBlendCheckRadioBox->isChecked());
    preview();
}

void TTuneForm::AlphaBlendAnimationCheckRadioBoxClick()
{
    preview();
}

void TTuneForm::AlphaBlendValueSliderChange()
{
    preview();
}

// Applies the current opacity controls to this dialog, the main window and the two library windows
// without storing anything.
void TTuneForm::preview()
{
    WindowOpacity opacity;
    opacity.alpha = AlphaBlendValueSlider->value();
    opacity.translucent = AlphaBlendCheckRadioBox->isChecked();
    opacity.fading = AlphaBlendAnimationCheckRadioBox->isChecked();
    // Windows that are not open are left out.
    QList<QWidget *> windows{this, &m_main};
    windows << m_main.libraryWindows().browser() << m_main.libraryWindows().createDialog();
    AppearancePass::applyOpacity(opacity, windows);
}

// Ticking the box stores the main window's current size and place at once, whatever happens to OK;
// unticking writes nothing.
void TTuneForm::SavePositionsCheckRadioBoxClick()
{
    if (!SavePositionsCheckRadioBox->isChecked())
        return;
    Profile settings = m_context.settings();
    const QString positions = QStringLiteral("Positions");
    settings.writeInteger(positions, QStringLiteral("Height"), m_main.height());
    settings.writeInteger(positions, QStringLiteral("Width"), m_main.width());
    settings.writeInteger(positions, QStringLiteral("Left"), m_main.x());
    settings.writeInteger(positions, QStringLiteral("Top"), m_main.y());
    settings.flush();
}

// Writes every control to the profile; the language gets its ".lng" suffix back, which the
// constructor strips for lookup.
void TTuneForm::OKButtonClick()
{
    Profile settings = m_context.settings();
    const QString alphaBlend = QStringLiteral("AlphaBlend");
    settings.writeInteger(alphaBlend, QStringLiteral("Value"), AlphaBlendValueSlider->value());
    settings.writeBool(alphaBlend, QStringLiteral("AllowAlphaBlend"), AlphaBlendCheckRadioBox->isChecked());
    settings.writeBool(alphaBlend, QStringLiteral("AllowAlphaBlendAnimation"), AlphaBlendAnimationCheckRadioBox->isChecked());
    settings.writeString(QStringLiteral("Languages"), QStringLiteral("Language"), LanguageComboBox->currentText() + QStringLiteral(".lng"));
    settings.writeBool(QStringLiteral("Calculator"), QStringLiteral("SendResult"), SendResultRadioBox->isChecked());
    settings.writeBool(QStringLiteral("Calculator"), QStringLiteral("EqualOnly"), OnlyEqualRadioBox->isChecked());
    settings.writeBool(kFont, QStringLiteral("EditorCheckRadioBox"), EditorCheckRadioBox->isChecked());
    settings.writeBool(QStringLiteral("Splash"), QStringLiteral("Show"), SplashCheckRadioBox->isChecked());
    settings.writeBool(QStringLiteral("Positions"), QStringLiteral("SavePositions"), SavePositionsCheckRadioBox->isChecked());
    settings.writeBool(QStringLiteral("Interface"), QStringLiteral("EditorEffects"), EditorEffectsCheckRadioBox->isChecked());
    for (int i = 0; i < 3; ++i)
        settings.writeFont(kFont, QString::fromLatin1(kSampleKeys[i]), m_fonts[i]);
    // A refused write raises here: the dialog stays open, the file whole.
    settings.flush();
    // Set only after a flush that did not throw, so a failed save still lets closeEvent undo the
    // language.
    m_okPressed = true;
    // Reloads the controls from what was just stored before the main window refreshes.
    loadSettings();
    m_main.refreshAfterOptions();
    // closeEvent sees m_okPressed and keeps the new settings.
    close();
}

// The title-bar close button takes the same way, through closeEvent.
void TTuneForm::CancelButtonClick()
{
    close();
}

// Every close ends here, whether from OK, Cancel or the title bar.
void TTuneForm::closeEvent(QCloseEvent *event)
{
    // Undoes a language switched but not confirmed, makes the main window's texts follow, and
    // reloads the controls, which also puts back the stored opacity.
    if (!m_okPressed) {
        ErrorDisplay::guard("options: cancel", [this] {
            Profile settings = m_context.settings();
            settings.writeString(QStringLiteral("Languages"), QStringLiteral("Language"), m_languageAtShow);
            settings.flush();
            m_main.LocaliseMainForm();
            loadSettings();
        });
    }
    // The balloon timer stops and any balloon still open closes with the dialog.
    EditorFontBaloonTimer.stop();
    if (BalloonService *balloons = m_context.balloons())
        balloons->close(BalloonService::GeneralSlot);
    event->accept();
}
