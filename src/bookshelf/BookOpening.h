#pragma once

#include "library/CatalogueTypes.h"

class AppContext;

// The one way a window makes another book of the current library the main
// window's book: save what the user typed, close the tables, choose the
// book, open it, show its names and record it as current in the catalogue.
// Failures are reported to the user here; the result only tells the caller
// whether the book is now open.
namespace BookOpening {

// Report numbers of the error offers: closing or opening the tables failed.
constexpr int CloseFailedReport = 19;
constexpr int OpenFailedReport = 20;

bool openBook(AppContext &context, BookRef book);

} // namespace BookOpening
