#pragma once

#include <QString>

// The program's two folders, fixed at start-up, and the files and folders
// that follow from them. Paths are in stored form (backslashes, joined by
// plain concatenation); nativePath() is applied only where the file system
// is touched.
struct AppFolders
{
    QString program;  // the executable's folder, without trailing separator
    QString data;     // the per-user data folder, without trailing separator

    QString settingsFile() const { return data + QStringLiteral("\\Tune.ini"); }
    QString languagesFolder() const { return program + QStringLiteral("\\Languages\\"); }
    QString iconsFolder() const { return program + QStringLiteral("\\Images\\Icons\\Basic\\"); }
    QString editorGlyphsFolder() const { return iconsFolder() + QStringLiteral("Editor\\"); }
    QString templatesFolder() const { return data + QStringLiteral("\\Libraries\\Templates\\"); }
    // The book opened when the library has none; it is never written.
    QString placeholderBookFolder() const { return templatesFolder() + QStringLiteral("Book0\\"); }
};
