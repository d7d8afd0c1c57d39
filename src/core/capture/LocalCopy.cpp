#include "LocalCopy.h"

#include "core/base/TextFile.h"
#include "core/history/Analyse_URL.h"
#include "core/history/Histo.h"
#include "core/shell/AppState.h"

#include <QFileInfo>
#include <variant>

namespace keo {

namespace {

bool estLecteur(const QString& host)
{
    return host.size() == 2 && host.at(1) == u':' && host.at(0).isLetter();
}

// The lines of the last session, newest first, session lines left out, until `found` says so.
template <class Found> void parcourtDerniereSession(const Histo& histo, Found&& found)
{
    const int first = histo.idxLastSession > 0 ? histo.idxLastSession : 1;
    for (int position = histo.Count(); position >= first; --position) {
        if (std::holds_alternative<RequeteSession>(histo.Item(position)))
            continue;
        if (found(histo.Item(position)))
            return;
    }
}

const QString& adresseDe(const HistoLine& line)
{
    if (const auto* moteur = std::get_if<RequeteMoteur>(&line))
        return moteur->URL;
    return std::get<RequeteSite>(line).URL;
}

const QString& copieDe(const HistoLine& line)
{
    if (const auto* moteur = std::get_if<RequeteMoteur>(&line))
        return moteur->FichierHTMLLocal;
    return std::get<RequeteSite>(line).FichierHTMLLocal;
}

} // namespace

QString URLNormalisee(const QString& address)
{
    const PartiesURL parts = parseURL(address);
    const QString path = parts.Serveur + parts.Chemin + parts.Fichier + parts.Extension;
    if (parts.Protocole.compare(QLatin1String("file:"), Qt::CaseInsensitive) != 0)
        return parts.Protocole + parts.Separateur + path;
    // "file:///home/..." names the absolute path "/home/...".
    if (parts.Separateur.size() > 2 && !estLecteur(parts.Serveur))
        return parts.Separateur.left(1) + path;
    return path;
}

QString URLLocalHisto(AppState& app, const QString& address)
{
    Procedure proc(app.errors(), "Download5", "URLLocalHisto", {address});
    const Histo* histo = app.CurrentHisto();
    if (!histo || address.isEmpty())
        return QString();
    const QString sought = URLNormalisee(address);

    QString result;
    bool found = false;
    parcourtDerniereSession(*histo, [&](const HistoLine& line) {
        if (URLNormalisee(adresseDe(line)) != sought)
            return false;
        result = copieDe(line);
        found = true;
        return true;
    });
    if (found)
        return result;

    const PartiesURL parts = parseURL(sought);
    if (parts.Serveur.isEmpty())
        return QString();
    const QString rest = parts.Reste();
    QString nom;
    if (!app.Moteurs().Valide(nom, parts.Serveur, rest))
        return QString();
    // The analysis remembers the last query it recognised; a look-up must not change what the
    // next recorded search will take, so it works on a copy (the definitions are shared).
    AnalyseURL analyse = app.Moteurs();
    const RequeteMoteur requete = analyse.AnalyseRequeteMoteur(nom, parts.Serveur, rest);
    parcourtDerniereSession(*histo, [&](const HistoLine& line) {
        const auto* moteur = std::get_if<RequeteMoteur>(&line);
        if (!moteur || moteur->NomMoteur != requete.NomMoteur ||
            moteur->TypeRech != requete.TypeRech || moteur->EqRech != requete.EqRech ||
            moteur->Paquet != requete.Paquet || moteur->Theme != requete.Theme)
            return false;
        result = moteur->FichierHTMLLocal;
        return true;
    });
    return result;
}

QString CheminCopie(const QString& htmlFolder, const QString& name)
{
    return htmlFolder + u'/' + QString(name).replace(u'\\', u'/');
}

QString BaseCopie(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > path.lastIndexOf(u'/') ? path.left(dot) : path;
}

QString makeRelocatable(const QString& text, const QString& htmlFolder)
{
    QString folder = htmlFolder;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    // Without a folder the prefix would be every local address.
    if (folder.isEmpty())
        return text;
    const QString prefix = QStringLiteral("file://") + folder + u'/';
    QString result = text;
    qsizetype at = 0;
    while ((at = result.indexOf(prefix, at, Qt::CaseSensitive)) >= 0)
        result.remove(at, prefix.size());
    return result;
}

QString InsereScriptErreurs(const QString& text)
{
    static const QString script =
        kCrLf + QStringLiteral("<SCRIPT language=\"JavaScript\">") + kCrLf +
        QStringLiteral("function VromErrorHandler(message, url, line)") + kCrLf +
        QStringLiteral("{return true;}") + kCrLf +
        QStringLiteral("window.onerror = VromErrorHandler;") + kCrLf + QStringLiteral("</SCRIPT>");
    const QString head = QStringLiteral("<HEAD>");
    const qsizetype at = text.indexOf(head, 0, Qt::CaseSensitive);
    if (at >= 0) {
        const qsizetype after = at + head.size();
        return text.left(after) + script + kCrLf + text.mid(after);
    }
    // The first line is the address line; its line end separates it from the new block.
    qsizetype lineEnd = text.indexOf(kCrLf);
    qsizetype restStart = lineEnd + 2;
    if (lineEnd < 0) {
        lineEnd = text.indexOf(u'\n');
        restStart = lineEnd + 1;
    }
    if (lineEnd < 0) {
        lineEnd = text.size();
        restStart = text.size();
    }
    return text.left(lineEnd) + kCrLf + head + script + kCrLf + QStringLiteral("</HEAD>") + kCrLf +
           text.mid(restStart);
}

QString StripScripts(const QString& text)
{
    const QString open = QStringLiteral("<SCRIPT");
    const QString close = QStringLiteral("</SCRIPT>");
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = text.indexOf(open, from, Qt::CaseSensitive);
        if (start < 0)
            break;
        const qsizetype end = text.indexOf(close, start, Qt::CaseSensitive);
        if (end < 0)
            break;
        result += QStringView(text).mid(from, start - from);
        from = end + close.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

QString RenameLinkFrames(AppState& app, const QString& text, const std::vector<CadreCopie>& frames)
{
    Procedure proc(app.errors(), "Download5", "RenameLinkFrames");
    QString result = text;
    for (const CadreCopie& frame : frames) {
        const QString copie = URLLocalHisto(app, frame.Adresse);
        // An empty src would put the name between every two characters.
        if (copie.isEmpty() || frame.Src.isEmpty())
            continue;
        result.replace(frame.Src, copie, Qt::CaseInsensitive);
    }
    return result;
}

QString TexteCopie(AppState& app, const DocumentCopie& document, const QString& htmlFolder)
{
    Procedure proc(app.errors(), "Download5", "WriteDocToFile", {document.Adresse});
    QString text = QStringLiteral("<!URL=") + document.Adresse + u'>' + kCrLf + document.OuterHtml;
    text = makeRelocatable(text, htmlFolder);
    if (document.Frameset)
        text = StripScripts(RenameLinkFrames(app, text, document.Cadres));
    else
        text = InsereScriptErreurs(text);
    if (document.Doctype.isEmpty())
        return text;
    // Right after the address line, before anything the copy adds.
    const qsizetype lineEnd = text.indexOf(kCrLf);
    const qsizetype rest = lineEnd < 0 ? text.size() : lineEnd + 2;
    return text.left(lineEnd < 0 ? text.size() : lineEnd) + kCrLf + document.Doctype + kCrLf +
           text.mid(rest);
}

bool EcrireCopie(AppState& app, const QString& path, const QString& text)
{
    Procedure proc(app.errors(), "Download5", "WriteDocToFile", {path});
    if (QFileInfo::exists(path))
        return false;
    // Written whole or not at all: a copy cut short would never be written again.
    return proc.step(14, [&] { textfile::writeWhole(path, text + kCrLf); });
}

} // namespace keo
