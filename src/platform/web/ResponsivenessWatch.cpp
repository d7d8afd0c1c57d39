/*
 * Watches a page for hangs. A timer asks the page to run "0" several times per delay, and each
 * answer restarts the silence clock. When the silence passes the delay, stoppedAnswering is
 * emitted once; an answer or a renderer change then emits answeringAgain. pause and resume nest by
 * a count, and while paused the silence does not grow.
 */
#include "ResponsivenessWatch.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <algorithm>

namespace keo {

namespace {

// One delay shared by every watch, kept as a function-local static.
int& delayMs()
{
    static int delay = ResponsivenessWatch::kDefaultDelayMs;
    return delay;
}

} // namespace

void ResponsivenessWatch::setDelay(int milliseconds)
{
    delayMs() = milliseconds;
}

int ResponsivenessWatch::delay()
{
    return delayMs();
}

ResponsivenessWatch::ResponsivenessWatch(QWebEnginePage* page) : QObject(page), m_page(page)
{
    // Several questions within the delay: one lost with a renderer that went away is no hang.
    m_timer.setInterval(std::max(100, delay() / 5));
    connect(&m_timer, &QTimer::timeout, this, &ResponsivenessWatch::tick);
    connect(page, &QWebEnginePage::renderProcessPidChanged, this, &ResponsivenessWatch::restart);
    m_sinceAnswer.start();
    m_timer.start();
}

void ResponsivenessWatch::pause()
{
    ++m_paused;
}

void ResponsivenessWatch::resume()
{
    // Extra resumes never take the count below zero; the silence counts anew, so time spent paused
    // is not taken for a hang.
    m_paused = std::max(0, m_paused - 1);
    m_sinceAnswer.restart();
}

void ResponsivenessWatch::restart()
{
    m_sinceAnswer.restart();
    if (m_hung) {
        m_hung = false;
        Q_EMIT answeringAgain();
    }
}

void ResponsivenessWatch::tick()
{
    // No renderer yet, or none any more: nothing to ask.
    if (m_paused > 0 || m_page->renderProcessPid() <= 0) {
        m_sinceAnswer.restart();
        return;
    }
    const QPointer<ResponsivenessWatch> self(this);
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                          [self](const QVariant&) {
                              if (self)
                                  self->restart();
                          });
    // The question goes out before the check, so the hang is judged on the answers to earlier
    // ticks.
    if (!m_hung && m_sinceAnswer.elapsed() > delay()) {
        m_hung = true;
        Q_EMIT stoppedAnswering();
    }
}

} // namespace keo
