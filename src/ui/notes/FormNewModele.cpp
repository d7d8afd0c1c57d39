#include "FormNewModele.h"

namespace keo {

FormNewModele::FormNewModele(AppState& app, QWidget* parent) : QDialog(parent), m_app(app) {}

bool FormNewModele::Choisir(AppState& app, QWidget* parent)
{
    FormNewModele form(app, parent);
    return form.exec() == QDialog::Accepted;
}

} // namespace keo
