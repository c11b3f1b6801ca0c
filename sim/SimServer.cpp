// The simulator's poll loop and the reply faults.
#include "SimServer.h"

#include "SimCommandTable.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The largest request a program sends: a write of a full chunk.
constexpr std::size_t MaxRequestBytes = BrmHeaderBytes + 4 + RioCfgChunkBytes;

bool FindFault(const SimModule& module, SimFaultKind kind, std::uint16_t cmd, SimFault& found) {
    for (const SimFault& fault : module.Faults) {
        if (fault.Kind == kind && fault.AppliesTo(cmd)) {
            found = fault;
            return true;
        }
    }
    return false;
}

// How one reply goes out.
struct ReplyPlan {
    bool Send = true;
    bool CloseAfter = false;
    std::size_t FragmentBytes = 0;
    bool Extra = false;
    std::uint16_t Status = 0; // nonzero: replaces the answer
};

} // namespace

SimServer::SimServer(SimModule& module, LogLine logCommand)
    : module_(module), logCommand_(std::move(logCommand)) {
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
    }
}

SimServer::~SimServer() {
    for (Client& client : clients_) {
        ::close(client.Fd);
    }
    if (listenFd_ >= 0) {
        ::close(listenFd_);
    }
    if (wakeRead_ >= 0) {
        ::close(wakeRead_);
        ::close(wakeWrite_);
    }
}

std::string SimServer::Listen(const std::string& bindAddress, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_pton(AF_INET, bindAddress.c_str(), &address.sin_addr) != 1) {
        return "'" + bindAddress + "' is not an IPv4 address";
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::string("socket: ") + std::strerror(errno);
    }
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        std::string error = std::string("cannot listen on ") + bindAddress + ":" +
                            std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return error;
    }
    listenFd_ = fd;
    return "";
}

void SimServer::Stop() {
    if (wakeWrite_ >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeWrite_, &byte, 1);
    }
}

void SimServer::Run() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point nextTick = Clock::now() + std::chrono::seconds(1);
    for (;;) {
        std::vector<pollfd> fds;
        fds.push_back({wakeRead_, POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        for (const Client& client : clients_) {
            fds.push_back({client.Fd, POLLIN, 0});
        }
        auto untilTick =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - Clock::now()).count();
        int ready = ::poll(fds.data(), fds.size(), untilTick < 0 ? 0 : static_cast<int>(untilTick));
        if (ready < 0 && errno != EINTR) {
            return;
        }
        if (Clock::now() >= nextTick) {
            RunTicks();
            nextTick += std::chrono::seconds(1);
        }
        if (ready <= 0) {
            continue;
        }
        if (fds[0].revents != 0) {
            return;
        }
        // Clients first, by descriptor: the list may change underneath.
        std::vector<int> closing;
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            for (Client& client : clients_) {
                if (client.Fd == fds[i].fd && !ReadClient(client)) {
                    closing.push_back(client.Fd);
                }
            }
        }
        for (int fd : closing) {
            std::erase_if(clients_, [fd](const Client& client) { return client.Fd == fd; });
            ::close(fd);
        }
        if (fds[1].revents != 0) {
            Accept();
        }
    }
}

void SimServer::RunTicks() {
    for (SimTick tick : SimTicks()) {
        tick(module_);
    }
}

void SimServer::Accept() {
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        return;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    clients_.push_back(Client{fd, {}, 0});
    ++accepted_;
}

bool SimServer::ReadClient(Client& client) {
    std::uint8_t buffer[8192];
    ssize_t n = ::recv(client.Fd, buffer, sizeof buffer, 0);
    if (n == 0) {
        return false;
    }
    if (n < 0) {
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
    client.Input.insert(client.Input.end(), buffer, buffer + n);
    std::size_t used = 0;
    bool keep = true;
    while (keep && client.Input.size() - used >= BrmHeaderBytes) {
        const BRM_APP_CMD header = ReadHeader(client.Input.data() + used);
        if (header.Len < BrmHeaderBytes || header.Len > MaxRequestBytes) {
            logCommand_(SimCommandName(header.Cmd) + " bad length " + std::to_string(header.Len));
            return false;
        }
        if (client.Input.size() - used < header.Len) {
            break;
        }
        keep = HandleRequest(client, client.Input.data() + used, header.Len);
        used += header.Len;
    }
    client.Input.erase(client.Input.begin(), client.Input.begin() + static_cast<long>(used));
    return keep;
}

bool SimServer::HandleRequest(Client& client, const std::uint8_t* bytes, std::size_t length) {
    const BRM_APP_CMD header = ReadHeader(bytes);
    const SimRequest request{header, bytes + BrmHeaderBytes, length - BrmHeaderBytes};
    logCommand_(SimCommandLine(request));

    SimReply reply;
    const SimCommand* command = FindSimCommand(header.Cmd);
    if (command == nullptr || !SimModeAllows(command->Modes, module_.Mode)) {
        reply.Status = 0x0100; // Bad Command
    } else {
        command->Handler(module_, request, reply);
    }

    ReplyPlan plan;
    SimFault fault;
    if (FindFault(module_, SimFaultKind::Reset, header.Cmd, fault) &&
        client.Answered + 1 == fault.Value) {
        // No linger: the close sends a reset, which the client sees as an error.
        linger abort{1, 0};
        ::setsockopt(client.Fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        return false;
    }
    if (FindFault(module_, SimFaultKind::Status, header.Cmd, fault)) {
        plan.Status = static_cast<std::uint16_t>(fault.Value);
    }
    if (FindFault(module_, SimFaultKind::Stall, header.Cmd, fault)) {
        plan.Send = false;
    }
    if (FindFault(module_, SimFaultKind::Fragment, header.Cmd, fault)) {
        plan.FragmentBytes = fault.Value;
    }
    if (FindFault(module_, SimFaultKind::ExtraMessage, header.Cmd, fault)) {
        plan.Extra = true;
    }
    if (FindFault(module_, SimFaultKind::CloseAfter, header.Cmd, fault) &&
        client.Answered + 1 >= fault.Value) {
        plan.CloseAfter = true;
    }
    if (module_.RandomFaultPercent > 0 && module_.Random() % 100 < module_.RandomFaultPercent) {
        ++module_.RandomFaultsShown;
        switch (module_.Random() % 5) {
        case 0:
            plan.Status = 0x0500; // Busy
            break;
        case 1:
            plan.Send = false;
            break;
        case 2:
            // Three pieces, whatever the reply's size.
            plan.FragmentBytes = BrmHeaderBytes + reply.Payload.size() / 3 + 1;
            break;
        case 3:
            plan.Extra = true;
            break;
        default:
            plan.Send = false;
            plan.CloseAfter = true;
            break;
        }
    }
    if (!reply.Send) {
        plan.Send = false;
    }
    ++client.Answered;
    if (!plan.Send) {
        return !plan.CloseAfter;
    }

    if (plan.Status != 0) {
        reply.Status = plan.Status;
        reply.Payload.clear();
    }
    std::vector<std::uint8_t> message(BrmHeaderBytes + reply.Payload.size());
    BRM_APP_CMD out{static_cast<std::uint16_t>(message.size()),
                    0,
                    BrmMagic,
                    header.Cmd,
                    header.Seq,
                    reply.Status};
    WriteHeader(message.data(), out);
    std::copy(reply.Payload.begin(), reply.Payload.end(), message.begin() + BrmHeaderBytes);
    if (plan.Extra) {
        std::uint8_t extra[BrmHeaderBytes];
        WriteHeader(extra, BRM_APP_CMD{BrmHeaderBytes, 0, BrmMagic, header.Cmd, header.Seq, 0});
        message.insert(message.end(), extra, extra + BrmHeaderBytes);
    }
    if (!SendReply(client, message, plan.FragmentBytes)) {
        return false;
    }
    return !plan.CloseAfter;
}

bool SimServer::SendReply(Client& client, const std::vector<std::uint8_t>& message,
                          std::size_t fragmentBytes) {
    std::size_t piece = fragmentBytes == 0 ? message.size() : fragmentBytes;
    std::size_t done = 0;
    while (done < message.size()) {
        std::size_t length = std::min(piece, message.size() - done);
        ssize_t n = ::send(client.Fd, message.data() + done, length, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return false;
            }
            pollfd entry{client.Fd, POLLOUT, 0};
            if (::poll(&entry, 1, 1000) <= 0) {
                return false;
            }
            continue;
        }
        done += static_cast<std::size_t>(n);
        if (fragmentBytes != 0 && done < message.size()) {
            // Apart in time, so that the pieces arrive as separate segments.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}
