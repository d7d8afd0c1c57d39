#pragma once

#include <QDialog>

namespace keo {

class AppState;

// "Changer de modèle pour la mise en page": the template chooser; every choice takes effect
// at once and "Annuler" puts back the template current when the dialog opened.
class FormNewModele : public QDialog
{
    Q_OBJECT

public:
    explicit FormNewModele(AppState& app, QWidget* parent = nullptr);

    // Shows the dialog modally; true when it was left with "Valider".
    static bool Choisir(AppState& app, QWidget* parent);

private:
    AppState& m_app;
};

} // namespace keo
