#include "app/book/StatusTexts.h"

#include <QLocale>
#include <QRegularExpression>

QString StatusTexts::stamp(const QVariant &dayOfWeek, const QVariant &date, const QVariant &time,
                           const QString &beforeTime) const
{
    bool ok = false;
    const int day = dayOfWeek.toInt(&ok);
    const QString name = ok && day >= 1 && day <= 7 ? dayNames[day] : QString();
    const QLocale locale = QLocale::system();
    const QDate d = QDate::fromString(date.toString(), Qt::ISODate);
    const QTime t = QTime::fromString(time.toString(), QStringLiteral("HH:mm:ss"));
    const QString dateText = d.isValid() ? locale.toString(d, QLocale::ShortFormat) : date.toString();
    const QString timeText = t.isValid() ? locale.toString(t, longTimeFormat()) : time.toString();
    return name + QStringLiteral("  ") + dateText + beforeTime + timeText;
}

QString StatusTexts::position(int position, int count) const
{
    return recordPrefix + QString::number(position) + separator + QString::number(count);
}

QString StatusTexts::pending(int count) const
{
    return recordPrefix + QString::number(count + 1);
}

QStringList StatusTexts::countSamples(int digits) const
{
    // Digits are of one width in the fonts the window uses; eights stand
    // for the widest where they are not.
    const QString number(digits, u'8');
    return {recordPrefix + number + separator + number, recordPrefix + number, noRecord};
}

QStringList StatusTexts::stampSamples() const
{
    QStringList samples;
    // Day names and month names differ in width; times are widest in the
    // evening where the format has a twelve-hour clock.
    for (int day = 1; day <= 7; ++day)
        for (int month = 1; month <= 12; ++month)
            samples << stamp(day, QDate(2028, month, 28).toString(Qt::ISODate), QStringLiteral("22:58:58"));
    return samples;
}

int storedDayOfWeek(const QDate &date)
{
    return date.dayOfWeek() % 7 + 1;  // Qt counts Monday = 1 … Sunday = 7
}

QString longTimeFormat()
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Drop the zone ("t", "tt", "ttt") and the space that sets it off.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.remove(zone);
    return format.trimmed();
}
