#pragma once

#include <QWebEngineUrlRequestInterceptor>
#include <atomic>

namespace keo {

// What a page of the note-taking window may load: local files only while it is offline, and
// from a page read from the disk only the files of its own folder and below.
class NotesRequestRules : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void setOffline(bool offline) { m_offline = offline; }
    bool offline() const { return m_offline; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    std::atomic<bool> m_offline{true};
};

} // namespace keo
