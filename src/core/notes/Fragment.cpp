/*
 * Splits a path or URL into protocol, folder, name and extension, and gives the name with its
 * extension from such a split.
 */
#include "Fragment.h"

namespace keo {

bool Fragment::CrackFileUrl(const QString& fileUrl, QString& Proto, QString& PathName,
                            QString& Filename, QString& Ext)
{
    if (fileUrl == kAboutBlank)
        return false;
    const qsizetype protocol = fileUrl.indexOf(QStringLiteral("://"));
    const qsizetype start = protocol < 0 ? 0 : protocol + 3;
    Proto = fileUrl.left(start);

    qsizetype nameStart = start;
    // The search stops at the protocol's end, so the slashes of "://" are never taken as the
    // folder separator.
    for (qsizetype i = fileUrl.size() - 1; i >= start; --i) {
        const QChar c = fileUrl.at(i);
        if (c == u'\\' || c == u'/') {
            nameStart = i + 1;
            break;
        }
    }
    PathName = fileUrl.mid(start, nameStart - start);

    const qsizetype dot = fileUrl.lastIndexOf(u'.');
    // A dot that lies in the folder part, as in "a.b/c", comes before nameStart, so the name gets
    // no extension.
    if (dot >= nameStart) {
        Filename = fileUrl.mid(nameStart, dot - nameStart);
        Ext = fileUrl.mid(dot);
    } else {
        // Every caller passes names with an extension; a bare name stays whole.
        Filename = fileUrl.mid(nameStart);
        Ext.clear();
    }
    return true;
}

QString Fragment::FileNameOf(const QString& fileUrl)
{
    QString proto, path, name, ext;
    if (!CrackFileUrl(fileUrl, proto, path, name, ext))
        return fileUrl;
    return name + ext;
}

} // namespace keo
