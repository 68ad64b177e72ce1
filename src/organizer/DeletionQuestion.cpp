/*
 * Turns a deletion summary into the question asked before a commit: each count picks the language
 * file's One, Few or Many text for its stem, and the counted texts are nested into one sentence
 * with arg().
 */
#include "organizer/DeletionQuestion.h"

#include "settings/Language.h"

namespace DeletionQuestion {

QString countForm(qint64 n)
{
    // The last digit and the last two digits decide the form: 21 gives One, but 11 and 111 give
    // Many; 23 gives Few, but 12 to 14 give Many.
    const qint64 last = n % 10;
    const qint64 lastTwo = n % 100;
    if (last == 1 && lastTwo != 11)
        return QStringLiteral("One");
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return QStringLiteral("Few");
    return QStringLiteral("Many");
}

namespace {

QString counted(const LanguageFile &language, const char *stem, qint64 n)
{
    return language.text(QStringLiteral("Messages"), QString::fromLatin1(stem) + countForm(n)).arg(n);
}

} // namespace

QString text(const LanguageFile &language, const OrganizerEdits::DeletionSummary &summary)
{
    QString records = counted(language, "DeleteRecords", summary.records);
    // When some books could not be read, the records text is wrapped with a count of those books.
    if (summary.unreadable > 0)
        records = language.text(QStringLiteral("Messages"), QStringLiteral("DeleteRecordsUnreadable"))
                      .arg(records, counted(language, "DeleteBooks", summary.unreadable));
    return language.text(QStringLiteral("Messages"), QStringLiteral("DeleteBooksQuestion"))
        .arg(counted(language, "DeleteBooks", summary.books), records);
}

} // namespace DeletionQuestion
