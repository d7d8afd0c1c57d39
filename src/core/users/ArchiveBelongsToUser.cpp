/*
 * Checks, before a restore, that a zip archive holds the named user's traces. The name must first
 * pass NameFollowsRules; then otherOwner opens the archive with libzip and reads, from each
 * top-level .csv entry other than a _Histo.csv one, its second line as the owner. The first owner
 * that differs from the name, ignoring case, stops the restore with a warning. An archive or entry
 * that cannot be read raises no objection here.
 */
#include "ArchiveBelongsToUser.h"

#include "ZipSupport.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"
#include "core/users/UserNames.h"
#include "core/users/UsersFolder.h"

#include <optional>

namespace keo {
namespace {

const QString kTitre = QStringLiteral("Régénération d'un utilisateur");

// The second line of an entry; nothing when it cannot be read.
std::optional<QString> secondLine(zip_t* archive, zip_uint64_t index)
{
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        return std::nullopt;
    // Only the first 64 KiB is read, as the owner sits on the second line; a shorter entry reads
    // less and is truncated to what was read.
    QByteArray head(64 * 1024, '\0');
    const zip_int64_t read = zip_fread(file, head.data(), static_cast<zip_uint64_t>(head.size()));
    zip_fclose(file);
    if (read < 0)
        return std::nullopt;
    head.truncate(static_cast<qsizetype>(read));
    const QStringList lines = textfile::splitLines(decodeWindows1252(head));
    // An entry with fewer than two lines gives an empty owner, which differs from any non-empty
    // name and so refuses the archive.
    return lines.size() >= 2 ? lines.at(1) : QString();
}

// Whom the trace files at the top of the archive belong to, when one of them is not the
// named user's; nothing otherwise, or when the archive cannot be read.
std::optional<QString> otherOwner(const QString& zipPath, const QString& name)
{
    zip_t* opened = nullptr;
    try {
        opened = zipsupport::openForReading(zipPath);
    } catch (const KeoError&) {
        // An archive that cannot be opened is left to the restore, which reports it.
        return std::nullopt;
    }
    const zipsupport::Archive archive(opened);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (!raw)
            continue;
        const QString entry = QString::fromUtf8(raw);
        // Entries under a folder, with either separator, are skipped, as are files that are not
        // .csv and history files.
        if (entry.contains(u'/') || entry.contains(u'\\') ||
            !entry.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ||
            entry.endsWith(QStringLiteral("_Histo.csv"), Qt::CaseInsensitive))
            continue;
        const std::optional<QString> owner =
            secondLine(archive.get(), static_cast<zip_uint64_t>(i));
        // An unreadable entry is passed over; a matching owner lets the loop go on to the next
        // trace file.
        if (owner && owner->compare(name, Qt::CaseInsensitive) != 0)
            return owner;
    }
    return std::nullopt;
}

} // namespace

bool ArchiveBelongsToUser(UsersFolder& users, const QString& zipPath, const QString& name)
{
    if (!NameFollowsRules(users, name, kTitre))
        return false;
    const std::optional<QString> owner = otherOwner(zipPath, name);
    if (owner) {
        users.dialogs().failure(QStringLiteral("Le fichier comprimé ") + zipPath + kCrLf +
                                    QStringLiteral("contient les traces de « ") + *owner +
                                    QStringLiteral(" » et non celles de « ") + name +
                                    QStringLiteral(" ».") + kCrLf +
                                    QStringLiteral("La régénération n'est donc pas effectuée."),
                                kTitre, DialogIcon::Warning);
        return false;
    }
    return true;
}

} // namespace keo
