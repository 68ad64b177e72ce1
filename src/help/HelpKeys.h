#pragma once

#include <QStringList>

// Every key the program reads from a help file, in one place: help mode and
// the tour read their texts by these names, and the tests check that each
// help file shipped beside the program holds all of them.
namespace HelpKeys {

constexpr int CollectionCount = 9;
constexpr int BookNameCount = 15;
constexpr int ItemCount = 12;

// The subjects the tour's balloons explain, in step order. A subject X has
// the keys X + "Caption" and X + "Text", apart from the two toolbar subjects
// that borrow the title of "EditorInstrumentsButton".
QStringList tourSubjects();
// The texts the tour types: X + "HelpText".
QStringList typedSubjects();
// All keys of section "Help".
QStringList all();

} // namespace HelpKeys
