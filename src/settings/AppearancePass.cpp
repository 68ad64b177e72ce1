/*
 * The settings side of skins and transparency. loadSkin() reads the stored skin path and loads it
 * from the program folder into the shared SkinData. chooseSkin() lets the user pick a file, loads
 * it, and only then stores it through recordSkin(). applyOpacity() gives one level and one fading
 * flag to every non-null window.
 */
#include "settings/AppearancePass.h"

#include "platform/NativePath.h"
#include "platform/effects/WindowFader.h"
#include "platform/skin/SkinChooserDialog.h"
#include "platform/skin/SkinData.h"
#include "settings/Language.h"
#include "settings/Profile.h"

#include <QFileInfo>

namespace AppearancePass {

bool loadSkin(const AppFolders &folders)
{
    const Profile settings(folders.settingsFile());
    const QString skin = settings.readString(QStringLiteral("Interface"), QStringLiteral("Skin"),
                                             QStringLiteral("\\Skins\\BlueMorph.skn"));
    // A stored value that leads out of the program folder is damaged, not
    // a skin to follow.
    if (skin.contains(QStringLiteral("..")))
        return false;
    // The stored value is appended to the program folder. For example, "\Skins\BlueMorph.skn"
    // becomes the program folder followed by "\Skins\BlueMorph.skn".
    return SkinData::shared().load(folders.program + skin);
}

void applyOpacity(const WindowOpacity &opacity, const QList<QWidget *> &windows)
{
    for (QWidget *window : windows)
        if (window)
            WindowFader::apply(window, opacity.level(), opacity.fading);
}

void recordSkin(const QString &settingsPath, const QString &skinFile)
{
    Profile settings(settingsPath);
    settings.writeString(QStringLiteral("Interface"), QStringLiteral("Skin"),
                         QStringLiteral("\\Skins\\") + QFileInfo(skinFile).fileName());
    settings.flush();
}

bool chooseSkin(QWidget *parent, const AppFolders &folders)
{
    const LanguageFile language(folders);
    const QString section = QStringLiteral("SkinDialog");
    const QString filter = language.text(section, QStringLiteral("Filter")) + QStringLiteral(" (*.skn)|*.skn");
    const QString chosen = SkinChooserDialog::choose(parent, nativePath(folders.program + QStringLiteral("\\Skins")),
                                                     language.text(section, QStringLiteral("Title")), filter);
    // A cancelled dialog gives an empty name, and a file that fails to load records nothing, so
    // the setting keeps its previous value.
    if (chosen.isEmpty() || !SkinData::shared().load(chosen))
        return false;
    recordSkin(folders.settingsFile(), chosen);
    return true;
}

} // namespace AppearancePass
