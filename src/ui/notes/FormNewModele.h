#pragma once

#include "core/notes/ModelsView.h"

#include <QDialog>

namespace keo {

class ErrorHandler;
class Dialogs;
struct AppSettings;
class ProgramFolder;
class ModelsViewCtl;

// "Changer de modèle pour la mise en page": the template chooser; every choice takes effect
// at once and "Annuler" puts back the template current when the dialog opened.
class FormNewModele : public QDialog
{
    Q_OBJECT

public:
    explicit FormNewModele(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                           ProgramFolder& program, QWidget* parent = nullptr);

    // Shows the dialog modally; true when it was left with "Valider".
    static bool Choose(ErrorHandler& errors, Dialogs& dialogs, AppSettings& settings,
                       ProgramFolder& program, QWidget* parent);

    ModelsViewCtl* ModelsViewCtl1() const { return m_ctl; }

public Q_SLOTS:
    void CmdValider_Click();
    void CmdAnnuler_Click();
    // Closing the window any other way is "Annuler".
    void reject() override;

private:
    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    AppSettings& m_settings;
    ProgramFolder& m_program;
    NewTemplateChoice m_choice;
    ModelsViewCtl* m_ctl = nullptr;
};

} // namespace keo
