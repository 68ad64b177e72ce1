#pragma once

#include <QString>
#include <QStringList>

// Recognising a settings or catalogue file the program cannot understand,
// moving it aside, and keeping a last good copy to fall back on. Paths are
// native.
namespace IniFileCheck {

// The file is text (no NUL byte, hardly any control characters) and holds at
// least one of the named sections. A missing or empty file is not.
bool isUnderstood(const QString &path, const QStringList &knownSections);

// Renames the file to path + ".damaged", or ".damaged2", ".damaged3", ... when
// that name is taken, so an earlier damaged copy is never overwritten.
// Returns the new path; empty when the file could not be moved.
QString keepAside(const QString &path);

// path + ".lastgood": the copy made after the last start that read the file.
QString lastGoodPath(const QString &path);
// Copies an understood file to its last good copy (atomically); a file that
// is not understood is never copied there.
void keepLastGood(const QString &path, const QStringList &knownSections);
// Puts the last good copy back in place of the file; false when there is no
// understood copy or it cannot be copied.
bool restoreLastGood(const QString &path, const QStringList &knownSections);

} // namespace IniFileCheck
