#pragma once

#include <QByteArray>
#include <QString>

namespace keo {

// KEO's text files are in the ANSI code page of a French Windows system, so that user
// folders written by the earlier program open here unchanged.
QString decodeWindows1252(const QByteArray& bytes);

// Characters without a Windows-1252 byte are written as "?".
QByteArray encodeWindows1252(const QString& text);
// The byte of one character, "?" when it has none; it allocates nothing.
char windows1252Byte(char16_t u) noexcept;

// Whether every character of the text has a Windows-1252 byte.
bool fitsWindows1252(const QString& text);

} // namespace keo
