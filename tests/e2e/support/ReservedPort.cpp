/*
 * Holds a free loopback port through a socket bound to port 0, which the kernel fills in. take()
 * passes the descriptor on, so the destructor closes it only while it is still owned.
 */
#include "ReservedPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace keo::test {

ReservedPort::ReservedPort(Kind kind)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    // If any step fails, the socket is closed and the object stays invalid with port 0.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        (kind == Listening && ::listen(fd, SOMAXCONN) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    m_socket = fd;
    m_port = ntohs(address.sin_port);
}

ReservedPort::~ReservedPort()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

int ReservedPort::take()
{
    const int fd = m_socket;
    m_socket = -1;
    return fd;
}

} // namespace keo::test
