#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

class QWebEnginePage;

namespace keo {

// Writes, in the folder of a save the web engine did not end in time, the page as it stands
// in the window, in the form the engine gives its own: the files that saving wrote take the
// place of the page's images, and the text says it is a partial copy. Done at once, or
// `done(false)` when the page does not answer within ten seconds.
class PartialSnapshot : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(bool written)>;
    // `target` is the main file of the save, `resourcesFolder` the folder of its resources.
    static void write(QWebEnginePage* page, const QString& target, const QString& resourcesFolder,
                      Done done);
    // The note the partial copy shows above the page.
    static QString note();

private:
    PartialSnapshot(QWebEnginePage* page, QString target, Done done);
    void start(const QString& resourcesFolder);
    void onPage(const QVariant& result);
    void end(bool written);

    QPointer<QWebEnginePage> m_page;
    QString m_target;
    Done m_done;
    QTimer m_limit;
};

} // namespace keo
