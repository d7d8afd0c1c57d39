#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace keo {

// The files stored in a compiled help file, read by the platform's reader.
class HelpArchive
{
public:
    virtual ~HelpArchive() = default;

    // The whole file at `path` ("/Utilisation/demarrer.htm", "/#SYSTEM"); nothing when it is
    // missing or cannot be read whole.
    virtual std::optional<QByteArray> read(const QString& path) const = 0;
    // Every stored file, folders left out.
    virtual QStringList paths() const = 0;
};

} // namespace keo
