#pragma once

#include "CopyBudget.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace keo {

// A file that a page's style names, as one save could have it: empty when it could not.
struct StyleResource
{
    QByteArray contenu;
    bool obtenue = false;
    bool feuille = false; // a style sheet, whose own references count too
    LeftOut leftOut = LeftOut::No;
};

// What one save fetched, by address (encoded, without fragment).
using FetchedStyleResources = QHash<QString, StyleResource>;

// The addresses a piece of CSS read from `base` names: style sheets (its imports) and other
// files. Each address is added once to its list.
struct StyleAddresses
{
    QStringList sheets;
    QStringList files;
    void add(const QString& css, const QUrl& base);
};

// A style sheet's bytes as text and back, every byte kept whatever the sheet's charset:
// addresses in CSS are plain ASCII.
QString sheetText(const QByteArray& contenu);

// The style side of one local copy: the saved HTML's STYLE elements, style attributes and
// style sheet links lead to files of the copy's image folder, and each sheet put there leads
// to the files it names, down to the last import. A file the save could not have is named by
// its full address, so that the copy still finds it on the web.
class StyleCopy
{
public:
    // `dossier`: the image folder's name as the copy names it ("B.img"); `nomsPris`: the
    // files the folder holds already.
    StyleCopy(const FetchedStyleResources& chargees, QString dossier, const QStringList& nomsPris);

    // Whether a file of that size may be one of the fetched sheets.
    bool sheetSizeAllowed(qint64 taille) const;
    // A file of the engine's save: when it holds a fetched sheet, that sheet keeps its name.
    void fileSaved(const QString& nom, const QByteArray& contenu);

    // The HTML with its style references rewritten, read from `adresse` (or its BASE).
    QString html(const QString& html, const QString& adresse);

    // Asked before a fetched file is put in the folder, with its address and size: a file it
    // refuses keeps its address on the web.
    using Admission = std::function<bool(const QString& address, qint64 size)>;
    void setAdmission(Admission admit) { m_admit = std::move(admit); }

    // The files to put in the folder, sheets rewritten: the names and their contents.
    const QList<QPair<QString, QByteArray>>& files() const { return m_files; }
    // The addresses named by the copy's style that the save could not have.
    int manquantes() const { return int(m_manquantes.size()); }
    const QSet<QString>& missing() const { return m_manquantes; }

private:
    QString css(const QString& texte, const QUrl& base, const QString& prefixe);
    QString local(const QUrl& url, bool feuille);
    QString nameFor(const QUrl& url);

    const FetchedStyleResources& m_chargees;
    QString m_dossier;
    QSet<QString> m_nomsPris;       // lower case
    QHash<QString, QString> m_noms; // address -> name in the folder
    QSet<QString> m_ecrits;
    QStringList m_reconnues;                  // fetched sheets the engine saved too
    QHash<QByteArray, QString> m_savedSheets; // content -> address
    QList<QPair<QString, QByteArray>> m_files;
    QSet<QString> m_manquantes;
    Admission m_admit;
    QSet<QString> m_refused;
};

} // namespace keo
