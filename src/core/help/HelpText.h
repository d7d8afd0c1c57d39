#pragma once

#include <QByteArray>
#include <QString>

namespace keo {

// The text of a help file's pages and lists: UTF-8, or Windows-1252 for files written on
// the other platform.
QString decodeHelpText(const QByteArray& bytes);

// Named and numbered character references replaced by their characters.
QString decodeHtmlEntities(const QString& text);

// What a reader sees of a page: no tags, scripts, styles or comments.
QString pageText(const QString& html);
QString pageTitle(const QString& html);

// A word as the search compares it: lower case, without accents.
QString foldedWord(const QString& word);

} // namespace keo
