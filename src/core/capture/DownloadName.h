#pragma once

#include <QSet>
#include <QString>

namespace keo {

// The name a downloaded file is saved under in the pupil's folder, from the name its site
// suggests.
class DownloadName
{
public:
    static constexpr int kMaxLength = 200;
    // The name of a file whose site suggests none that is left.
    static inline const QString kDefaultName = QStringLiteral("telechargement");

    // A name safe on every system and that shows what the file is: no control or direction
    // characters, no leading dot, no separator nor character other systems refuse, no
    // reserved device name, at most kMaxLength characters, its real extension at its end.
    static QString safe(const QString& suggested);

    // `name`, or the same with " (1)", " (2)"... before its extension when that name is taken
    // in `folder` or in `taken` (files on their way there).
    static QString free(const QString& folder, const QString& name,
                        const QSet<QString>& taken = {});
};

} // namespace keo
