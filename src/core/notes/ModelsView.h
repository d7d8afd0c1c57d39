#pragma once

#include "TemplateChoice.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace keo {

class Dialogs;
class ErrorHandler;

// A template of the templates folder as the chooser lists it.
struct TemplateEntry
{
    QString fileName;
    QString description;
};

// The template chooser's logic (ModelsViewCtl): the list of templates of the templates
// folder and the selection that makes a template current.
class ModelsView
{
public:
    ModelsView(ErrorHandler& errors, Dialogs& dialogs, TemplateChoice templates);

    // Lists the templates and selects the current one.
    void Init();

    const QList<TemplateEntry>& entries() const { return m_entries; }
    QStringList descriptions() const;
    // -1 when no entry is selected.
    int selectedIndex() const { return m_selected; }

    // An entry chosen by the person or by the program: the template becomes current when it
    // reads well (otherwise its message has been shown). Returns whether it did.
    bool Select(int index);

    // The preview of the last template that became current here; empty for none.
    const QString& picturePath() const { return m_picture; }

private:
    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    TemplateChoice m_templates;
    QList<TemplateEntry> m_entries;
    int m_selected = -1;
    QString m_picture;
};

// The dialog "Changer de modèle pour la mise en page" (FormNewModele): every choice takes
// effect at once; "Annuler" puts back the template current when the dialog opened.
class NewTemplateChoice
{
public:
    NewTemplateChoice(ErrorHandler& errors, Dialogs& dialogs, TemplateChoice templates);

    void Open();
    ModelsView& view() { return m_view; }
    void Valider() {}
    void Annuler();

private:
    TemplateChoice m_templates;
    ModelsView m_view;
    QStringList m_remembered;
};

// Copies into the templates folder each file of the program folder's "modeles_livres" (the
// templates delivered besides the default one) that it does not hold yet.
void CopyDeliveredTemplates(ErrorHandler& errors, const TemplateChoice& templates);

} // namespace keo
