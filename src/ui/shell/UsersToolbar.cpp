/*
 * Builds the main window's five toolbar actions from a table and reports each click as the
 * action's position in that table.
 */
#include "UsersToolbar.h"

#include "ui/resources/ImageStrip.h"

#include <QAction>
#include <iterator>

namespace keo {
namespace {

struct ButtonSpec
{
    const char* name;
    const char* caption;
    const char* tooltip;
    int image;
};

// In button order; the image is the picture's index in the strip.
const ButtonSpec kButtons[] = {
    {"Quitter", "Quitter", "Quitter le logiciel", 0},
    {"Naviguer", "Naviguer", "Naviguer", 2},
    {"PrendreDesNotes", "Prendre des notes", "Prendre des notes", 3},
    {"Gerer", "Gérer", "Gérer les utilisateurs", 1},
    {"APropos", "A propos", "A propos", 4},
};

} // namespace

UsersToolbar::UsersToolbar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("Toolbar1"));
    setMovable(false);
    setFloatable(false);
    setIconSize({24, 24});
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    const QList<QIcon> strip = toolbarImageStrip();
    // The emitted index is the row in kButtons, so the table's order must match the Button enum.
    // The picture index is separate, so Gerer, fourth in the table, uses picture 1.
    for (int index = 0; index < static_cast<int>(std::size(kButtons)); ++index) {
        const ButtonSpec& spec = kButtons[index];
        // QList::value gives an empty icon when the strip has no such picture.
        QAction* action = addAction(strip.value(spec.image), QString::fromUtf8(spec.caption));
        // Object names such as "ButtonGerer".
        action->setObjectName(QStringLiteral("Button") + QLatin1String(spec.name));
        action->setToolTip(QString::fromUtf8(spec.tooltip));
        connect(action, &QAction::triggered, this, [this, index] { Q_EMIT ButtonClick(index); });
    }
}

} // namespace keo
