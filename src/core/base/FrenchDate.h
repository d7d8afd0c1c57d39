#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace keo::frenchdate {

// The formats of a French system, whatever the machine's locale.
QString day(const QDate& date);              // dd/MM/yyyy
QString time(const QTime& time);             // HH:mm:ss
QString dateTime(const QDateTime& dateTime); // dd/MM/yyyy HH:mm:ss
QString dayMonthYear(const QDate& date);     // d mmm yyyy, e.g. "5 févr. 2026"
QString hoursMinutes(const QTime& time);     // HH:mm
QString monthAbbreviation(int month);        // janv. ... déc.

// YYMMDD_hhmmss: names local copies, notes backups and archive folders.
QString timeStamp(const QDateTime& dateTime);

// Reads back what day() and time() write; an invalid value when the text is not one.
QDate parseDay(const QString& text);
QTime parseTime(const QString& text);

} // namespace keo::frenchdate
