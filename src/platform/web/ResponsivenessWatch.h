#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWebEnginePage;

namespace keo {

// Asks a page a tiny question now and then, in KEO's own script world: a page that answers
// nothing for a while has a script that never gives the hand back, or a stuck renderer.
class ResponsivenessWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultDelayMs = 10000;
    // The silence after which a page no longer answers; tests shorten it.
    static void setDelay(int milliseconds);
    static int delay();

    explicit ResponsivenessWatch(QWebEnginePage* page);

    bool hung() const { return m_hung; }
    // While the page asks the pupil something (a script's box), its silence is no hang.
    void pause();
    void resume();
    // An answer, a new renderer or none: the silence counts from now.
    void restart();

Q_SIGNALS:
    void stoppedAnswering();
    void answeringAgain();

private:
    void tick();

    QWebEnginePage* m_page;
    QTimer m_timer;
    QElapsedTimer m_sinceAnswer;
    bool m_hung = false;
    int m_paused = 0;
};

} // namespace keo
