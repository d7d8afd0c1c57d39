#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace keo {

// The "HTML Format" text of the clipboard and of drag and drop: a header of "Name:value"
// lines (Version, StartHTML, EndHTML, StartFragment, EndFragment, SourceURL) whose offsets
// are byte positions in the data, then the HTML in UTF-8.

// What a fragment is made of, converted to ISO-8859-1 (one character per byte, as KEO's
// files hold them).
struct HtmlFormatContent
{
    // The value of "SourceURL:" up to the end of its line; empty when there is none.
    QString SourceURL;
    // The data from StartHTML up to EndHTML; characters beyond ISO-8859-1 as character
    // references.
    QString Html;
};

// Nothing when StartHTML or EndHTML is missing, is not a number, or lies outside the data.
std::optional<HtmlFormatContent> ParseHtmlFormat(const QByteArray& data);

// The text for a piece of HTML taken from a page: the piece between the fragment markers
// inside an upper-case BODY element, as the system's browser put it on the clipboard.
QByteArray BuildHtmlFormat(const QString& fragmentHtml, const QString& sourceUrl);

// The host's rule for dropped HTML: it must hold "SourceURL:" immediately followed by the
// address of the page shown in the history page browser. `droppedText` carries one character
// per byte.
bool IsDropFromShownPage(const QString& droppedText, const QString& shownAddress);

} // namespace keo
