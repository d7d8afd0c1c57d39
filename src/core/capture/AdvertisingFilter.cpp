/*
 * Loads the advertising patterns of pub.txt into two tables and tests content against them.
 * Read_Pub skips items up to the first "[TYPE 1]" or "[TYPE 2]" header. After that, each non-empty
 * item goes to the table of the last header seen. New_Fen_Publicite searches the type 1 table with
 * case, Current_Fen_Publicite the type 2 table without regard to case.
 */
#include "AdvertisingFilter.h"

#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ItemReader.h"
#include "core/base/TextFile.h"

#include <optional>

namespace keo {
namespace {

const QString kType1 = QStringLiteral("[TYPE 1]");
const QString kType2 = QStringLiteral("[TYPE 2]");

bool containsAny(const QStringList& patterns, const QString& content, Qt::CaseSensitivity cs)
{
    // Empty content never matches, even against an empty pattern, which contains() would otherwise
    // find anywhere.
    if (content.isEmpty())
        return false;
    for (const QString& pattern : patterns) {
        if (content.contains(pattern, cs))
            return true;
    }
    return false;
}

} // namespace

QString AdvertisingFilter::missingFileText()
{
    return QStringList{
        QStringLiteral("Le fichier des publicités à filtrer et/ou éliminer n'a pas été trouvé."),
        QStringLiteral("Vous pouvez continuer ou quitter le logiciel et installer ce fichier"),
        QStringLiteral("dans le répertoire d'installation ou de votre choix (dans ce cas il"),
        QStringLiteral("vous faudra peut-être modifier le fichier KEO.ini....)"),
        QString(),
        QStringLiteral("Pour plus d'informations, consultez le fichier Lisezmoi.txt"),
    }
        .join(kCrLf);
}

void AdvertisingFilter::Read_Pub(ErrorHandler& errors, Dialogs& dialogs, const QString& pubFolder)
{
    Procedure proc(errors, "Filtres_Divers", "Read_Pub");
    // Cleared before reading, so a missing file leaves both tables empty rather than keeping older
    // patterns.
    m_newWindow.clear();
    m_currentWindow.clear();

    const std::optional<QString> text = textfile::tryRead(pubFolder + QStringLiteral("/pub.txt"));
    if (!text) {
        dialogs.warning(missingFileText());
        return;
    }

    ItemReader reader(*text);
    QStringList* table = nullptr;
    // Items before the first header are dropped; a file without any header leaves table null and
    // both tables empty.
    while (!reader.atEnd() && !table) {
        const QString item = reader.next().trimmed();
        if (item == kType1)
            table = &m_newWindow;
        else if (item == kType2)
            table = &m_currentWindow;
    }
    while (table && !reader.atEnd()) {
        const QString item = reader.next().trimmed();
        // The header of the type being read is a pattern like any other item.
        if (item == kType1 && table != &m_newWindow)
            table = &m_newWindow;
        else if (item == kType2 && table != &m_currentWindow)
            table = &m_currentWindow;
        else if (!item.isEmpty() && table->size() < kCapacity)
            table->append(item);
    }
}

bool AdvertisingFilter::New_Fen_Publicite(const QString& content) const
{
    return containsAny(m_newWindow, content, Qt::CaseSensitive);
}

bool AdvertisingFilter::Current_Fen_Publicite(const QString& content) const
{
    return containsAny(m_currentWindow, content, Qt::CaseInsensitive);
}

} // namespace keo
