#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

namespace keo {

class EditorPage;

// The edited document as KEO's editing script sees it: scripts run on it in KEO's own
// world. A handle only; it is empty once the editor is gone.
class EditorDom
{
public:
    EditorDom() = default;
    explicit EditorDom(EditorPage* page);

    bool isNull() const { return m_page.isNull(); }
    QUrl url() const;
    // `done` gets the script's value, unless the editor is gone by then.
    void run(const QString& script, std::function<void(const QVariant&)> done = {}) const;

private:
    QPointer<EditorPage> m_page;
};

} // namespace keo
