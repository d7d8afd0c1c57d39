#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace keo {

// A page inside a compiled help file, as "ms-its:" addresses name it:
// "ms-its:" + the help file + "::" + the page ("/Utilisation/Prise_de_notes/prise_de_notes.htm").
struct HelpAddress
{
    QString file;
    // Begins with "/"; empty when the address names the file alone.
    QString page;
    QString fragment;
};

inline const QString kHelpScheme = QStringLiteral("ms-its");

// Reads "ms-its:" and "mk:@MSITStore:" addresses; "\" is taken as a separator.
std::optional<HelpAddress> parseHelpAddress(const QString& address);
std::optional<HelpAddress> parseHelpAddress(const QUrl& url);

// The address the web views load for a page of a help file.
QUrl helpUrl(const QString& file, const QString& page, const QString& fragment = QString());

// A page path as the help file stores it: leading "/", no "." or ".." parts.
QString normalizedHelpPage(QString page);

} // namespace keo
