#pragma once

#include "core/notes/ModelsView.h"

#include <QDialog>

namespace keo {

class AppState;
class ModelsViewCtl;

// "Changer de modèle pour la mise en page": the template chooser; every choice takes effect
// at once and "Annuler" puts back the template current when the dialog opened.
class FormNewModele : public QDialog
{
    Q_OBJECT

public:
    explicit FormNewModele(AppState& app, QWidget* parent = nullptr);

    // Shows the dialog modally; true when it was left with "Valider".
    static bool Choisir(AppState& app, QWidget* parent);

    ModelsViewCtl* ModelsViewCtl1() const { return m_ctl; }

public Q_SLOTS:
    void CmdValider_Click();
    void CmdAnnuler_Click();
    // Closing the window any other way is "Annuler".
    void reject() override;

private:
    AppState& m_app;
    NewModeleChoice m_choice;
    ModelsViewCtl* m_ctl = nullptr;
};

} // namespace keo
