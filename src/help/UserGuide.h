#pragma once

#include <QString>

// The program's web page is its user guide, installed beside it.
namespace UserGuide {

// The guide's file under the program folder, in stored form.
inline QString relativePath() { return QStringLiteral("\\Guide\\user-guide.html"); }

// Opens the guide with the desktop's browser; false when nothing opens it.
bool open(const QString &programFolder);

} // namespace UserGuide
