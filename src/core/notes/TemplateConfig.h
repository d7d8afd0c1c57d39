#pragma once

#include "TemplateChoice.h"

#include <QString>

namespace keo {

class Dialogs;
class ErrorHandler;

// The configuration side of note templates: the default template laid out in the templates
// folder and the template that KEO.ini names.
class TemplateConfig
{
public:
    TemplateConfig(ErrorHandler& errors, Dialogs& dialogs, TemplateChoice templates);

    // Copies the delivered default template files that are missing from the templates folder
    // and, when it copied any, rewrites modele_defaut.txt to its four lines.
    void ModeleDefault();

    // Given the normalised lines that follow [MODELE]: selects the configured template.
    // Returns whether the first line was the "NOM=" line it used.
    bool Read_Modele(const QString& sectionText);

    // Reads and validates a template description file of the templates folder; on success it
    // becomes the current template.
    bool Read_File_Modele(const QString& name);

    // The description of the current template ("DESCRIPTION=" line), or empty.
    QString ReadDescriptionModele() const;

private:
    // Whether `name` is a file of the templates folder, and not a path leading elsewhere.
    bool isTemplateFile(const QString& name) const;

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    TemplateChoice m_templates;
};

} // namespace keo
