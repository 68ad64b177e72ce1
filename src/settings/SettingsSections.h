#pragma once

#include <QStringList>

// The sections a settings file of the program may hold; a file with none of
// them is not the program's settings.
inline QStringList settingsFileSections()
{
    return {QStringLiteral("Languages"), QStringLiteral("Libraries"),   QStringLiteral("Positions"),
            QStringLiteral("Interface"), QStringLiteral("AlphaBlend"),  QStringLiteral("Calculator"),
            QStringLiteral("Font"),      QStringLiteral("Splash"),      QStringLiteral("BlackSkins"),
            QStringLiteral("HalfBlackSkins"), QStringLiteral("DelDirOnStart"), QStringLiteral("Word")};
}
