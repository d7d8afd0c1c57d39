/*
 * Keeps a guarded pointer to the page: url and run reach it while it lives, and do nothing once it
 * is gone.
 */
#include "EditorDom.h"

#include "EditorPage.h"

namespace keo {

EditorDom::EditorDom(EditorPage* page) : m_page(page) {}

QUrl EditorDom::url() const
{
    return m_page ? m_page->url() : QUrl();
}

void EditorDom::run(const QString& script, std::function<void(const QVariant&)> done) const
{
    if (m_page)
        m_page->run(script, std::move(done));
}

} // namespace keo
