/*
 * Shared helpers of the history tree: interned numbered keys, the seconds between two times of
 * day, and the copy bookkeeping of ElementWithCopies. secondsOfDay parses each time and
 * SecondsBetweenTimes turns the two values into a difference wrapped over midnight. noteCopy is
 * the single step that recountCopies repeats over every stored name.
 */
#include "HistoTree.h"

#include "listes.h"

#include <algorithm>

namespace keo {
namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

// Keys past this number are made afresh each time.
constexpr int kClesPartagees = 4096;

// The cached keys of one prefix, indexed by number; a null entry has not been built yet.
struct PrefixKeys
{
    QString prefixe;
    std::vector<QString> parNumero;
};

// Seconds since midnight of "h:mm:ss"; -1 when the text is not a time of day.
int secondsOfDay(const QString& text)
{
    int parts[3] = {0, 0, 0};
    int part = 0;
    int digits = 0;
    for (const QChar c : text.trimmed()) {
        if (c == u':') {
            // A colon with no digit before it, or a third colon, rejects the text: "12::00" and
            // "1:2:3:4" both give -1.
            if (digits == 0 || ++part > 2)
                return -1;
            digits = 0;
        } else if (c >= u'0' && c <= u'9' && digits < 2) {
            // Each part takes at most two digits; a third digit falls to the else branch and
            // rejects the text.
            parts[part] = parts[part] * 10 + (c.unicode() - u'0');
            ++digits;
        } else {
            return -1;
        }
    }
    // Exactly three parts are required; "9:05:07" gives (9*60+5)*60+7 = 32707.
    if (part != 2 || digits == 0 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return -1;
    return (parts[0] * 60 + parts[1]) * 60 + parts[2];
}

} // namespace

QString NumberedKey(const QString& prefixe, int numero)
{
    if (numero < 0 || numero >= kClesPartagees)
        return prefixe + QString::number(numero);
    // One cache per thread, so no lock is needed; a key is built on first use and kept for the
    // thread's life.
    thread_local std::vector<PrefixKeys> cles;
    auto it = std::find_if(cles.begin(), cles.end(),
                           [&](const PrefixKeys& c) { return c.prefixe == prefixe; });
    if (it == cles.end())
        it = cles.insert(cles.end(), PrefixKeys{prefixe, {}});
    auto& parNumero = it->parNumero;
    const auto at = static_cast<std::size_t>(numero);
    if (at >= parNumero.size())
        parNumero.resize(at + 1);
    if (parNumero[at].isNull())
        parNumero[at] = prefixe + QString::number(numero);
    return parNumero[at];
}

std::optional<int> SecondsBetweenTimes(const QString& debut, const QString& fin)
{
    const int from = secondsOfDay(debut);
    const int to = secondsOfDay(fin);
    if (from < 0 || to < 0)
        return std::nullopt;
    const int d = to - from;
    // From "23:59:50" to "00:00:10", d is 10 - 86390 = -86380, which becomes 20.
    return d < 0 ? d + kSecondsPerDay : d;
}

bool ElementWithCopies::noteCopy(const QString& name, const LocalCopyLookup& lookup)
{
    // An empty name never has a copy; not asking spares a look at the disk per line.
    if (name.isEmpty() || !lookup || lookup(name).isEmpty())
        return false;
    // Only names whose file exists are counted and appended to the identifier list, so HTMLlocal
    // ends as the last one found.
    ++NombreCopiesLocales;
    listes::AjouteIdentApres(name, ListeFichiersLocaux);
    HTMLlocal = name;
    return true;
}

bool ElementWithCopies::recountCopies(const LocalCopyLookup& lookup)
{
    // Only the count restarts from zero; HTMLlocal and ListeFichiersLocaux are not cleared here.
    NombreCopiesLocales = 0;
    bool any = false;
    for (const QString& name : HTMLlocalColl) {
        if (noteCopy(name, lookup))
            any = true;
    }
    return any;
}

} // namespace keo
