// The scripted fake module.
#include "ScriptedPeer.h"

#include "BrmAppCmd.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Creates a pipe first. A byte written to it later stops the server thread. Binding and listening
// finish before the thread starts, so a client that connects as soon as the constructor returns
// waits in the listen queue rather than being refused. Each failing step fails the test through
// EXPECT, but construction carries on.
ScriptedPeer::ScriptedPeer(const std::string& address,
                           std::vector<std::vector<ScriptedPiece>> replies) {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    stopRead_ = fds[0];
    stopWrite_ = fds[1];
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR lets the next test bind the same address and port right after an earlier peer
    // closed it, while old connections still linger.
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in bindAddress{};
    bindAddress.sin_family = AF_INET;
    bindAddress.sin_port = htons(ModulePort);
    ::inet_pton(AF_INET, address.c_str(), &bindAddress.sin_addr);
    EXPECT_EQ(::bind(listenFd_, reinterpret_cast<sockaddr*>(&bindAddress), sizeof bindAddress), 0);
    EXPECT_EQ(::listen(listenFd_, 4), 0);
    // The script list is moved into the lambda, so the thread owns its own copy, and Serve works
    // through it in order.
    thread_ = std::thread([this, replies = std::move(replies)]() mutable { Serve(replies); });
}

// The byte in the pipe makes every poll in Serve return, whether Serve is waiting for a
// connection, a request or the end. A pause inside sleep_for is not interrupted, so a destructor
// can wait for it to run out. The join comes before the descriptors close, so the thread never
// polls a closed descriptor.
ScriptedPeer::~ScriptedPeer() {
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(stopWrite_, &byte, 1);
    thread_.join();
    ::close(listenFd_);
    ::close(stopRead_);
    ::close(stopWrite_);
}

// Returns a copy made under the mutex, because the server thread appends while the test reads.
std::vector<std::vector<std::uint8_t>> ScriptedPeer::Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<std::chrono::steady_clock::time_point> ScriptedPeer::RequestTimes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestTimes_;
}

namespace {

// false when stopped or the client went away.
bool WaitReadable(int fd, int stopFd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    // If both descriptors are ready, the stop descriptor wins and the result is false. A client
    // hangup still counts as readable here; the recv that follows then returns 0.
    return ::poll(fds, 2, -1) > 0 && fds[1].revents == 0;
}

// Loops because recv may deliver fewer bytes than asked. It returns false on stop, end of stream
// or error, and bytes already read stay in the buffer.
bool ReadExactly(int fd, int stopFd, std::uint8_t* bytes, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        if (!WaitReadable(fd, stopFd)) {
            return false;
        }
        ssize_t n = ::recv(fd, bytes + done, length - done, 0);
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// Serves a single connection. Each script answers exactly one request. Once the scripts run out or
// a read fails, any further requests stay unread, and the connection stays open until stop.
void ScriptedPeer::Serve(std::vector<std::vector<ScriptedPiece>> replies) {
    if (!WaitReadable(listenFd_, stopRead_)) {
        return;
    }
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return;
    }
    for (const std::vector<ScriptedPiece>& reply : replies) {
        // Reads the header first, since it holds the length of the whole request.
        std::vector<std::uint8_t> request(BrmHeaderBytes);
        if (!ReadExactly(fd, stopRead_, request.data(), BrmHeaderBytes)) {
            break;
        }
        const BRM_APP_CMD header = ReadHeader(request.data());
        // Len counts the header too. A Len below BrmHeaderBytes is treated as a bare header, so
        // the second read asks for zero bytes.
        request.resize(header.Len < BrmHeaderBytes ? BrmHeaderBytes : header.Len);
        if (!ReadExactly(fd, stopRead_, request.data() + BrmHeaderBytes,
                         request.size() - BrmHeaderBytes)) {
            break;
        }
        {
            // The request is recorded before any reply piece goes out, so once the client has a
            // reply, Requests already holds that request. The time is taken after the last byte
            // was read.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
            requestTimes_.push_back(std::chrono::steady_clock::now());
        }
        for (const ScriptedPiece& piece : reply) {
            // The pause before each piece lets a test split a reply or delay it. MSG_NOSIGNAL
            // keeps a client that has already closed from raising SIGPIPE, and the send result is
            // ignored.
            std::this_thread::sleep_for(piece.PauseBefore);
            ::send(fd, piece.Bytes.data(), piece.Bytes.size(), MSG_NOSIGNAL);
        }
    }
    // Hold the connection until the test ends.
    pollfd stop{stopRead_, POLLIN, 0};
    ::poll(&stop, 1, -1);
    ::close(fd);
}

// len is written as given and is not derived from the payload size, so a test can declare a length
// that the bytes do not match.
std::vector<std::uint8_t> ReplyBytes(std::uint16_t len, std::uint16_t status,
                                     std::vector<std::uint8_t> payload) {
    std::vector<std::uint8_t> bytes(BrmHeaderBytes + payload.size());
    WriteHeader(bytes.data(), BRM_APP_CMD{len, 0, BrmMagic, 0, 0, status});
    for (std::size_t i = 0; i < payload.size(); ++i) {
        bytes[BrmHeaderBytes + i] = payload[i];
    }
    return bytes;
}
