/*
 * Defines the lcBook logging category under the name quillery.book.
 */
#include "book/BookLog.h"

Q_LOGGING_CATEGORY(lcBook, "quillery.book")
