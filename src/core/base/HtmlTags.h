#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace keo {

// A small reading of serialised HTML, enough to rewrite a saved page: its tags, their
// attributes, and replacements of parts of the text.

// One tag of the text: from its "<" to its ">" inclusive.
struct HtmlTag
{
    qsizetype debut = 0;
    qsizetype fin = 0; // just after ">"
    qsizetype finNom = 0;
    QString nom; // upper case
    bool fermante = false;
};

struct HtmlAttribute
{
    QString nom;                // lower case
    qsizetype debutValeur = -1; // in the text; -1 without a value
    qsizetype finValeur = -1;
    QString valeur;
};

// Replacements of separate parts of the text, made in one pass over it.
struct TextReplacement
{
    qsizetype debut;
    qsizetype fin;
    QString texte;
};

// Calls `visit` for every tag, in order; comments, declarations and the content of scripts
// and styles are passed over.
void forEachTag(const QString& text, const std::function<void(const HtmlTag&)>& visit);

// The attributes of a tag, names in lower case, values without their quotes.
QList<HtmlAttribute> attributesOf(const QString& text, const HtmlTag& balise);

// The text with each replacement made; the parts do not overlap.
QString applyReplacements(const QString& text, std::vector<TextReplacement> remplacements);

} // namespace keo
