#pragma once

#include <QUrl>

namespace keo {

// What a page's local copy may hold: only what a page of its origin may load. A page of the
// web loads http, https and data resources, never a file of the machine; a page read from the
// disk (a replayed copy) loads the files of its own folder and below, and the web.
bool CopyMayHold(const QUrl& page, const QUrl& resource);

// Whether the file lies in the folder of the page read from the disk, or below it.
bool InPageFolder(const QUrl& page, const QUrl& file);

} // namespace keo
