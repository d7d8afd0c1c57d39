#pragma once

#include <QString>
#include <QStringList>

namespace keo {

struct PageSnapshot;

// The style of a document's copy: the style sheets and the files they name, as the save
// fetched them, go into the copy's image folder `imgPath` beside the files of `used` (those
// the engine saved), and the HTML leads to them. Returns the HTML; what the save could not
// have keeps its address on the web.
QString CopyDocumentStyle(const PageSnapshot& snapshot, const QString& adresse, const QString& html,
                          const QString& imgPath, const QStringList& used);

} // namespace keo
