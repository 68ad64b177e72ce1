/*
 * Declares the log category used for the bookshelf's warnings.
 */
#include "bookshelf/BookshelfLog.h"

Q_LOGGING_CATEGORY(lcBookshelf, "quillery.bookshelf")
