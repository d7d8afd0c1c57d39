/*
 * Formats and reads dates and times in fixed French patterns, built from Qt's numeric parts with
 * zero padding rather than from any locale.
 */
#include "FrenchDate.h"

#include <array>

namespace keo::frenchdate {
namespace {

QString twoDigits(int n)
{
    // Gives at least two digits, zero-padded: 7 gives "07", while 123 stays "123".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString day(const QDate& date)
{
    // The first arg fills day and month together, and the year is padded to four digits: 5
    // February 2026 gives "05/02/2026".
    return QStringLiteral("%1/%2/%3")
        .arg(twoDigits(date.day()), twoDigits(date.month()))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString time(const QTime& t)
{
    return QStringLiteral("%1:%2:%3")
        .arg(twoDigits(t.hour()), twoDigits(t.minute()), twoDigits(t.second()));
}

QString dateTime(const QDateTime& dt)
{
    return day(dt.date()) + u' ' + time(dt.time());
}

QString monthAbbreviation(int month)
{
    static const std::array<const char16_t*, 12> names = {u"janv.", u"févr.", u"mars",  u"avr.",
                                                          u"mai",   u"juin",  u"juil.", u"août",
                                                          u"sept.", u"oct.",  u"nov.",  u"déc."};
    // A month outside 1..12 gives an empty string, which dayMonthYear then shows as it is.
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf16(names[static_cast<std::size_t>(month - 1)]);
}

QString dayMonthYear(const QDate& date)
{
    // The day is not padded here, unlike in day(): the 5th stays "5".
    return QStringLiteral("%1 %2 %3")
        .arg(date.day())
        .arg(monthAbbreviation(date.month()))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString hoursMinutes(const QTime& t)
{
    return twoDigits(t.hour()) + u':' + twoDigits(t.minute());
}

QString timeStamp(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Only the last two digits of the year are kept: 2026-02-05 14:03:09 gives "260205_140309".
    return twoDigits(d.year() % 100) + twoDigits(d.month()) + twoDigits(d.day()) + u'_' +
           twoDigits(t.hour()) + twoDigits(t.minute()) + twoDigits(t.second());
}

QDate parseDay(const QString& text)
{
    // Surrounding spaces are dropped, and QDate::fromString yields an invalid date when the rest
    // does not match the pattern exactly.
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QTime parseTime(const QString& text)
{
    return QTime::fromString(text.trimmed(), QStringLiteral("HH:mm:ss"));
}

} // namespace keo::frenchdate
