#pragma once

#include <QString>

namespace keo {

// The local file a page browser's document address names: a "file:" address loses its scheme
// and its percent codes; any other text is taken as a path.
QString LocalPathOfAddress(const QString& documentAddress);

// getOriginalURL: the Web address of the page shown in the history page browser, read from
// the first line of its local copy ("<!URL=" + address + ">"): the text between the first "="
// and the next ">", or the rest of the line when no ">" follows. Empty when the copy cannot
// be read or its first line has no "=".
QString OriginalURLOfShownPage(const QString& documentAddress);

// ValidDropHTML: whether dropped HTML comes from the document shown in the history page
// browser, its "SourceURL:" giving that document's address or the path of its file.
bool IsDropFromShownDocument(const QString& droppedText, const QString& documentAddress);

} // namespace keo
