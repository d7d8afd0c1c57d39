/*
 * Checks the fixed French date and time texts, which do not follow the machine's locale, and that
 * the two parsers read back the day and time forms while refusing others.
 */
#include "core/base/FrenchDate.h"

#include <gtest/gtest.h>

using namespace keo;

TEST(FrenchDate, FormatsAsAFrenchSystemWhateverTheLocale)
{
    const QDateTime at(QDate(2026, 2, 5), QTime(7, 4, 9));
    EXPECT_EQ(frenchdate::day(at.date()), QStringLiteral("05/02/2026"));
    EXPECT_EQ(frenchdate::time(at.time()), QStringLiteral("07:04:09"));
    EXPECT_EQ(frenchdate::dateTime(at), QStringLiteral("05/02/2026 07:04:09"));
    EXPECT_EQ(frenchdate::dayMonthYear(at.date()), QStringLiteral("5 févr. 2026"));
    EXPECT_EQ(frenchdate::hoursMinutes(at.time()), QStringLiteral("07:04"));
    // The stamp is a two-digit year, month and day, an underscore, then hours, minutes and
    // seconds, all zero-padded; the 2009 case shows the century dropped as "09".
    EXPECT_EQ(frenchdate::timeStamp(at), QStringLiteral("260205_070409"));
    EXPECT_EQ(frenchdate::timeStamp(QDateTime(QDate(2009, 12, 31), QTime(23, 59, 58))),
              QStringLiteral("091231_235958"));
}

TEST(FrenchDate, MonthAbbreviations)
{
    const QStringList expected{"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                               "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(frenchdate::monthAbbreviation(m), expected.at(m - 1));
    EXPECT_EQ(frenchdate::dayMonthYear(QDate(2026, 8, 15)), QStringLiteral("15 août 2026"));
}

TEST(FrenchDate, ReadsBackWhatItWrites)
{
    EXPECT_EQ(frenchdate::parseDay(QStringLiteral("05/02/2026")), QDate(2026, 2, 5));
    EXPECT_EQ(frenchdate::parseTime(QStringLiteral("23:04:09")), QTime(23, 4, 9));
    // A day in year-month-day order and an hour of 25 both give an invalid value rather than a
    // guess.
    EXPECT_FALSE(frenchdate::parseDay(QStringLiteral("2026-02-05")).isValid());
    EXPECT_FALSE(frenchdate::parseTime(QStringLiteral("25:00:00")).isValid());
}
