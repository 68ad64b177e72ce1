// The appearance rules that need no window: skin categories, the editor
// colour adaptation, the editor look per category, the mask order, the
// opacity from the settings and the hover rule.

#include "platform/IniFile.h"
#include "platform/effects/HoverRule.h"
#include "settings/ColorCode.h"
#include "settings/EditorColorAdaptation.h"
#include "settings/EditorLook.h"
#include "settings/MaskCounter.h"
#include "settings/SkinCategory.h"
#include "settings/WindowOpacity.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Lets SkinCategory serve as a QTest data column and be fetched and compared.
Q_DECLARE_METATYPE(SkinCategory)

class TestLookRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void skinCategory_data();
    void skinCategory();
    void skinCategoryFromSettings();
    void editorColor_data();
    void editorColor();
    void editorLookPerCategory();
    void maskOrder();
    void opacityFromValue_data();
    void opacityFromValue();
    void opacityFromSettings();
    void hoverFromLargeStraightOntoSmall();
    void hoverBackgroundAndSelf();
};

// black and halfBlack list skin file names held to be dark and half dark, and skin is a path in
// the settings style.
void TestLookRules::skinCategory_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QStringList>("black");
    QTest::addColumn<QStringList>("halfBlack");
    QTest::addColumn<SkinCategory>("expected");
    const QStringList black{"Graphite.skn", "Midnight.skn"};
    const QStringList half{"Dusk.skn"};
    QTest::newRow("dark") << "\\Skins\\Graphite.skn" << black << half << SkinCategory::Dark;
    QTest::newRow("half-dark") << "\\Skins\\Dusk.skn" << black << half << SkinCategory::HalfDark;
    QTest::newRow("light") << "\\Skins\\BlueMorph.skn" << black << half << SkinCategory::Light;
    // A name in both lists counts as dark, so the black list wins.
    QTest::newRow("in both lists is dark") << "\\Skins\\Dusk.skn" << QStringList{"Dusk.skn"} << half
                                           << SkinCategory::Dark;
    // File names are compared with case, so graphite.skn falls back to Light.
    QTest::newRow("other letter case is not dark") << "\\Skins\\graphite.skn" << black << half
                                                   << SkinCategory::Light;
    // Only the last path part is compared, whether it is split off by backslashes or slashes or
    // there is no folder at all.
    QTest::newRow("forward slashes") << "/Skins/Midnight.skn" << black << half << SkinCategory::Dark;
    QTest::newRow("only a name") << "Midnight.skn" << black << half << SkinCategory::Dark;
    QTest::newRow("empty value") << "" << black << half << SkinCategory::Light;
    // A folder named like a dark skin does not count; only the file name after the last separator
    // does.
    QTest::newRow("folder of the same name") << "\\Graphite.skn\\Other.skn" << black << half
                                             << SkinCategory::Light;
}

void TestLookRules::skinCategory()
{
    QFETCH(QString, skin);
    QFETCH(QStringList, black);
    QFETCH(QStringList, halfBlack);
    QFETCH(SkinCategory, expected);
    QCOMPARE(SkinCategories::categoryOf(skin, black, halfBlack), expected);
}

// The settings give the skin path under [Interface], and each list as a Count plus keys Skin1 up
// to SkinN.
void TestLookRules::skinCategoryFromSettings()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tune.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Interface]\nSkin=\\Skins\\Dusk.skn\n[BlackSkins]\nCount=1\nSkin1=Graphite.skn\n"
               "[HalfBlackSkins]\nCount=1\nSkin1=Dusk.skn\n");
    file.close();
    QCOMPARE(SkinCategories::currentCategory(path), SkinCategory::HalfDark);
    // A missing settings file gives Light.
    QCOMPARE(SkinCategories::currentCategory(dir.filePath("absent.ini")), SkinCategory::Light);
}

void TestLookRules::editorColor_data()
{
    using namespace EditorColorAdaptation;
    QTest::addColumn<qint32>("code");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<qint32>("expected");  // -1: unchanged
    const qint32 same = -1;
    // These codes count as dark on a dark skin: black, the listed system colour codes, and
    // ColorCode::None and Default. Each of them becomes Green.
    const qint32 dark[] = {0, WindowText, ButtonText, MenuText, WindowFrame, Highlight, InfoText,
                           ColorCode::None, ColorCode::Default};
    for (qint32 code : dark)
        QTest::addRow("dark skin, dark code %x", unsigned(code)) << code << true << true << Green;
    QTest::newRow("dark skin, red stays") << qint32(0x0000FF) << true << true << same;
    // EditorDefault differs from Default and is left as it is.
    QTest::newRow("dark skin, stored default stays") << ColorCode::EditorDefault << true << true << same;
    QTest::newRow("dark skin, green stays") << Green << true << true << same;
    // On a light skin the reverse holds: green becomes the window-text code, while black stays.
    QTest::newRow("light skin, green to window text") << Green << false << true << WindowText;
    QTest::newRow("light skin, black stays") << qint32(0) << false << true << same;
    // With the switch off, no colour is adapted on either skin.
    QTest::newRow("switch off, dark skin, black") << qint32(0) << true << false << same;
    QTest::newRow("switch off, light skin, green") << Green << false << false << same;
}

void TestLookRules::editorColor()
{
    QFETCH(qint32, code);
    QFETCH(bool, dark);
    QFETCH(bool, enabled);
    QFETCH(qint32, expected);
    // An empty optional means the colour is kept; the data column writes that case as -1.
    const std::optional<qint32> result = EditorColorAdaptation::adapted(code, dark, enabled);
    if (expected == -1)
        QVERIFY(!result);
    else
        QCOMPARE(result, std::optional<qint32>(expected));
}

void TestLookRules::editorLookPerCategory()
{
    const EditorLook dark = EditorLook::forCategory(SkinCategory::Dark);
    const EditorLook half = EditorLook::forCategory(SkinCategory::HalfDark);
    const EditorLook light = EditorLook::forCategory(SkinCategory::Light);
    QCOMPARE(dark.spinePicture, QStringLiteral("BookImageBlack.jpg"));
    QCOMPARE(half.spinePicture, QStringLiteral("BookImage.jpg"));
    QVERIFY(dark.limeFrameCaptions && !half.limeFrameCaptions && !light.limeFrameCaptions);
    QVERIFY(dark.blackEffectsPanel && !half.blackEffectsPanel && !light.blackEffectsPanel);
    QVERIFY(!dark.whiteEditor && half.whiteEditor && light.whiteEditor);
    QVERIFY(!dark.whiteCaptionAndList && !half.whiteCaptionAndList && light.whiteCaptionAndList);
    QVERIFY(dark.darkGlyphs && half.darkGlyphs && !light.darkGlyphs);

    // The dark set holds 16 names. Some of them take a Black suffix, such as CutBlack and
    // FontBlack, while Copy and Paste keep the plain names.
    const QStringList darkSet = EditorLook::toolbarGlyphs(true);
    const QStringList normalSet = EditorLook::toolbarGlyphs(false);
    QCOMPARE(darkSet.size(), 16);
    QCOMPARE(darkSet.mid(0, 3), (QStringList{"Copy.bmp", "Paste.bmp", "CutBlack.bmp"}));
    QCOMPARE(darkSet.last(), QStringLiteral("FontBlack.bmp"));
    QCOMPARE(normalSet.at(12), QStringLiteral("StrikeOut.bmp"));
}

void TestLookRules::maskOrder()
{
    MaskCounter counter;
    QList<int> order;
    for (int i = 0; i < 9; ++i)
        order << counter.next();
    // next cycles from 1 to 4, starting at 1, so the ninth call is back at 1.
    QCOMPARE(order, (QList<int>{1, 2, 3, 4, 1, 2, 3, 4, 1}));
    // Joins the folder to Images\Effects\A3.bmp with backslashes, even when the folder uses
    // forward slashes.
    QCOMPARE(MaskCounter::maskPicture("/opt/q", 3), QStringLiteral("/opt/q\\Images\\Effects\\A3.bmp"));
}

void TestLookRules::opacityFromValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("alpha");
    // 300 is 0x12C; keeping the low 8 bits leaves 0x2C, which is 44.
    QTest::newRow("300 keeps the low 8 bits") << 300 << 44;
    QTest::newRow("opaque") << 255 << 255;
    QTest::newRow("default") << 200 << 200;
    QTest::newRow("lowest setting") << 25 << 25;
    // 256 keeps 0 in its low 8 bits, so the lowest allowed alpha is returned instead.
    QTest::newRow("256 would be invisible") << 256 << WindowOpacity::kLowestAlpha;
    // A negative value gives fully opaque 255.
    QTest::newRow("negative") << -1 << 255;
}

void TestLookRules::opacityFromValue()
{
    QFETCH(int, value);
    QFETCH(int, alpha);
    QCOMPARE(WindowOpacity::alphaFromValue(value), alpha);
}

void TestLookRules::opacityFromSettings()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tune.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Value=300 gives alpha 44 as above, and AllowAlphaBlendAnimation=0 turns fading off while the
    // window stays translucent.
    file.write("[AlphaBlend]\nValue=300\nAllowAlphaBlendAnimation=0\n");
    file.close();
    const WindowOpacity opacity = WindowOpacity::fromSettings(path);
    QCOMPARE(opacity.alpha, 44);
    QVERIFY(opacity.translucent);
    QVERIFY(!opacity.fading);
    // level() is the alpha as a fraction of 255.
    QCOMPARE(opacity.level(), 44 / 255.0);

    // With no settings file, the alpha is 200, and both translucency and fading are on.
    const WindowOpacity defaults = WindowOpacity::fromSettings(dir.filePath("absent.ini"));
    QCOMPARE(defaults.alpha, 200);
    QVERIFY(defaults.translucent && defaults.fading);
}

void TestLookRules::hoverFromLargeStraightOntoSmall()
{
    using Change = HoverRule::Change;
    HoverRule rule;
    // Each call returns the size changes it causes, as a button index and whether that button
    // grows.
    QCOMPARE(rule.mouseOnButton(5), (std::vector<Change>{{5, true}}));
    // Straight onto another button: the first shrinks, nothing grows yet.
    QCOMPARE(rule.mouseOnButton(27), (std::vector<Change>{{5, false}}));
    // -1 means no button is enlarged.
    QCOMPARE(rule.enlargedButton(), -1);
    // A second call on button 27 enlarges it.
    QCOMPARE(rule.mouseOnButton(27), (std::vector<Change>{{27, true}}));
    QCOMPARE(rule.enlargedButton(), 27);
}

void TestLookRules::hoverBackgroundAndSelf()
{
    using Change = HoverRule::Change;
    HoverRule rule;
    // Moving onto the background while nothing is enlarged changes nothing.
    QVERIFY(rule.mouseOnBackground().empty());
    rule.mouseOnButton(0);
    // Moving onto the button that is already enlarged changes nothing.
    QVERIFY(rule.mouseOnButton(0).empty());
    QCOMPARE(rule.mouseOnBackground(), (std::vector<Change>{{0, false}}));
    // A second move onto the background has nothing left to shrink.
    QVERIFY(rule.mouseOnBackground().empty());
}

// No application object is created, since these rules need no window.
QTEST_APPLESS_MAIN(TestLookRules)
#include "tst_look_rules.moc"
