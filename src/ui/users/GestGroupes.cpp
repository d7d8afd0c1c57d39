#include "GestGroupes.h"

namespace keo {

GestGroupes::GestGroupes(AppState& app, QWidget* parent) : QWidget(parent), m_app(app) {}

void GestGroupes::Init() {}

} // namespace keo
