#pragma once

#include "settings/AppFolders.h"

#include "platform/rtf/CharAttributes.h"

#include "settings/FontStyle.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

// Our font dialog: name, style, size, strike-out, underline, colour and
// script, with a sample. Callers load the font to show with
// setAttributes(); changedFields() then tells which attributes the user
// set, so a caller can apply those alone. Labels come from the string
// table; the effect boxes from the editor's hints.
class FontDialog : public QDialog
{
    Q_OBJECT
public:
    enum Option {
        ShowEffects = 0x1,         // strike-out, underline and colour
        ExistingFontsOnly = 0x2,   // a typed name must be an installed family
        LimitSize = 0x4,           // sizes only within sizeRange()
    };
    Q_DECLARE_FLAGS(Options, Option)

    explicit FontDialog(QWidget *parent = nullptr);

    void setOptions(Options options);
    Options options() const { return m_options; }
    void setSizeRange(int minimum, int maximum);

    // Shows these attributes and forgets what the user changed before.
    void setAttributes(const CharAttributes &attributes);
    CharAttributes attributes() const;
    // The attributes whose controls the user has set since setAttributes(),
    // even to the value shown: picking a colour again over a selection of
    // several colours gives them all that colour. The style sets bold and
    // italic together.
    CharAttributeFields changedFields() const { return m_changed; }

    void retranslate(const AppFolders &folders);

    // A font as the settings keep it, chosen in the dialog: none when the
    // user cancels. The colour is offered and kept only for a font that
    // has one.
    static std::optional<FontSpec> chooseFont(QWidget *parent, const AppFolders &folders, const FontSpec &current,
                                              Options options, int minimumSize = 8, int maximumSize = 12);

    // Accepts only when the typed name is acceptable under the options.
    void accept() override;

private:
    void fillStyles();
    void updateSample();
    void applyOptions();
    void selectStyle(bool bold, bool italic);
    void userChanged(CharAttributeFields fields);

    Options m_options = Options(ShowEffects) | ExistingFontsOnly;
    int m_minSize = 1;
    int m_maxSize = 1638;
    CharAttributeFields m_changed;
    bool m_loading = false;  // the program, not the user, is setting the controls
    QLineEdit *m_name = nullptr;
    QListWidget *m_names = nullptr;
    QComboBox *m_style = nullptr;
    QSpinBox *m_size = nullptr;
    QGroupBox *m_effects = nullptr;
    QCheckBox *m_strikeOut = nullptr;
    QCheckBox *m_underline = nullptr;
    QComboBox *m_color = nullptr;
    QComboBox *m_script = nullptr;
    QLabel *m_sample = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_styleLabel = nullptr;
    QLabel *m_sizeLabel = nullptr;
    QLabel *m_colorLabel = nullptr;
    QLabel *m_scriptLabel = nullptr;
    QGroupBox *m_sampleBox = nullptr;
    class QPushButton *m_ok = nullptr;
    class QPushButton *m_cancel = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FontDialog::Options)
