/*
 * Makes a saved page's styles point to local copies in one folder. StyleAddresses lists from CSS
 * the imported sheets and the other files it uses. StyleCopy starts from the fetched resources,
 * keyed by fragment-less encoded address. fileSaved, called before html(), ties the engine's files
 * to fetched sheets of identical content. html() resolves BASE, rewrites those sheets, then sends
 * STYLE blocks, style attributes and stylesheet LINK hrefs through css(). css() calls local() for
 * each reference; local() names an address once, recurses into sheets and queues their bytes, and
 * records what it could not copy.
 */
#include "StyleCopy.h"

#include "StyleSheetText.h"
#include "core/base/HtmlTags.h"

namespace keo {

namespace {

QString cle(const QUrl& url)
{
    // "a.css#x" and "a.css" share one entry.
    return url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

QString urlFragmentOf(const CssReference& reference)
{
    // The reference's own fragment, re-appended after rewriting: "i.svg#icon" gives "#icon".
    const qsizetype diese = reference.adresse.indexOf(u'#');
    return diese < 0 ? QString() : reference.adresse.mid(diese);
}

// A style attribute's value as CSS, and back: the serialiser writes these entities there.
QString decodeAttribute(QString valeur)
{
    valeur.replace(QLatin1String("&quot;"), QLatin1String("\""));
    valeur.replace(QLatin1String("&#39;"), QLatin1String("'"));
    valeur.replace(QLatin1String("&apos;"), QLatin1String("'"));
    valeur.replace(QLatin1String("&lt;"), QLatin1String("<"));
    valeur.replace(QLatin1String("&gt;"), QLatin1String(">"));
    valeur.replace(QLatin1String("&nbsp;"), QString(QChar(0xA0)));
    // "&amp;" last: decoding it first would turn "&amp;quot;" into a quote.
    valeur.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return valeur;
}

QString encodeAttribute(QString valeur, QChar quote)
{
    // "&" first, so the entities added next are not encoded twice. Only the quote that delimits
    // the value is escaped.
    valeur.replace(u'&', QLatin1String("&amp;"));
    valeur.replace(QChar(0xA0), QLatin1String("&nbsp;"));
    if (quote == u'\'')
        valeur.replace(u'\'', QLatin1String("&#39;"));
    else
        valeur.replace(u'"', QLatin1String("&quot;"));
    return valeur;
}

bool isLinkedSheet(const QString& html, const HtmlTag& balise)
{
    if (balise.nom != QLatin1String("LINK"))
        return false;
    // rel is a space-separated list, so "alternate stylesheet" counts, in any case.
    for (const HtmlAttribute& a : attributesOf(html, balise))
        if (a.nom == QLatin1String("rel") &&
            a.valeur.split(u' ', Qt::SkipEmptyParts)
                .contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

void StyleAddresses::add(const QString& css, const QUrl& base)
{
    for (const CssReference& reference : StyleSheetText::references(css)) {
        const QUrl url = StyleSheetText::resolved(reference, base);
        if (!url.isValid())
            continue;
        // Imports go to sheets, every other reference to files; each key is listed once, in order
        // of first appearance.
        QStringList& liste = reference.import ? sheets : files;
        const QString adresse = cle(url);
        if (!liste.contains(adresse))
            liste.append(adresse);
    }
}

QString sheetText(const QByteArray& contenu)
{
    // Latin-1 maps each byte to one character, so toLatin1 in local() gives back the same bytes
    // for text left unchanged.
    return QString::fromLatin1(contenu);
}

StyleCopy::StyleCopy(const FetchedStyleResources& chargees, QString dossier,
                     const QStringList& nomsPris)
    : m_chargees(chargees), m_dossier(std::move(dossier))
{
    // Names are compared lower-cased, so "A.css" and "a.css" collide.
    for (const QString& nom : nomsPris)
        m_nomsPris.insert(nom.toLower());
    for (auto it = chargees.cbegin(); it != chargees.cend(); ++it)
        if (it->feuille && it->obtenue)
            m_savedSheets.insert(it->contenu, it.key());
}

bool StyleCopy::sheetSizeAllowed(qint64 taille) const
{
    // True when some fetched sheet has exactly that byte size.
    for (auto it = m_savedSheets.cbegin(); it != m_savedSheets.cend(); ++it)
        if (it.key().size() == taille)
            return true;
    return false;
}

void StyleCopy::fileSaved(const QString& nom, const QByteArray& contenu)
{
    const auto found = m_savedSheets.constFind(contenu);
    // Only content equal to a fetched sheet counts, and an address keeps the first name it was
    // given.
    if (found == m_savedSheets.cend() || m_noms.contains(*found))
        return;
    m_noms.insert(*found, nom);
    m_reconnues.append(*found);
    m_nomsPris.insert(nom.toLower());
}

QString StyleCopy::nameFor(const QUrl& url)
{
    QString nom;
    // "my style.css" gives "my_style.css"; characters outside ASCII become "_".
    for (const QChar c : url.fileName(QUrl::FullyDecoded))
        nom += c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_')
                   ? c
                   : u'_';
    while (nom.startsWith(u'.'))
        nom.remove(0, 1);
    // The last 80 characters, so the extension stays.
    nom = nom.right(80);
    if (nom.isEmpty())
        nom = QStringLiteral("fichier");
    const qsizetype point = nom.lastIndexOf(u'.');
    const QString racine = point > 0 ? nom.left(point) : nom;
    const QString extension = point > 0 ? nom.mid(point) : QString();
    // With "a.css" taken, the next names tried are "a_2.css", "a_3.css"...
    for (int n = 2; m_nomsPris.contains(nom.toLower()); ++n)
        nom = racine + u'_' + QString::number(n) + extension;
    m_nomsPris.insert(nom.toLower());
    return nom;
}

QString StyleCopy::local(const QUrl& url, bool feuille)
{
    const QString adresse = cle(url);
    const auto found = m_chargees.constFind(adresse);
    // Not fetched or failed: listed as missing, and the empty name makes css() keep the absolute
    // address.
    if (found == m_chargees.cend() || !found->obtenue) {
        m_manquantes.insert(adresse);
        return QString();
    }
    const auto nomme = m_noms.constFind(adresse);
    // A sheet referenced twice is queued once and gets the same name.
    const bool dejaEcrit = nomme != m_noms.cend() && m_ecrits.contains(adresse);
    if (dejaEcrit)
        return *nomme;
    // A sheet the engine saved is in the folder already: it is only rewritten there.
    if (nomme == m_noms.cend() && (m_refused.contains(adresse) ||
                                   (m_admit && !m_admit(adresse, qint64(found->contenu.size()))))) {
        // Remembered, so m_admit is asked once per address.
        m_refused.insert(adresse);
        m_manquantes.insert(adresse);
        return QString();
    }
    // A name from fileSaved is reused, so the engine's file is written over where it stands.
    const QString nom = nomme != m_noms.cend() ? *nomme : nameFor(url);
    m_noms.insert(adresse, nom);
    m_ecrits.insert(adresse);
    // The name first: a sheet that imports itself, through others or not, finds it.
    QByteArray contenu = found->contenu;
    // Imported or fetched as a sheet: its own references are rewritten, with no prefix since all
    // files share the folder.
    if (feuille || found->feuille)
        contenu = css(sheetText(contenu), url, QString()).toLatin1();
    m_files.append({nom, contenu});
    return nom;
}

QString StyleCopy::css(const QString& texte, const QUrl& base, const QString& prefixe)
{
    return StyleSheetText::replace(texte, [&](const CssReference& reference) {
        const QUrl url = StyleSheetText::resolved(reference, base);
        if (!url.isValid())
            return QString();
        // Example: with m_dossier "p.img", "url(img/a.png#x)" becomes "p.img/a.png#x".
        const QString nom = local(url, reference.import);
        return (nom.isEmpty() ? url.toString(QUrl::FullyEncoded) : prefixe + nom) +
               urlFragmentOf(reference);
    });
}

QString StyleCopy::html(const QString& html, const QString& adresse)
{
    QUrl base(adresse);
    forEachTag(html, [&](const HtmlTag& balise) {
        // base != QUrl(adresse) stops at the first BASE that changed it; an empty href changes
        // nothing.
        if (balise.fermante || balise.nom != QLatin1String("BASE") || base != QUrl(adresse))
            return;
        for (const HtmlAttribute& a : attributesOf(html, balise))
            if (a.nom == QLatin1String("href") && !a.valeur.isEmpty())
                base = base.resolved(QUrl(a.valeur.trimmed()));
    });
    // The engine's sheets are in the folder already, and the HTML leads to them: they are
    // rewritten, whatever names them.
    for (const QString& reconnue : std::as_const(m_reconnues))
        local(QUrl(reconnue), true);
    const QString prefixe = m_dossier + u'/';
    std::vector<TextReplacement> remplacements;
    forEachTag(html, [&](const HtmlTag& balise) {
        if (balise.fermante)
            return;
        if (balise.nom == QLatin1String("STYLE")) {
            // The STYLE content runs to the next "</STYLE", in any case, or to the end of the
            // text; it is replaced only when changed.
            qsizetype fin = html.indexOf(QLatin1String("</STYLE"), balise.fin, Qt::CaseInsensitive);
            if (fin < 0)
                fin = html.size();
            const QString texte = html.mid(balise.fin, fin - balise.fin);
            const QString nouveau = css(texte, base, prefixe);
            if (nouveau != texte)
                remplacements.push_back({balise.fin, fin, nouveau});
        }
        const bool lien = isLinkedSheet(html, balise);
        for (const HtmlAttribute& a : attributesOf(html, balise)) {
            if (a.debutValeur < 0)
                continue;
            // A quote just before the value marks it quoted and gives the quote to escape; an
            // unquoted value is wrapped in double quotes below.
            const bool entreGuillemets = a.debutValeur > 0 && (html.at(a.debutValeur - 1) == u'"' ||
                                                               html.at(a.debutValeur - 1) == u'\'');
            const QChar quote = entreGuillemets ? html.at(a.debutValeur - 1) : QChar(u'"');
            QString nouveau;
            if (a.nom == QLatin1String("style")) {
                const QString texte = decodeAttribute(a.valeur);
                const QString reecrit = css(texte, base, prefixe);
                if (reecrit == texte)
                    continue;
                nouveau = encodeAttribute(reecrit, quote);
            } else if (lien && a.nom == QLatin1String("href")) {
                const QUrl url = base.resolved(QUrl(decodeAttribute(a.valeur).trimmed()));
                const auto found = m_chargees.constFind(cle(url));
                // Only a LINK whose sheet was fetched is rewritten; others keep their href.
                if (found == m_chargees.cend() || !found->obtenue)
                    continue;
                nouveau = encodeAttribute(prefixe + local(url, true), quote);
            } else {
                continue;
            }
            if (entreGuillemets)
                remplacements.push_back({a.debutValeur, a.finValeur, nouveau});
            else
                remplacements.push_back({a.debutValeur, a.finValeur, u'"' + nouveau + u'"'});
        }
    });
    // All edits are offsets into the unchanged html and are applied together.
    return applyReplacements(html, std::move(remplacements));
}

} // namespace keo
