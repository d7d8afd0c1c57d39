#pragma once

#include <QtGlobal>

namespace keo::test {

// A free port of 127.0.0.1, held by a listening socket from before the application exists
// until the web server takes the socket over: the browser learns the port at its start, and
// no other process can take the port in between. A closed one is bound for the whole run and
// never listened on: a connection to it is refused at once.
class ReservedPort
{
public:
    enum Kind { Listening, Closed };
    explicit ReservedPort(Kind kind = Listening);
    ~ReservedPort();
    ReservedPort(const ReservedPort&) = delete;
    ReservedPort& operator=(const ReservedPort&) = delete;

    bool isValid() const { return m_socket >= 0; }
    quint16 port() const { return m_port; }

    // The listening socket, which the caller closes from now on; -1 when already taken.
    int take();

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

} // namespace keo::test
