#pragma once

#include <QtGlobal>

namespace keo::test {

// A port of 127.0.0.1 bound for the whole run and never listened on: a connection to it is
// refused at once, and no other process can open a server there meanwhile.
class ClosedPort
{
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    bool isValid() const { return m_socket >= 0; }
    quint16 port() const { return m_port; }

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

} // namespace keo::test
