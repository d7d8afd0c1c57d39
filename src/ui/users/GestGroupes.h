#pragma once

#include <QWidget>

namespace keo {

class AppState;

// The group panel of the administration panel's "Groupes" tab.
class GestGroupes : public QWidget
{
    Q_OBJECT

public:
    explicit GestGroupes(AppState& app, QWidget* parent = nullptr);

    // Reads the groups and the registered users again.
    void Init();

Q_SIGNALS:
    // Users were registered or removed: the list beside the tabs must be read again.
    void usersChanged();

private:
    AppState& m_app;
};

} // namespace keo
