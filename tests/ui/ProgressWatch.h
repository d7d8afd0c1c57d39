/*
 * Watches every widget shown in the application through an event filter on qApp and records each
 * ArchiveProgressWindow as it appears. Each file the window announces is then appended to that
 * window's run.
 */
#pragma once

#include "ui/users/ArchiveProgressWindow.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace keo::test {

// The progress windows as they come up: their title and first label then, and every file
// they show.
class ProgressWatch : public QObject
{
public:
    struct Run
    {
        QString title;
        QString label1;
        QString waiting;
        bool modal = false;
        QStringList files;
    };

    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    QList<Run> runs;
    QPointer<ArchiveProgressWindow> last;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* window = qobject_cast<ArchiveProgressWindow*>(object);
        // Returning false lets every event through, so the watched windows behave as they would
        // without the watch.
        if (event->type() != QEvent::Show || !window)
            return false;
        last = window;
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        // The first two QLabel children found give label1 and waiting.
        runs.append({window->windowTitle(),
                     labels.value(0)->text(),
                     labels.value(1)->text(),
                     window->isModal(),
                     {}});
        const int index = runs.size() - 1;
        // A window shown a second time would stay connected to its older run as well; dropping the
        // old connection sends its files only to the newest run. That run is reached by index
        // because the list may reallocate.
        disconnect(window, &ArchiveProgressWindow::fileShown, this, nullptr);
        connect(window, &ArchiveProgressWindow::fileShown, this,
                [this, index](const QString& text) { runs[index].files << text; });
        return false;
    }
};

} // namespace keo::test
