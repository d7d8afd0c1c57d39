#pragma once

#include <QString>

namespace keo {

// Decodes the query text of an engine address: "+" becomes a space, "%22" an apostrophe,
// every other percent code its character ("..." for a code KEO does not decode). A valid
// UTF-8 sequence of codes, as today's engines send, becomes its one character.
QString ConvChaine(const QString& text);

// The character that a single percent code ("%E9", any case) stands for; a null QChar when
// the code is not in KEO's table.
QChar CharacterOfCode(const QString& code);

// The text with its characters in reverse order.
QString ReverseString(const QString& text);

// Latin-1 text to UTF-8 carried one byte per character, and back. A character stands for
// its byte in the system's ANSI code page (Windows-1252), as everywhere in KEO's files.
QString isoLatin1ToUTF8(const QString& text);
QString Utf8ToIsoLatin1(const QString& text);

} // namespace keo
