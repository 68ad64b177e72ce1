/*
 * Edits CharAttributes through a family name and list, a style box, a size box, an optional
 * effects group with colour, and a script box holding Windows charset numbers. setAttributes loads
 * values with m_loading on, so none counts as the user's; afterwards each control's change adds
 * its fields to m_changed and redraws the sample. attributes() reads the controls back, taking
 * bold and italic from the font the chosen style gives. chooseFont converts a FontSpec, runs the
 * dialog modally and maps the result back; the options decide whether effects show, whether size
 * is limited and whether a chosen family must be installed.
 */
#include "editor/FontDialog.h"

#include "settings/ColorCode.h"

#include "platform/skin/StringTable.h"
#include "settings/Language.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>

#include <climits>

namespace {

// Pairs a Windows charset number with the writing system whose name labels it in the script box.
struct Charset
{
    int code;  // Windows \fcharset
    QFontDatabase::WritingSystem system;
};

// The scripts offered, named by the system's own names for them.
constexpr Charset kCharsets[] = {
    {0, QFontDatabase::Latin},       {204, QFontDatabase::Cyrillic}, {161, QFontDatabase::Greek},
    {162, QFontDatabase::Latin},     {238, QFontDatabase::Latin},    {186, QFontDatabase::Latin},
    {177, QFontDatabase::Hebrew},    {178, QFontDatabase::Arabic},   {222, QFontDatabase::Thai},
    {163, QFontDatabase::Vietnamese}, {128, QFontDatabase::Japanese}, {129, QFontDatabase::Korean},
    {134, QFontDatabase::SimplifiedChinese}, {136, QFontDatabase::TraditionalChinese},
    {2, QFontDatabase::Symbol},      {1, QFontDatabase::Any},
};

// Latin sets other than 0 get their number after the name, e.g. code 238 shows as the Latin name
// followed by " (238)", so the four Latin entries differ.
QString charsetName(const Charset &c)
{
    const QString system = QFontDatabase::writingSystemName(c.system);
    // Several Windows sets share Latin; their numbers tell them apart.
    return c.system == QFontDatabase::Latin && c.code != 0 ? system + QStringLiteral(" (%1)").arg(c.code) : system;
}

// Sixteen fixed colours, built once; each becomes a colour item whose data is the QColor, so
// setAttributes can find it with findData.
const QList<QColor> &colours()
{
    static const QList<QColor> list = {
        Qt::black, QColor(128, 0, 0), QColor(0, 128, 0), QColor(128, 128, 0), QColor(0, 0, 128),
        QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 128, 128), QColor(192, 192, 192),
        Qt::red, Qt::green, Qt::yellow, Qt::blue, Qt::magenta, Qt::cyan, Qt::white};
    return list;
}

} // namespace

FontDialog::FontDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDialog1"));
    // Drops the context-help button from the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_nameLabel = new QLabel(this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("FontNameEdit"));
    m_names = new QListWidget(this);
    m_names->setObjectName(QStringLiteral("FontNameList"));
    m_names->addItems(QFontDatabase::families());
    m_styleLabel = new QLabel(this);
    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("FontStyleBox"));
    m_sizeLabel = new QLabel(this);
    m_size = new QSpinBox(this);
    m_size->setObjectName(QStringLiteral("FontSizeBox"));
    // Uses the limits current at construction; applyOptions then sets the range the options call
    // for.
    m_size->setRange(m_minSize, m_maxSize);

    m_effects = new QGroupBox(this);
    m_strikeOut = new QCheckBox(m_effects);
    m_strikeOut->setObjectName(QStringLiteral("StrikeOutCheckBox"));
    m_underline = new QCheckBox(m_effects);
    m_underline->setObjectName(QStringLiteral("UnderlineCheckBox"));
    m_colorLabel = new QLabel(m_effects);
    m_color = new QComboBox(m_effects);
    m_color->setObjectName(QStringLiteral("FontColorBox"));
    // Each item shows a swatch and the colour's #rrggbb name, and carries the colour itself as
    // data.
    for (const QColor &c : colours()) {
        QPixmap swatch(24, 12);
        swatch.fill(c);
        m_color->addItem(QIcon(swatch), c.name(), c);
    }
    auto *effectsLayout = new QVBoxLayout(m_effects);
    effectsLayout->addWidget(m_strikeOut);
    effectsLayout->addWidget(m_underline);
    effectsLayout->addWidget(m_colorLabel);
    effectsLayout->addWidget(m_color);

    m_sampleBox = new QGroupBox(this);
    m_sample = new QLabel(QStringLiteral("AaBbYyZz"), m_sampleBox);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumHeight(48);
    (new QVBoxLayout(m_sampleBox))->addWidget(m_sample);
    m_scriptLabel = new QLabel(this);
    m_script = new QComboBox(this);
    m_script->setObjectName(QStringLiteral("FontScriptBox"));
    for (const Charset &c : kCharsets)
        m_script->addItem(charsetName(c), c.code);

    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addWidget(m_name, 1, 0);
    grid->addWidget(m_names, 2, 0, 3, 1);
    grid->addWidget(m_styleLabel, 0, 1);
    grid->addWidget(m_style, 1, 1);
    grid->addWidget(m_sizeLabel, 0, 2);
    grid->addWidget(m_size, 1, 2);
    grid->addWidget(m_effects, 2, 1);
    grid->addWidget(m_sampleBox, 2, 2);
    grid->addWidget(m_scriptLabel, 3, 1);
    grid->addWidget(m_script, 3, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    // The buttons take row 5 across all three columns, below the family list, which spans rows 2
    // to 4.
    grid->addLayout(buttons, 5, 0, 1, 3);

    // Picking in the list copies the family into the name box, whose handler then refills the
    // styles; an empty or equal name is left alone.
    connect(m_names, &QListWidget::currentTextChanged, this, [this](const QString &family) {
        if (!family.isEmpty() && m_name->text() != family)
            m_name->setText(family);
    });
    connect(m_names, &QListWidget::itemClicked, this, [this] { userChanged(CharAttributeField::FontName); });
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        // MatchFixedString compares whole names without regard to case, so a name typed in lower
        // case selects its entry and, through the list's handler, is rewritten in the entry's
        // spelling.
        const auto found = m_names->findItems(text, Qt::MatchFixedString);
        // A name the list does not hold leaves no family chosen there.
        m_names->setCurrentItem(found.isEmpty() ? nullptr : found.first());
        // The style list follows the family before the change is recorded, so the sample drawn by
        // userChanged uses a style of that family.
        fillStyles();
        userChanged(CharAttributeField::FontName);
    });
    // Each control marks its attributes as the user's: on a change, and on
    // picking the value shown again.
    const auto track = [this](QComboBox *box, CharAttributeFields fields) {
        // currentIndexChanged catches a new item; activated also fires when the user picks the
        // item already shown, which still counts as a choice.
        connect(box, &QComboBox::currentIndexChanged, this, [this, fields] { userChanged(fields); });
        connect(box, &QComboBox::activated, this, [this, fields] { userChanged(fields); });
    };
    track(m_style, CharAttributeFields(CharAttributeField::Bold) | CharAttributeField::Italic);
    track(m_color, CharAttributeField::Color);
    track(m_script, CharAttributeField::Charset);
    connect(m_size, &QSpinBox::valueChanged, this, [this] { userChanged(CharAttributeField::PointSize); });
    connect(m_strikeOut, &QCheckBox::toggled, this, [this] { userChanged(CharAttributeField::StrikeOut); });
    connect(m_underline, &QCheckBox::toggled, this, [this] { userChanged(CharAttributeField::Underline); });
    connect(m_ok, &QPushButton::clicked, this, &FontDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Defaults until a caller sets attributes: the default family at 10 points in black;
    // applyOptions then sets the size range.
    CharAttributes initial;
    initial.fontName = QFont().family();
    initial.pointSize = 10;
    initial.color = Qt::black;
    setAttributes(initial);
    applyOptions();
}

void FontDialog::retranslate(const AppFolders &folders)
{
    const auto t = [](const char *name) { return StringTable::text(QString::fromLatin1(name)); };
    // The window title is the name label's text with every colon removed.
    setWindowTitle(t("FONTDLG_NAME").remove(u':'));
    m_nameLabel->setText(t("FONTDLG_NAME"));
    m_styleLabel->setText(t("FONTDLG_STYLE"));
    m_sizeLabel->setText(t("FONTDLG_SIZE"));
    m_colorLabel->setText(t("FONTDLG_COLOR"));
    m_scriptLabel->setText(t("FONTDLG_SCRIPT"));
    m_sampleBox->setTitle(t("FONTDLG_EXAMPLE"));
    m_ok->setText(t("MSG_BTN_OK"));
    m_cancel->setText(t("MSG_BTN_CANCEL"));
    // The effect boxes share the editor toolbar's words for them, without
    // the key that follows in brackets.
    const LanguageFile language(folders);
    // Cuts a hint at its first " (", so a hint "Word (Key)" gives "Word"; a hint starting with "
    // (" is kept whole because the bracket must lie after position 0.
    const auto hint = [&language](const char *key) {
        QString text = language.text(QStringLiteral("Hints"), QString::fromLatin1(key));
        const qsizetype bracket = text.indexOf(QStringLiteral(" ("));
        return bracket > 0 ? text.left(bracket) : text;
    };
    m_strikeOut->setText(hint("StrikeOut"));
    m_underline->setText(hint("Underline"));
}

void FontDialog::setOptions(Options options)
{
    m_options = options;
    applyOptions();
}

void FontDialog::setSizeRange(int minimum, int maximum)
{
    // The minimum is at least 1 and the maximum never below it: (0, -5) gives 1 to 1, while (8,
    // 72) stays 8 to 72.
    m_minSize = qMax(1, minimum);
    m_maxSize = qMax(m_minSize, maximum);
    applyOptions();
}

void FontDialog::userChanged(CharAttributeFields fields)
{
    // While loading, changes still redraw the sample but are not counted as the user's.
    if (!m_loading)
        m_changed |= fields;
    updateSample();
}

void FontDialog::applyOptions()
{
    // A size the new range clamps is the program's doing, not the user's.
    const QScopedValueRollback loading(m_loading, true);
    m_effects->setVisible(m_options & ShowEffects);
    if (m_options & LimitSize)
        m_size->setRange(m_minSize, m_maxSize);
    else
        m_size->setRange(1, 1638);
}

void FontDialog::fillStyles()
{
    // The previous style name is kept if the new family has a style of that name; otherwise the
    // first style is chosen.
    const QString current = m_style->currentText();
    QStringList styles = QFontDatabase::styles(m_name->text());
    // A name with no styles, such as one not installed, borrows the default family's styles.
    if (styles.isEmpty())
        styles = QFontDatabase::styles(QFont().family());
    // Signals are blocked so refilling the box neither marks the style as the user's nor redraws
    // the sample from a half-filled list.
    m_style->blockSignals(true);
    m_style->clear();
    m_style->addItems(styles);
    const int keep = m_style->findText(current);
    m_style->setCurrentIndex(keep >= 0 ? keep : 0);
    m_style->blockSignals(false);
}

void FontDialog::selectStyle(bool bold, bool italic)
{
    // Style names differ between families ("Regular", "Book", "Oblique"),
    // so the style is found by what it makes of the font: the right slant
    // and the weight nearest to plain or bold text.
    const QString family = QFontDatabase::styles(m_name->text()).isEmpty() ? QFont().family() : m_name->text();
    const int wanted = bold ? QFont::Bold : QFont::Normal;
    int best = 0;
    int bestScore = INT_MAX;
    for (int i = 0; i < m_style->count(); ++i) {
        // Fonts are built at 12 points only to read their weight and slant.
        const QFont f = QFontDatabase::font(family, m_style->itemText(i), 12);
        // Weight gaps stay far below 10000, so slant decides first and weight only among equal
        // slants; e.g. for bold italic among Regular, Bold, Italic and Bold Italic the scores are
        // 10300, 10000, 300 and 0. Ties keep the earlier style.
        const int score = qAbs(f.weight() - wanted) + (f.italic() == italic ? 0 : 10000);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    m_style->setCurrentIndex(best);
}

void FontDialog::setAttributes(const CharAttributes &a)
{
    // Everything set below is the program's doing, so none of it marks a field as the user's.
    const QScopedValueRollback loading(m_loading, true);
    m_name->setText(a.fontName);
    fillStyles();
    selectStyle(a.bold, a.italic);
    // A missing or zero size shows as 10; others are rounded, e.g. 10.5 becomes 11, and the box
    // clamps the value to its range.
    m_size->setValue(qRound(a.pointSize > 0 ? a.pointSize : 10));
    m_strikeOut->setChecked(a.strikeOut);
    m_underline->setChecked(a.underline);
    // An invalid colour shows as black; a valid one missing from the list is appended as a new
    // item with its own swatch and chosen.
    int colour = m_color->findData(a.color.isValid() ? a.color : QColor(Qt::black));
    if (colour < 0) {
        QPixmap swatch(24, 12);
        swatch.fill(a.color);
        m_color->addItem(QIcon(swatch), a.color.name(), a.color);
        colour = m_color->count() - 1;
    }
    m_color->setCurrentIndex(colour);
    const int script = m_script->findData(a.charset);
    // An unknown charset falls back to the item holding 1.
    m_script->setCurrentIndex(script >= 0 ? script : m_script->findData(1));
    // Forgets any fields the user marked before this load.
    m_changed = {};
    updateSample();
}

CharAttributes FontDialog::attributes() const
{
    CharAttributes a;
    a.fontName = m_name->text();
    a.pointSize = m_size->value();
    // Bold and italic come from the font the chosen style makes for this family, not from the
    // style's name.
    const QFont styled = QFontDatabase::font(a.fontName, m_style->currentText(), qRound(a.pointSize));
    a.bold = styled.bold();
    a.italic = styled.italic();
    a.strikeOut = m_strikeOut->isChecked();
    a.underline = m_underline->isChecked();
    a.color = m_color->currentData().value<QColor>();
    a.charset = m_script->currentData().toInt();
    return a;
}

void FontDialog::updateSample()
{
    const CharAttributes a = attributes();
    QFont f(a.fontName);
    // The sample is drawn at most at 36 points, e.g. a chosen 72 shows at 36, while attributes()
    // keeps 72.
    f.setPointSizeF(qMin(a.pointSize, 36.0));
    f.setBold(a.bold);
    f.setItalic(a.italic);
    f.setStrikeOut(a.strikeOut);
    f.setUnderline(a.underline);
    m_sample->setFont(f);
    // The skins colour every label through the application's style sheet,
    // which a palette cannot override; the sample's own sheet can.
    m_sample->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(a.color.name()));
}

void FontDialog::accept()
{
    // Only a name the user chose must be an installed family; the text's
    // own font name stays acceptable, since it is not applied again.
    if ((m_options & ExistingFontsOnly) && (m_changed & CharAttributeField::FontName)
        && m_names->findItems(m_name->text(), Qt::MatchFixedString).isEmpty()) {
        // The dialog stays open with the unknown name selected for retyping.
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    QDialog::accept();
}

std::optional<FontSpec> FontDialog::chooseFont(QWidget *parent, const AppFolders &folders, const FontSpec &current,
                                               Options options, int minimumSize, int maximumSize)
{
    FontDialog dialog(parent);
    dialog.retranslate(folders);
    dialog.setOptions(options);
    // The size range is set before the attributes so setValue clamps the current size into it,
    // e.g. 200 with LimitSize and limits 8 to 72 shows 72.
    dialog.setSizeRange(minimumSize, maximumSize);
    CharAttributes attributes;
    attributes.fontName = current.name;
    attributes.pointSize = current.size;
    attributes.bold = current.styles.bold;
    attributes.italic = current.styles.italic;
    attributes.underline = current.styles.underline;
    attributes.strikeOut = current.styles.strikeOut;
    if (current.hasColor)
        attributes.color = ColorCode::toColor(current.color).value_or(QColor());
    dialog.setAttributes(attributes);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const CharAttributes chosen = dialog.attributes();
    // Starting from a copy of current keeps every field the dialog does not edit.
    FontSpec font = current;
    font.name = chosen.fontName;
    font.size = int(chosen.pointSize);
    font.styles = {chosen.bold, chosen.italic, chosen.underline, chosen.strikeOut};
    // A spec without a colour never gains one, and an invalid choice leaves the old colour in
    // place.
    if (current.hasColor && chosen.color.isValid())
        font.color = ColorCode::fromColor(chosen.color);
    return font;
}
