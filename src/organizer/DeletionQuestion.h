#pragma once

#include "organizer/OrganizerEdits.h"

#include <QString>

class LanguageFile;

// The question asked before a commit deletes books: it names how many books
// and records go ("3 books with 214 records"), in the user's language.
namespace DeletionQuestion {

QString text(const LanguageFile &language, const OrganizerEdits::DeletionSummary &summary);

// The language file's form of a count: "One" for 1, 21, 31…, "Few" for
// 2–4, 22–24…, "Many" for the rest (a language with two forms gives Few
// and Many the same text).
QString countForm(qint64 n);

} // namespace DeletionQuestion
