#pragma once

#include <QByteArray>
#include <QString>

namespace keo {

// The declaration that heads a captured fragment file.
inline const QString kFragmentMetaLine =
    QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">");

// The bytes of a fragment file for the HTML an editor gives back (the outer HTML of the
// document's root element), with no line end added: Windows-1252 like every notes file, each
// character the code page has no byte for written as a character reference, so that nothing
// is lost or turned into "?". The first charset declaration says ISO-8859-1 (as the capture
// writes it); a text that declares none is headed by the capture's META line.
QByteArray FragmentFileBytes(const QString& outerHtml);

// Whether a charset name is read as Windows-1252 by the engines that show fragments.
bool isWindows1252Charset(const QString& charset);

} // namespace keo
