#pragma once

#include "core/capture/CopyBudget.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace keo {

struct PageSnapshot;

// Told of each file left out of a copy, with why.
using LeftOutReport = std::function<void(LeftOut why, const QString& resource)>;

// The style of a document's copy: the style sheets and the files they name, as the save
// fetched them, go into the copy's image folder `imgPath` beside the files of `used` (those
// the engine saved), within what the copy's `budget` leaves, and the HTML leads to them.
// Returns the HTML; what the save could not have, or had to leave out, keeps its address on
// the web.
QString CopyDocumentStyle(const PageSnapshot& snapshot, const QString& adresse, const QString& html,
                          const QString& imgPath, const QStringList& used, CopyBudget& budget,
                          const LeftOutReport& leftOut);

} // namespace keo
