/*
 * Replaces a view's right-click menu with the engine's standard menu cut down to the entries
 * listed in kTextes, each retitled in French. The captions are set on the page's own actions, so
 * the standard menu shows them when it is built. Every entry that is not listed, apart from
 * separators, is removed before the menu pops up, at the point where the person clicked.
 */
#include "FrenchContextMenu.h"

#include <QMenu>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <utility>

namespace keo {

namespace {

using Action = QWebEnginePage::WebAction;

// Pairs each kept engine action with its French caption. The same table also decides which menu
// entries survive.
const std::pair<Action, const char*> kTextes[] = {
    {QWebEnginePage::Back, "Précédent"},
    {QWebEnginePage::Forward, "Suivant"},
    {QWebEnginePage::Reload, "Actualiser"},
    {QWebEnginePage::Stop, "Arrêter"},
    {QWebEnginePage::Cut, "Couper"},
    {QWebEnginePage::Copy, "Copier"},
    {QWebEnginePage::Paste, "Coller"},
    {QWebEnginePage::PasteAndMatchStyle, "Coller sans la mise en forme"},
    {QWebEnginePage::Undo, "Annuler"},
    {QWebEnginePage::Redo, "Rétablir"},
    {QWebEnginePage::SelectAll, "Tout sélectionner"},
    {QWebEnginePage::OpenLinkInThisWindow, "Ouvrir le lien"},
    {QWebEnginePage::OpenLinkInNewWindow, "Ouvrir le lien dans une nouvelle fenêtre"},
    {QWebEnginePage::CopyLinkToClipboard, "Copier l'adresse du lien"},
    {QWebEnginePage::CopyImageToClipboard, "Copier l'image"},
    {QWebEnginePage::CopyImageUrlToClipboard, "Copier l'adresse de l'image"},
};

} // namespace

void frenchContextMenu(QWebEngineView* view)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew at each request, so captions and filtering always apply to the view's
    // current page.
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [view](const QPoint& at) {
        // Named at each opening: the view may have been given another page since.
        QWebEnginePage* page = view->page();
        for (const auto& [action, texte] : kTextes)
            page->action(action)->setText(QString::fromUtf8(texte));
        QMenu* menu = view->createStandardContextMenu();
        for (QAction* entry : menu->actions()) {
            // Separators stay. Any other entry is kept only when it is the page's own action for
            // one of the table's entries.
            bool connue = entry->isSeparator();
            for (const auto& [action, texte] : kTextes)
                connue = connue || entry == page->action(action);
            if (!connue)
                menu->removeAction(entry);
        }
        // The menu deletes itself once it has been shown and closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // When every entry was removed, nothing pops up. The empty menu is deleted at once, since
        // it would never be closed.
        if (menu->actions().isEmpty())
            delete menu;
        else
            menu->popup(view->mapToGlobal(at));
    });
}

} // namespace keo
