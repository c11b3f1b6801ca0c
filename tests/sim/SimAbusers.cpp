// The abusing clients and the honest one.
#include "SimAbusers.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// The socket is nonblocking, so the descriptor comes back while the connect may still be in
// progress; call WaitConnected before relying on it. The caller owns the descriptor and must close
// it. Any connect failure other than EINPROGRESS closes the socket and gives -1.
int StartConnection(const std::string& address, int receiveBuffer) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // Applied before connect, while the connection has not yet negotiated the window it
    // advertises. Zero leaves the system default.
    if (receiveBuffer != 0) {
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(ModulePort);
    ::inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    // A nonblocking connect normally fails with EINPROGRESS, which is not an error here.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 &&
        errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writability only means the connect attempt has finished, whether it succeeded or failed, so
// SO_ERROR has to tell the two apart. A timeout or a poll error gives false.
bool WaitConnected(int fd, int waitMs) {
    pollfd entry{fd, POLLOUT, 0};
    if (::poll(&entry, 1, waitMs) <= 0) {
        return false;
    }
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool ClosedByPeer(int fd, int waitMs) {
    // The deadline is fixed once, so replies that keep arriving cannot stretch the total wait past
    // waitMs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd entry{fd, POLLIN, 0};
        // A deadline already past is clamped to 0, which makes one last check without waiting.
        if (::poll(&entry, 1, left < 0 ? 0 : static_cast<int>(left)) <= 0) {
            return false;
        }
        char buffer[65536];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // 0 bytes is an orderly end of stream, and any real error such as a reset also counts as
        // closed. Data that was read is dropped and the loop waits again. EAGAIN and EINTR just
        // retry.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            return true;
        }
    }
}

bool PeerHungUp(int fd) {
    // The timeout is zero and nothing is read, so unread replies stay in the socket buffer.
    // POLLHUP and POLLERR are reported even when they are not requested.
    pollfd entry{fd, POLLRDHUP, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

unsigned SendUnreadRequests(int fd, unsigned count, int waitMs) {
    // As it goes on the wire: the transport is not there to complete the header.
    std::uint8_t request[BrmHeaderBytes + 8];
    WriteHeader(request, BRM_APP_CMD{sizeof request, 0, BrmMagic, CmdReadRioCfg, 1, 0});
    const std::uint32_t offset = 0;
    const std::uint32_t bytes = RioCfgChunkBytes;
    std::memcpy(request + BrmHeaderBytes, &offset, 4);
    std::memcpy(request + BrmHeaderBytes + 4, &bytes, 4);
    // All the requests are joined into one buffer, so the loop below pushes them as one continuous
    // stream.
    std::vector<std::uint8_t> all;
    for (unsigned i = 0; i < count; ++i) {
        all.insert(all.end(), request, request + sizeof request);
    }
    std::size_t done = 0;
    while (done < all.size()) {
        // With MSG_NOSIGNAL a reset peer gives EPIPE instead of a SIGPIPE that would end the test
        // process.
        ssize_t n = ::send(fd, all.data() + done, all.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            break;
        }
        pollfd entry{fd, POLLOUT, 0};
        // If the socket accepts nothing for waitMs, the peer has stopped draining the connection,
        // and sending ends there.
        if (::poll(&entry, 1, waitMs) <= 0) {
            break;
        }
    }
    // Integer division counts only whole requests. For example, three and a half requests' worth
    // of bytes returns 3.
    return static_cast<unsigned>(done / sizeof request);
}

bool SendGarbage(int fd) {
    std::uint8_t bytes[BrmHeaderBytes];
    // Only the header goes out. Its first field, which SendUnreadRequests fills with the whole
    // request's size, is 4 here.
    WriteHeader(bytes, BRM_APP_CMD{4, 0, BrmMagic, CmdReadModuleInfo, 0, 0});
    // A partial send counts as failure, just like an error.
    return ::send(fd, bytes, sizeof bytes, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof bytes);
}

std::string LocalName(int fd) {
    sockaddr_in own{};
    socklen_t size = sizeof own;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &size) != 0) {
        return "";
    }
    // The text starts empty, so a failed inet_ntop still yields ":port".
    char text[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &own.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(own.sin_port));
}

TimedExchange HonestRead(ModuleConnection& connection) {
    std::uint8_t request[BrmHeaderBytes + 8];
    // Unlike SendUnreadRequests, the header comes from RequestHeader with an 8-byte payload: the
    // offset and the byte count.
    WriteHeader(request, RequestHeader(CmdReadRioCfg, 8));
    const std::uint32_t offset = 0;
    const std::uint32_t bytes = RioCfgChunkBytes;
    std::memcpy(request + BrmHeaderBytes, &offset, 4);
    std::memcpy(request + BrmHeaderBytes + 4, &bytes, 4);
    std::uint8_t reply[ReplyBytesReadRioCfg];
    // Only ExecuteCommand is timed, not the building of the request.
    const auto start = std::chrono::steady_clock::now();
    TimedExchange exchange;
    exchange.Result = connection.ExecuteCommand(request, reply, CommandTimeoutMs);
    // A double in milliseconds keeps fractions of a millisecond.
    exchange.Ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return exchange;
}
