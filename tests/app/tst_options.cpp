/*
 * Qt Test cases for the options dialog, run against a real main window. Before each case, init
 * builds a fresh ScratchHome and TestWindow; cleanup tears them down in reverse order, so no case
 * sees another's settings. Each case seeds the profile through write, opens a TTuneForm over the
 * form and its context, and drives its controls or button handlers. It then reads the profile back
 * or inspects the window to check what was previewed, kept or undone.
 */
#include "../support/ScratchHome.h"
#include "../support/WindowProbe.h"
#include "app/book/BookController.h"
#include "app/options/TTuneForm.h"
#include "book/Table.h"
#include "platform/effects/WindowFader.h"
#include "settings/AppearancePass.h"
#include "settings/ColorCode.h"
#include "settings/Profile.h"
#include "platform/NativePath.h"
#include "platform/skin/ErrorDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTest>

class TestOptions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScratchHome> m_home;
    std::unique_ptr<TestWindow> m_window;

    TMainForm &form() const { return m_window->form(); }
    AppContext &context() const { return m_window->context(); }
    Profile settings() const { return context().settings(); }

    // Picks the typed writer from the variant's type: a bool goes to writeBool, an int to
    // writeInteger, and anything else is stored as its string form.
    void write(const QString &section, const QString &key, const QVariant &value)
    {
        Profile profile = settings();
        if (value.typeId() == QMetaType::Bool)
            profile.writeBool(section, key, value.toBool());
        else if (value.typeId() == QMetaType::Int)
            profile.writeInteger(section, key, value.toInt());
        else
            profile.writeString(section, key, value.toString());
        // Flushing stores the value before the dialog under test is built and reads it.
        profile.flush();
    }

private Q_SLOTS:
    void init()
    {
        // The home is created before the window and outlives it in cleanup, so the window exists
        // only while that home does.
        m_home = std::make_unique<ScratchHome>();
        m_window = std::make_unique<TestWindow>();
        form().show();
    }

    void cleanup()
    {
        m_window.reset();
        m_home.reset();
    }

    void openingStartsARecordAndStoresThePlace()
    {
        write("Positions", "SavePositions", true);
        form().resize(900, 600);
        // A new, empty book starts with a pending record; it is cancelled so the check below shows
        // the dialog itself starting one again.
        QCOMPARE(form().book().table()->state(), Table::State::Insert);  // the empty book's pending record
        form().book().table()->cancel();
        TTuneForm options(form(), context());
        // Only a lower bound is checked: the dialog is at least its client width wide.
        QCOMPARE(options.size().width() >= TTuneForm::ClientWidth, true);
        QCOMPARE(form().book().table()->state(), Table::State::Insert);
        // With SavePositions on, opening the dialog stores the main window's 900 by 600 size.
        QCOMPARE(settings().readInteger("Positions", "Width", 0), 900);
        QCOMPARE(settings().readInteger("Positions", "Height", 0), 600);
    }

    // The slider shows at once and Cancel takes it back; a stored value
    // beyond the slider shows at its end and is stored so.
    void opacityPreviewAndCancel()
    {
        // 300 lies beyond the slider's range of 0 to 255.
        write("AlphaBlend", "Value", 300);
        {
            TTuneForm options(form(), context());
            auto *slider = options.findChild<QSlider *>("AlphaBlendValueSlider");
            QCOMPARE(slider->value(), 255);
            slider->setValue(100);
            // Moving the slider previews at once: 100 gives a fader level of 100 / 255, about
            // 0.39.
            QCOMPARE(WindowFader::of(&form())->level(), 100 / 255.0);
            options.CancelButtonClick();
        }
        // Cancel writes nothing, so the out-of-range 300 is still stored, while the fader is back
        // at full level 1.0.
        QCOMPARE(settings().readInteger("AlphaBlend", "Value", 0), 300);
        QCOMPARE(WindowFader::of(&form())->level(), 255 / 255.0);
        {
            TTuneForm options(form(), context());
            // OK with no change stores the clamped slider value, so 300 becomes 255.
            options.OKButtonClick();
        }
        QCOMPARE(settings().readInteger("AlphaBlend", "Value", 0), 255);
    }

    // The editor's font on a dark skin: black turns green when the colour
    // is adapted, and stays black when it is not; green stays green.
    void editorColourOnADarkSkin_data()
    {
        QTest::addColumn<bool>("adapt");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("shown");
        QTest::newRow("black, adapted") << true << 0x000000 << 0x008000;
        QTest::newRow("black, as chosen") << false << 0x000000 << 0x000000;
        QTest::newRow("green") << true << 0x008000 << 0x008000;
    }

    void editorColourOnADarkSkin()
    {
        QFETCH(bool, adapt);
        QFETCH(int, chosen);
        QFETCH(int, shown);
        // Marks the dark skin as the recorded one in the settings file before the dialog opens.
        AppearancePass::recordSkin(context().folders().settingsFile(), "Midnight.skn");
        write("Font", "EditorCheckRadioBox", adapt);
        TTuneForm options(form(), context());
        FontDialog::Options offered;
        // Replaces the font picker: it records the options it was offered and returns the current
        // font recoloured to the row's chosen colour.
        options.askFont = [&offered, chosen](const FontSpec &current, FontDialog::Options o) {
            offered = o;
            FontSpec font = current;
            font.color = chosen;
            return std::optional<FontSpec>(font);
        };
        options.FontButtonClick(TTuneForm::EditorSample);
        QVERIFY(offered.testFlag(FontDialog::ShowEffects));
        QVERIFY(!offered.testFlag(FontDialog::LimitSize));
        // On the adapted black row, 0x000000 comes back as 0x008000; the other rows keep their
        // chosen colour.
        QCOMPARE(options.sampleFont(TTuneForm::EditorSample).color, shown);
        // The caption and list fonts keep to sizes 8 to 12, without effects.
        options.FontButtonClick(TTuneForm::TitleSample);
        QVERIFY(offered.testFlag(FontDialog::LimitSize));
        QVERIFY(!offered.testFlag(FontDialog::ShowEffects));
    }

    void languageThenCancelRestoresIt()
    {
        TTuneForm options(form(), context());
        auto *list = options.findChild<QComboBox *>("LanguageComboBox");
        // Choosing a language takes effect at once, both in the stored setting and in the form's
        // hint texts.
        list->setCurrentText("German");
        QCOMPARE(settings().readString("Languages", "Language", ""), QStringLiteral("German.lng"));
        QCOMPARE(form().texts().hints.value("DBNavSave"), QStringLiteral("Eintrag speichern"));
        // Cancel puts back English.lng and the English hints.
        options.CancelButtonClick();
        QCOMPARE(settings().readString("Languages", "Language", ""), QStringLiteral("English.lng"));
        QCOMPARE(form().texts().hints.value("DBNavSave"), QStringLiteral("Save the record"));
    }

    // A settings file that cannot be written: OK says so and the dialog
    // stays open; the file is as it was.
    void refusedWriteKeepsTheDialog()
    {
        TTuneForm options(form(), context());
        options.show();
        options.findChild<QCheckBox *>("SplashCheckRadioBox")->setChecked(false);
        const QString file = nativePath(context().folders().settingsFile());
        // An immutable flag makes the settings file unwritable; a nonzero exit from chattr means
        // the flag cannot be set here, so the case is skipped.
        if (QProcess::execute("chattr", {"+i", file}) != 0)
            QSKIP("this file system cannot make a file immutable");
        // The guard clears the flag even when a check below fails, so cleanup can remove the file.
        const auto release = qScopeGuard([file] { QProcess::execute("chattr", {"-i", file}); });
        QStringList shown;
        // Error messages go to this list instead of the screen; the second guard restores the
        // default sink afterwards.
        ErrorDisplay::setSink([&shown](const QString &message) { shown << message; });
        const auto restore = qScopeGuard([] { ErrorDisplay::setSink({}); });
        // Clicks the real OK button rather than calling the handler, so the whole button path
        // runs.
        QVERIFY(QMetaObject::invokeMethod(options.findChild<QPushButton *>("OKButton"), "click"));
        QCOMPARE(shown.size(), 1);
        QVERIFY(options.isVisible());
        // The default of true comes back, so the unchecked splash box was never stored.
        QVERIFY(settings().readBool("Splash", "Show", true));
    }

    void okStoresTheChoices()
    {
        TTuneForm options(form(), context());
        options.findChild<QCheckBox *>("SplashCheckRadioBox")->setChecked(false);
        options.findChild<QCheckBox *>("SendResultRadioBox")->setChecked(false);
        options.OKButtonClick();
        QVERIFY(!settings().readBool("Splash", "Show", true));
        QVERIFY(!settings().readBool("Calculator", "SendResult", true));
        // OK also writes entries the case did not touch, such as the language and the editor font
        // name.
        QCOMPARE(settings().readString("Languages", "Language", ""), QStringLiteral("English.lng"));
        QVERIFY(settings().valueExists("Font", "EditorName"));
    }
};

// Creates the application object and runs every private slot as a test, with init and cleanup
// around each one.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
