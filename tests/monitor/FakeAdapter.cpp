/*
 * Stands in for the module: a TCP server on the module port at a given IPv4 address, run by one
 * background thread. Run polls the listening socket and the single live connection, accepting a
 * newcomer in place of the old one. Serve collects bytes and cuts them into requests by the length
 * in each header, and Answer records each command and replies with the scripted record, module
 * info or status. The setters and getters take the same mutex the thread holds while it handles
 * each poll result, so test changes land between requests.
 */
#include "FakeAdapter.h"

#include "BrmAppCmd.h"
#include "ModuleInfo.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

FakeAdapter::FakeAdapter(const char* address) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(ModulePort);
    ::inet_pton(AF_INET, address, &addr.sin_addr);
    // If bind or listen fails, listenFd_ ends at -1 and no thread starts.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 4) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return;
    }
    thread_ = std::thread([this] { Run(); });
}

FakeAdapter::~FakeAdapter() {
    // Run sees stop_ within one 10 ms poll timeout; the sockets are closed only after join, so the
    // thread never uses a closed descriptor.
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (connFd_ >= 0) {
        ::close(connFd_);
    }
    if (listenFd_ >= 0) {
        ::close(listenFd_);
    }
}

void FakeAdapter::SetRecord(const GlobalDiagRecord& record) {
    std::lock_guard lock(mutex_);
    record_ = record;
}

void FakeAdapter::SetModuleType(std::uint32_t type) {
    std::lock_guard lock(mutex_);
    moduleType_ = type;
}

void FakeAdapter::SetModuleName(const std::string& name) {
    std::lock_guard lock(mutex_);
    moduleName_ = name;
}

void FakeAdapter::SetAnswering(bool answering) {
    std::lock_guard lock(mutex_);
    answering_ = answering;
}

// One-shot: the next diag request resets the connection and clears the flag.
void FakeAdapter::ResetOnDiagRead() {
    std::lock_guard lock(mutex_);
    resetOnDiagRead_ = true;
}

void FakeAdapter::SetClearStatus(std::uint16_t status) {
    std::lock_guard lock(mutex_);
    clearStatus_ = status;
}

std::vector<std::uint16_t> FakeAdapter::Commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

void FakeAdapter::CloseConnection() {
    std::unique_lock lock(mutex_);
    closeRequested_ = true;
    // Waits until the server thread has closed the connection and cleared the flag; only that
    // thread clears it.
    closed_.wait(lock, [this] { return !closeRequested_; });
}

void FakeAdapter::Run() {
    while (!stop_) {
        // Without a connection only the listening socket is polled, and the 10 ms timeout keeps
        // stop_ and close requests checked.
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {connFd_, POLLIN, 0}};
        ::poll(fds, connFd_ >= 0 ? 2 : 1, 10);
        std::lock_guard lock(mutex_);
        if (closeRequested_) {
            if (connFd_ >= 0) {
                ::close(connFd_);
                connFd_ = -1;
            }
            closeRequested_ = false;
            closed_.notify_all();
            continue;
        }
        // A new connection replaces the old one and drops its unfinished bytes; continue skips
        // fds[1], which refers to the previous descriptor.
        if (fds[0].revents & POLLIN) {
            int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                if (connFd_ >= 0) {
                    ::close(connFd_);
                }
                connFd_ = fd;
                pending_.clear();
            }
            continue;
        }
        if (connFd_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            Serve();
        }
    }
}

void FakeAdapter::Serve() {
    std::uint8_t buffer[4096];
    // MSG_DONTWAIT keeps recv from blocking while the mutex is held; zero means the peer closed
    // and a negative value an error, and both drop the connection.
    ssize_t n = ::recv(connFd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) {
        ::close(connFd_);
        connFd_ = -1;
        return;
    }
    pending_.insert(pending_.end(), buffer, buffer + n);
    // Several requests may arrive in one read, and one request may be split across reads: each
    // complete request of header.Len bytes is answered and erased, and a partial one waits for
    // more bytes.
    while (pending_.size() >= BrmHeaderBytes) {
        BRM_APP_CMD header = ReadHeader(pending_.data());
        if (header.Len < BrmHeaderBytes || pending_.size() < header.Len) {
            return;
        }
        Answer(pending_.data());
        // Answer may have closed the connection for a reset, so the leftover bytes are discarded.
        if (connFd_ < 0) {
            pending_.clear();
            return;
        }
        pending_.erase(pending_.begin(), pending_.begin() + header.Len);
    }
}

void FakeAdapter::Answer(const std::uint8_t* request) {
    BRM_APP_CMD header = ReadHeader(request);
    commands_.push_back(header.Cmd);
    // With answering off the command is still recorded but gets no reply.
    if (!answering_) {
        return;
    }
    switch (header.Cmd) {
    case CmdReadModuleInfo: {
        ModuleInfo info{};
        info.ModuleType = moduleType_;
        // The name is copied up to the field's size; info was zero-initialized, so a shorter name
        // is followed by zeros.
        std::memcpy(info.ModuleName, moduleName_.data(),
                    std::min(moduleName_.size(), sizeof info.ModuleName));
        Reply(header.Cmd, header.Seq, 0, &info, sizeof info);
        break;
    }
    case CmdReadGlobalDiag:
        if (resetOnDiagRead_) {
            // Closing with a zero linger time sends a reset instead of an orderly close.
            linger hard{1, 0};
            ::setsockopt(connFd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            ::close(connFd_);
            connFd_ = -1;
            resetOnDiagRead_ = false;
            return;
        }
        // Only answered diag reads are counted, not the one that triggered a reset.
        ++diagReads_;
        Reply(header.Cmd, header.Seq, 0, &record_, sizeof record_);
        break;
    case CmdClearDiagCounters:
        ++clears_;
        Reply(header.Cmd, header.Seq, clearStatus_, nullptr, 0);
        break;
    default:
        // Any other command gets status 0x0100 and no payload.
        Reply(header.Cmd, header.Seq, 0x0100, nullptr, 0);
        break;
    }
}

void FakeAdapter::Reply(std::uint16_t cmd, std::uint16_t seq, std::uint16_t status,
                        const void* payload, std::size_t length) {
    std::vector<std::uint8_t> message(BrmHeaderBytes + length);
    // Len carries the whole message size, header plus payload; MSG_NOSIGNAL below makes a send to
    // a closed peer fail instead of raising SIGPIPE.
    BRM_APP_CMD header{static_cast<std::uint16_t>(message.size()), 0, BrmMagic, cmd, seq, status};
    WriteHeader(message.data(), header);
    if (length > 0) {
        std::memcpy(message.data() + BrmHeaderBytes, payload, length);
    }
    ::send(connFd_, message.data(), message.size(), MSG_NOSIGNAL);
}
