#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace keo {

class ErrorHandler;

// The name of a page's copy, as the history records it for an address; empty when none.
using CopyNameLookup = std::function<QString(const QString& address)>;

// The text side of a page's local copy (module Download5): naming the copy from the history,
// rewriting the serialised page and writing the file. The browser side reads the live
// document and hands its texts here.

// The address as copies are looked up: re-assembled from its parts without the fragment; a
// "file:" address also loses its scheme and the slashes after it, keeping the root "/" of an
// absolute path (a drive such as "C:" needs none). Parts as parseURL splits them, so a "#"
// inside a last segment without a dot stays.
QString NormalizedURL(const QString& address);

// The copy's file path in the html folder, and its base (the path without its extension) that
// names the image folder, base + ".img".
QString CopyFilePath(const QString& htmlFolder, const QString& name);
QString CopyBase(const QString& path);

// References into the html folder become relative: every "file://" + folder + "/" goes
// (case-sensitive), so a copy opens from any folder.
QString makeRelocatable(const QString& text, const QString& htmlFolder);

// The script that keeps the page's script errors quiet: right after the first "<HEAD>", or
// in a HEAD block of its own after the first line when the text has none.
QString InsertErrorScript(const QString& text);

// Removes every block from "<SCRIPT" to the next "</SCRIPT>" (case-sensitive); an unclosed
// "<SCRIPT" and what follows it stay.
QString StripScripts(const QString& text);

// A frame of a frameset: the address of its document and the src of its FRAME element.
struct CopiedFrame
{
    QString Adresse;
    QString Src;
};

// The frameset loads the frames' own copies: each frame's src is replaced, wherever it
// appears and whatever its case, by the name of that frame's copy, when it has one.
QString RenameLinkFrames(ErrorHandler& errors, const CopyNameLookup& copyName, const QString& text,
                         const std::vector<CopiedFrame>& frames);

// What the browser side reads from a fully loaded document.
struct CopiedDocument
{
    QString Adresse;   // normalised (NormalizedURL)
    QString OuterHtml; // the HTML element as serialised, with upper-case tag names
    QString Doctype;   // the page's document type declaration, empty when it has none
    bool Frameset = false;
    std::vector<CopiedFrame> Cadres; // in document order, those whose address could be read
};

// The text of the copy: the address line, the page's document type declaration on the next
// line when it has one (without it the copy would show in quirks mode), the HTML, relocated;
// a frameset loads its frames' copies and loses its scripts, any other page gets the
// error-silencing script. `copyName` names the frames' copies.
QString CopyFileText(ErrorHandler& errors, const CopyNameLookup& copyName,
                     const CopiedDocument& document, const QString& htmlFolder);

// Writes the copy file (Windows-1252, the text and CR LF) unless it already exists: a copy
// is never rewritten. True when written; a failed write goes to the uniform handler.
bool WriteCopy(ErrorHandler& errors, const QString& path, const QString& text);

} // namespace keo
