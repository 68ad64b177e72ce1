#pragma once

#include "library/CatalogueTypes.h"

#include <QString>
#include <optional>

class AppContext;

// Adding collections and books to the current library: their folders on
// disk and their entries in the catalogue, written step by step in the
// catalogue's order and flushed as they go.
namespace LibraryCreation {

// Names are at most this long.
constexpr int MaxNameLength = 256;

// A name on one line: line breaks and tabs become spaces.
QString oneLineName(const QString &typed);

// A name as the user typed or pasted it, ready to store: on one line and
// cut to the limit.
QString cleanName(const QString &typed);

// Creates the next collection's folder and its catalogue entry; the new
// collection's number, or none when the folder could not be made (then
// nothing is written).
std::optional<int> createCollection(AppContext &context, const QString &name);

struct NewBook
{
    enum class Result { Created, FolderFailed, TemplateFailed };
    Result result = Result::FolderFailed;
    BookRef ref;  // when created
    bool ok() const { return result == Result::Created; }
};

// Creates a book in the collection: its folder filled from the template,
// then its catalogue entry, marked as the book created last (the context's
// new-book mark too). On failure nothing is written for the book and what
// was made on disk is removed or queued.
NewBook createBook(AppContext &context, int collection, const QString &name);

} // namespace LibraryCreation
