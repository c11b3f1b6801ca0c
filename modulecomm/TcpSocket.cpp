// POSIX implementation of the module socket.
#include "TcpSocket.h"

#include "SocketErrors.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Closing in the destructor means the descriptor does not outlive the object.
TcpSocket::~TcpSocket() {
    Close();
}

int TcpSocket::Create() {
    // Any socket made before is closed first, so a second Create does not leave its descriptor
    // open.
    Close();
    // Non-blocking, so connect, send and recv return at once; close-on-exec keeps the descriptor
    // out of child processes.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return SocketErrorFromErrno(errno);
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    fd_ = fd;
    return 0;
}

void TcpSocket::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

int TcpSocket::Connect(const char* dottedAddress, std::uint16_t port) {
    // Without Create there is no descriptor, and this reads as a bad-descriptor error.
    if (fd_ < 0) {
        return SocketErrorFromErrno(EBADF);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // inet_pton gives 1 only for a valid dotted IPv4 address; names are not looked up.
    if (::inet_pton(AF_INET, dottedAddress, &address.sin_addr) != 1) {
        return SockErrInvalidArgument;
    }
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return 0;
    }
    // errno goes through ConnectErrorFromErrno into the codes the header lists.
    return ConnectErrorFromErrno(errno);
}

int TcpSocket::ConnectResult() {
    if (fd_ < 0) {
        return SocketErrorFromErrno(EBADF);
    }
    pollfd entry{fd_, POLLOUT, 0};
    // Not writable within a zero wait: the connect is still under way.
    if (::poll(&entry, 1, 0) <= 0) {
        return SockErrWouldBlock;
    }
    int error = 0;
    socklen_t length = sizeof error;
    // Once the socket is writable, SO_ERROR holds the connect's outcome: 0 for success, otherwise
    // its errno.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        return SocketErrorFromErrno(errno);
    }
    return error == 0 ? 0 : ConnectErrorFromErrno(error);
}

namespace {

bool WaitFor(int fd, short events, int timeoutMs) {
    if (fd < 0) {
        return false;
    }
    pollfd entry{fd, events, 0};
    for (;;) {
        // A negative timeout polls without waiting instead of blocking; after EINTR the whole
        // timeout is waited again.
        int ready = ::poll(&entry, 1, timeoutMs < 0 ? 0 : timeoutMs);
        if (ready >= 0) {
            return ready > 0;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

} // namespace

bool TcpSocket::WaitWritable(int timeoutMs) {
    return WaitFor(fd_, POLLOUT, timeoutMs);
}

bool TcpSocket::WaitReadable(int timeoutMs) {
    return WaitFor(fd_, POLLIN, timeoutMs);
}

int TcpSocket::Send(const std::uint8_t* data, std::size_t length, std::size_t& sent) {
    sent = 0;
    if (fd_ < 0) {
        return SocketErrorFromErrno(EBADF);
    }
    // MSG_NOSIGNAL: a peer that has gone must give an error, not end the program.
    ssize_t n = ::send(fd_, data, length, MSG_NOSIGNAL);
    if (n < 0) {
        return SocketErrorFromErrno(errno);
    }
    // May be less than length; the rest is the caller's to send again.
    sent = static_cast<std::size_t>(n);
    return 0;
}

int TcpSocket::Receive(std::uint8_t* buffer, std::size_t length, std::size_t& received) {
    received = 0;
    if (fd_ < 0) {
        return SocketErrorFromErrno(EBADF);
    }
    ssize_t n = ::recv(fd_, buffer, length, 0);
    if (n < 0) {
        return SocketErrorFromErrno(errno);
    }
    // 0 here is the orderly end of the stream.
    received = static_cast<std::size_t>(n);
    return 0;
}

bool TcpSocket::PeerClosed() {
    if (fd_ < 0) {
        return false;
    }
    // POLLRDHUP, a Linux flag, reports a peer that has shut down its sending side.
    pollfd entry{fd_, POLLIN | POLLRDHUP, 0};
    if (::poll(&entry, 1, 0) <= 0) {
        return false;
    }
    if (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) {
        return true;
    }
    // Readable: data waiting (still open) or the end of the stream.
    std::uint8_t byte;
    // MSG_PEEK leaves the byte for the next Receive; 0 means end of stream, while EAGAIN or EINTR
    // mean the connection is still open.
    ssize_t n = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

void TcpSocket::DiscardPending() {
    if (fd_ < 0) {
        return;
    }
    // Bounded, so that a peer that never stops sending cannot hold us here.
    std::uint8_t scratch[512];
    // At most 256 reads of 512 bytes, 131072 bytes in all; stops once nothing is pending, at end
    // of stream, or on an error.
    for (int round = 0; round < 256; ++round) {
        if (::recv(fd_, scratch, sizeof scratch, MSG_DONTWAIT) <= 0) {
            return;
        }
    }
}
