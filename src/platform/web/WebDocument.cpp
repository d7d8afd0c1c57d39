/*
 * Compares the frame paths of documents: "1/0" has the parent path "1", a frame "1" has the page's
 * empty path as parent, and the page holds every document.
 */
#include "WebDocument.h"

namespace keo {

bool WebDocument::isParentOf(const WebDocument& other) const
{
    if (other.isTop())
        return false;
    const qsizetype slash = other.path.lastIndexOf(u'/');
    const QString parent = slash < 0 ? QString() : other.path.left(slash);
    return parent == path;
}

bool WebDocument::holds(const WebDocument& other) const
{
    if (isTop())
        return true;
    // The slash keeps "1" from holding "10".
    return other.path == path || other.path.startsWith(path + u'/');
}

} // namespace keo
