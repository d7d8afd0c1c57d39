#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace keo {

// The HTML that the web engine's page saving writes, brought to the form of KEO's local
// copies: upper-case tag names, the resources in the copy's image folder, no BASE address,
// a Windows-1252 declaration.

// The text of a saved file, decoded with the charset its first META declares (UTF-8 when none).
QString DecodeSavedPage(const QByteArray& bytes);

// The address a saved file says it comes from ("<!-- saved from url=(0023)http://... -->"),
// or an empty string.
QString SavedFromAddress(const QByteArray& head);

// The document type declaration that stands before the HTML element of a saved text, as
// written there ("<!DOCTYPE html>"); empty when the page has none.
QString DoctypeDeclaration(const QString& html);

// The text without that mark and the line end after it.
QString WithoutSavedFromMark(const QString& html);

// Tag names in upper case, as the copies have always been written; attributes, comments and
// the content of scripts and styles are left as they are.
QString UpperCaseTagNames(const QString& html);

// The first BASE element loses its href.
QString RemoveBaseHref(const QString& html);

// The first META declaring UTF-8 (in its content or its charset attribute) declares
// ISO-8859-1 instead; the copy is written in the Windows code page.
QString DeclareIso88591(const QString& html);

// Every reference to a resource of the saved folder ("./page_files/x.png", "page_files/x.png"
// or, for a document saved inside that folder, "./x.png") leads to `imgFolder` + "/" + the
// file name instead. `used` receives the file names referred to, once each.
QString RedirectResourcesToCopy(const QString& html, const QString& savedFolderName,
                                bool insideSavedFolder, const QStringList& files,
                                const QString& imgFolder, QStringList* used);

// The src attributes of the FRAME elements, in order.
QStringList FrameSources(const QString& html);
// The src attributes of the FRAME and IFRAME elements, in order: the frames of the window.
QStringList FrameAndIframeSources(const QString& html);

// Characters the Windows code page has no byte for become character references, so that the
// copy loses nothing.
QString EscapeOutsideWindows1252(const QString& text);

} // namespace keo
