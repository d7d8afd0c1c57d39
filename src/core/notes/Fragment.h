#pragma once

#include <QString>

namespace keo {

// A captured fragment of the notes; in the listing of a document, also a heading entry
// (empty file name, the title as label, the depth as OriginalDocURL).
struct Fragment
{
    QString FragmentFileName;
    QString FragmentLabel;
    QString OriginalDocURL;
    QString LocalDocFileName;

    // Splits a path or URL into its protocol ("file://"), folder (ending with its separator),
    // name and extension (with its dot). False for "about:blank", the outputs left as they
    // were. Both "\" and "/" separate folders: paths are native here, and files written by
    // the earlier program hold backslashes.
    static bool CrackFileUrl(const QString& fileUrl, QString& Proto, QString& PathName,
                             QString& Filename, QString& Ext);

    // Name and extension of a path, or the text itself when it does not split.
    static QString FileNameOf(const QString& fileUrl);
};

inline const QString kAboutBlank = QStringLiteral("about:blank");

} // namespace keo
