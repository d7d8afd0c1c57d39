#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

namespace keo {

// Enough of CSS to keep a saved page's look: the addresses a style sheet names (its imports,
// the images, fonts and cursors of its url(...)) and the sheet with those addresses changed.

struct CssReference
{
    qsizetype debut = 0; // the whole url(...), or the string of an @import "..."
    qsizetype fin = 0;
    QString adresse; // as written, escapes undone, spaces trimmed
    bool import = false;
};

class StyleSheetText
{
public:
    // The references of the text, in order. Comments and strings are passed over; data:
    // addresses and references inside the document (url(#id)) are none.
    static QList<CssReference> references(const QString& css);

    // The address a reference leads to, read from `base`; invalid when it leads nowhere to
    // fetch (http, https and file only).
    static QUrl resolved(const CssReference& reference, const QUrl& base);

    // The text where every reference for which `nouvelle` gives an address is written
    // url("that address"); the others stay as they were.
    static QString replace(const QString& css,
                           const std::function<QString(const CssReference&)>& nouvelle);
};

} // namespace keo
