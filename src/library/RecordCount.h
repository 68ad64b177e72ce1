#pragma once

#include <QString>
#include <optional>

// How many records a book holds, read from its table file without writing
// anything (the file may be the open book's). No value when the file cannot
// be read as a book.
namespace RecordCount {

std::optional<qint64> ofBook(const QString &nativeBookFolder);

} // namespace RecordCount
