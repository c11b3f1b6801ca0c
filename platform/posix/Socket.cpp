// POSIX sockets.
#include "Socket.h"

#include "posix/SocketErrno.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int Fd(SocketHandle handle) {
    return static_cast<int>(handle);
}

// Turns off Nagle batching so small writes go out at once. A failure here is ignored.
void NoDelay(int fd) {
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Polls one descriptor and restarts with the full timeout after EINTR. A negative timeout becomes
// 0, which is an immediate check, not an endless wait. Returns true once poll reports any event,
// including error and hang-up.
bool WaitFor(int fd, short events, int timeoutMs) {
    if (fd < 0) {
        return false;
    }
    pollfd entry{fd, events, 0};
    for (;;) {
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

bool ParseIPv4(const std::string& text, std::uint32_t& address) {
    in_addr parsed{};
    if (::inet_pton(AF_INET, text.c_str(), &parsed) != 1) {
        return false;
    }
    address = ntohl(parsed.s_addr);
    return true;
}

// ---- TcpSocket -------------------------------------------------------------

TcpSocket::~TcpSocket() {
    Close();
}

// The moved-from socket is left empty, so only one object ever closes the descriptor.
TcpSocket::TcpSocket(TcpSocket&& other) noexcept : handle_(other.handle_) {
    other.handle_ = NoSocket;
}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        other.handle_ = NoSocket;
    }
    return *this;
}

int TcpSocket::Create() {
    // Any open descriptor is closed first. The new socket is non-blocking, so Connect usually
    // reports would-block, and then WaitWritable and ConnectResult follow.
    Close();
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return SocketErrorFromErrno(errno);
    }
    NoDelay(fd);
    handle_ = fd;
    return 0;
}

void TcpSocket::Close() {
    if (handle_ != NoSocket) {
        ::close(Fd(handle_));
        handle_ = NoSocket;
    }
}

// Returns 0, SockErrWouldBlock while the non-blocking connect is under way, or a mapped error. A
// malformed address is rejected before the socket is touched.
int TcpSocket::Connect(const char* dottedAddress, std::uint16_t port) {
    if (handle_ == NoSocket) {
        return SocketErrorFromErrno(EBADF);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_pton(AF_INET, dottedAddress, &address.sin_addr) != 1) {
        return SockErrInvalidArgument;
    }
    if (::connect(Fd(handle_), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return 0;
    }
    return ConnectErrorFromErrno(errno);
}

// Checks without waiting. Not yet writable means still connecting. Once the socket is writable,
// SO_ERROR holds the connect's outcome, and 0 means success.
int TcpSocket::ConnectResult() {
    if (handle_ == NoSocket) {
        return SocketErrorFromErrno(EBADF);
    }
    pollfd entry{Fd(handle_), POLLOUT, 0};
    if (::poll(&entry, 1, 0) <= 0) {
        return SockErrWouldBlock;
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(Fd(handle_), SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        return SocketErrorFromErrno(errno);
    }
    return error == 0 ? 0 : ConnectErrorFromErrno(error);
}

bool TcpSocket::WaitWritable(int timeoutMs) {
    return WaitFor(Fd(handle_), POLLOUT, timeoutMs);
}

bool TcpSocket::WaitReadable(int timeoutMs) {
    return WaitFor(Fd(handle_), POLLIN, timeoutMs);
}

// A single send call, so sent may be less than length. A full send buffer gives the mapped EAGAIN
// error with sent 0.
int TcpSocket::Send(const std::uint8_t* data, std::size_t length, std::size_t& sent) {
    sent = 0;
    if (handle_ == NoSocket) {
        return SocketErrorFromErrno(EBADF);
    }
    // MSG_NOSIGNAL: a peer that has gone must give an error, not end the program.
    ssize_t n = ::send(Fd(handle_), data, length, MSG_NOSIGNAL);
    if (n < 0) {
        return SocketErrorFromErrno(errno);
    }
    sent = static_cast<std::size_t>(n);
    return 0;
}

// A result of 0 with received 0 means the peer closed its side, and the caller must tell this
// apart from an empty read.
int TcpSocket::Receive(std::uint8_t* buffer, std::size_t length, std::size_t& received) {
    received = 0;
    if (handle_ == NoSocket) {
        return SocketErrorFromErrno(EBADF);
    }
    ssize_t n = ::recv(Fd(handle_), buffer, length, 0);
    if (n < 0) {
        return SocketErrorFromErrno(errno);
    }
    received = static_cast<std::size_t>(n);
    return 0;
}

// A check that never waits. POLLRDHUP is Linux-specific and reports that the peer has shut down
// its writing side.
bool TcpSocket::PeerClosed() {
    if (handle_ == NoSocket) {
        return false;
    }
    pollfd entry{Fd(handle_), POLLIN | POLLRDHUP, 0};
    if (::poll(&entry, 1, 0) <= 0) {
        return false;
    }
    if (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) {
        return true;
    }
    // Readable: data waiting (still open) or the end of the stream.
    std::uint8_t byte;
    // MSG_PEEK leaves any waiting byte for Receive. A return of 0 means end of stream, and any
    // error other than would-block or interruption also counts as closed.
    ssize_t n = ::recv(Fd(handle_), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

void TcpSocket::DiscardPending() {
    if (handle_ == NoSocket) {
        return;
    }
    // Bounded, so that a peer that never stops sending cannot hold us here.
    std::uint8_t scratch[512];
    // At most 256 reads of 512 bytes, 128 KiB in all, are thrown away. Stops at the first read
    // that is empty, fails or would block.
    for (int round = 0; round < 256; ++round) {
        if (::recv(Fd(handle_), scratch, sizeof scratch, MSG_DONTWAIT) <= 0) {
            return;
        }
    }
}

// The kernel may round or double the requested size. A failure is ignored.
void TcpSocket::LimitSendBuffer(int bytes) {
    if (handle_ != NoSocket) {
        ::setsockopt(Fd(handle_), SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    }
}

void TcpSocket::ResetOnClose() {
    if (handle_ != NoSocket) {
        // No linger: the close sends a reset, which the peer sees as an error.
        linger abort{1, 0};
        ::setsockopt(Fd(handle_), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
}

// ---- TcpListener -----------------------------------------------------------

TcpListener::~TcpListener() {
    if (handle_ != NoSocket) {
        ::close(Fd(handle_));
    }
}

// createFailed separates a failure to make the socket from a bind or listen failure. Either way
// the return is a raw errno, not a mapped one.
int TcpListener::Listen(std::uint32_t address, std::uint16_t port, bool& createFailed) {
    createFailed = false;
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    where.sin_addr.s_addr = htonl(address);
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        createFailed = true;
        return errno;
    }
    // SO_REUSEADDR lets the port be bound again while old connections linger in TIME_WAIT.
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // On failure the descriptor is closed here, so handle_ keeps its earlier value.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        int error = errno;
        ::close(fd);
        return error;
    }
    handle_ = fd;
    return 0;
}

// Running out of resources is reported apart from other failures. Every other failure, including
// EAGAIN when no client waits, becomes NoneWaiting, with errno left in error.
AcceptResult TcpListener::Accept(TcpSocket& connection, std::string& peer, int& error) {
    error = 0;
    sockaddr_in from{};
    socklen_t fromBytes = sizeof from;
    int fd = ::accept4(Fd(handle_), reinterpret_cast<sockaddr*>(&from), &fromBytes,
                       SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        error = errno;
        if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
            return AcceptResult::OutOfResources;
        }
        return AcceptResult::NoneWaiting;
    }
    char address[INET_ADDRSTRLEN] = "?";
    ::inet_ntop(AF_INET, &from.sin_addr, address, sizeof address);
    peer = std::string(address) + ":" + std::to_string(ntohs(from.sin_port));
    NoDelay(fd);
    // connection takes ownership of the new descriptor, and any descriptor it held before is
    // closed first.
    connection.Close();
    connection.handle_ = fd;
    return AcceptResult::Accepted;
}

// ---- Waiting on many -------------------------------------------------------

int WaitForSockets(std::vector<SocketWatch>& watched, int timeoutMs) {
    // One pollfd is built per watch, in the same order, so each revents maps back by index.
    std::vector<pollfd> entries;
    entries.reserve(watched.size());
    for (const SocketWatch& watch : watched) {
        short events = 0;
        events |= (watch.Wanted & SocketReadable) != 0 ? POLLIN : 0;
        events |= (watch.Wanted & SocketWritable) != 0 ? POLLOUT : 0;
        // A negative descriptor is skipped by poll.
        entries.push_back({Fd(watch.Handle), events, 0});
    }
    // A negative timeout means an immediate check, not waiting forever.
    int ready = ::poll(entries.data(), entries.size(), timeoutMs < 0 ? 0 : timeoutMs);
    if (ready < 0) {
        // An interruption reports nothing ready rather than a failure. The Happened fields then
        // keep their old values.
        return errno == EINTR ? 0 : -1;
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
        const short got = entries[i].revents;
        unsigned happened = 0;
        happened |= (got & POLLIN) != 0 ? SocketReadable : 0u;
        happened |= (got & POLLOUT) != 0 ? SocketWritable : 0u;
        happened |= (got & POLLHUP) != 0 ? SocketHungUp : 0u;
        // POLLNVAL, a descriptor that is not open, is reported as a failure, just like POLLERR.
        // Hang-up and readiness can be set together.
        happened |= (got & (POLLERR | POLLNVAL)) != 0 ? SocketFailed : 0u;
        watched[i].Happened = happened;
    }
    return ready;
}

// If the pipe cannot be made, both ends stay unset and Wake does nothing.
SocketWaker::SocketWaker() {
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        read_ = fds[0];
        write_ = fds[1];
    }
}

SocketWaker::~SocketWaker() {
    if (read_ != NoSocket) {
        ::close(Fd(read_));
        ::close(Fd(write_));
    }
}

// The pipe is non-blocking, so when it is full the byte is dropped instead of blocking. The bytes
// already waiting keep the read end readable in any case.
void SocketWaker::Wake() {
    if (write_ != NoSocket) {
        char byte = 1;
        [[maybe_unused]] ssize_t n = ::write(Fd(write_), &byte, 1);
    }
}
