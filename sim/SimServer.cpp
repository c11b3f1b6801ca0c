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
#include <unistd.h>

namespace {

// The largest request a program sends: a write of a full chunk.
constexpr std::size_t MaxRequestBytes = BrmHeaderBytes + 4 + RioCfgChunkBytes;

// Requests of one client handled in one round of the loop: one busy client
// holds up the others by a few requests' work at most.
constexpr unsigned RequestsPerRound = 8;
constexpr int SendBufferBytes = 64 * 1024;

// Between the pieces of a fragmented reply.
constexpr std::chrono::milliseconds PieceGap{1};
// How long accepting rests after it failed for want of descriptors or memory.
constexpr std::chrono::milliseconds AcceptPause{100};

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

SimServer::SimServer(SimModule& module, LogLine logCommand, LogLine logNotice,
                     SimServerLimits limits)
    : module_(module), logCommand_(std::move(logCommand)), logNotice_(std::move(logNotice)),
      limits_(limits) {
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
    // A deep backlog: in a flood of connections the next honest one still
    // finds room, and is served or refused, not left to retry its handshake.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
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
    LogHappenings();
    Clock::time_point nextTick = Clock::now() + std::chrono::seconds(1);
    for (;;) {
        const Clock::time_point wakeAt = Watch(Clock::now(), nextTick);
        const auto untilWake =
            std::chrono::ceil<std::chrono::milliseconds>(wakeAt - Clock::now()).count();
        int ready = ::poll(watched_.data(), watched_.size(),
                           untilWake < 0 ? 0 : static_cast<int>(untilWake));
        if (ready < 0 && errno != EINTR) {
            return;
        }
        if (Clock::now() >= nextTick) {
            RunTicks();
            nextTick += std::chrono::seconds(1);
        }
        if (ready > 0 && watched_[0].revents != 0) {
            return;
        }
        ServeClients(ready > 0);
        if (ready > 0 && watched_[1].revents != 0) {
            Accept(Clock::now());
        }
    }
}

SimServer::Clock::time_point SimServer::Watch(Clock::time_point now, Clock::time_point wakeAt) {
    const bool acceptPaused = now < acceptPausedUntil_;
    if (acceptPaused) {
        wakeAt = std::min(wakeAt, acceptPausedUntil_);
    }
    watched_.clear();
    watched_.push_back({wakeRead_, POLLIN, 0});
    // A negative descriptor is skipped by poll: the listening socket stays
    // readable while accepting fails, and must not wake the loop then.
    watched_.push_back({acceptPaused ? -1 : listenFd_, POLLIN, 0});
    for (const Client& client : clients_) {
        // Requests left over from the last round are handled without waiting.
        const bool pending = !client.CloseWhenSent && HasWholeRequest(client);
        if (pending) {
            wakeAt = now;
        }
        short events = client.CloseWhenSent || pending ? 0 : POLLIN;
        if (WaitsForNextPiece(client, now)) {
            wakeAt = std::min(wakeAt, client.NextPieceAt);
        } else if (!client.Output.empty()) {
            events |= POLLOUT;
        }
        watched_.push_back({client.Fd, events, 0});
    }
    return wakeAt;
}

void SimServer::ServeClients(bool polled) {
    // Every client is served each round, also without an event: a
    // fragmented reply's next piece is due by the clock, not by poll.
    for (std::size_t i = 0; i < clients_.size(); ++i) {
        ServeClient(clients_[i], polled ? watched_[i + 2].revents : 0);
    }
    std::erase_if(clients_, [this](const Client& client) {
        if (client.Closing) {
            ::close(client.Fd);
            Activity(client.Peer, "disconnected");
        }
        return client.Closing;
    });
}

void SimServer::RunTicks() {
    for (SimTick tick : SimTicks()) {
        tick(module_);
    }
    LogHappenings();
}

void SimServer::LogHappenings() {
    for (const std::string& text : module_.Happenings) {
        Activity("", text);
    }
    module_.Happenings.clear();
}

void SimServer::Activity(const std::string& peer, const std::string& text) {
    if (activity_) {
        activity_(peer, text);
    }
}

void SimServer::LogCommand(const Client& client, const std::string& line) {
    if (logCommand_) {
        logCommand_(line);
    }
    Activity(client.Peer, line);
}

void SimServer::Notice(const std::string& text) {
    if (logNotice_) {
        logNotice_(text);
    }
}

void SimServer::Accept(Clock::time_point now) {
    sockaddr_in peer{};
    socklen_t peerBytes = sizeof peer;
    int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &peerBytes,
                       SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        // Out of descriptors or memory the connection stays in the backlog
        // and the socket readable: try again later rather than at once.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            if (!acceptFailing_) {
                Notice(std::string("cannot accept connections: ") + std::strerror(errno) +
                       "; trying again every " + std::to_string(AcceptPause.count()) + " ms");
            }
            acceptFailing_ = true;
            acceptPausedUntil_ = now + AcceptPause;
        }
        return;
    }
    acceptFailing_ = false;
    char address[INET_ADDRSTRLEN] = "?";
    ::inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
    std::string name = std::string(address) + ":" + std::to_string(ntohs(peer.sin_port));
    if (clients_.size() >= limits_.MaxClients) {
        Notice("refused connection from " + name + ": " + std::to_string(clients_.size()) +
               " clients connected");
        ::close(fd);
        return;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The largest reply is 4 KB; a modest buffer stops a client that does
    // not read from having megabytes of replies made for it before its queue
    // shows it.
    int sendBuffer = SendBufferBytes;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    Client client;
    client.Fd = fd;
    client.Peer = std::move(name);
    Activity(client.Peer, "connected");
    clients_.push_back(std::move(client));
    ++accepted_;
}

void SimServer::ServeClient(Client& client, short revents) {
    if ((revents & (POLLERR | POLLNVAL)) != 0 ||
        (client.CloseWhenSent && (revents & POLLHUP) != 0)) {
        client.Closing = true;
        return;
    }
    // Read only when the requests read so far are handled: what a client sends
    // faster than it is served waits in its socket, not in memory here.
    if (!client.CloseWhenSent && (revents & (POLLIN | POLLHUP)) != 0 && !HasWholeRequest(client) &&
        !Receive(client)) {
        client.Closing = true;
        return;
    }
    if (!HandleRequests(client) || !Flush(client)) {
        client.Closing = true;
    }
}

bool SimServer::HasWholeRequest(const Client& client) {
    if (client.Input.size() < BrmHeaderBytes) {
        return false;
    }
    const BRM_APP_CMD header = ReadHeader(client.Input.data());
    // A bad length counts as whole: handling it closes the connection.
    return header.Len < BrmHeaderBytes || header.Len > MaxRequestBytes ||
           client.Input.size() >= header.Len;
}

bool SimServer::Receive(Client& client) {
    std::uint8_t buffer[8192];
    ssize_t n = ::recv(client.Fd, buffer, sizeof buffer, 0);
    if (n == 0) {
        // A client that sent its last request and shut its side still gets the replies.
        client.CloseWhenSent = true;
        return !client.Output.empty();
    }
    if (n < 0) {
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
    client.Input.insert(client.Input.end(), buffer, buffer + n);
    return true;
}

bool SimServer::HandleRequests(Client& client) {
    std::size_t used = 0;
    bool keep = true;
    for (unsigned handled = 0; keep && !client.CloseWhenSent && handled < RequestsPerRound &&
                               client.Input.size() - used >= BrmHeaderBytes;
         ++handled) {
        const BRM_APP_CMD header = ReadHeader(client.Input.data() + used);
        if (header.Len < BrmHeaderBytes || header.Len > MaxRequestBytes) {
            LogCommand(client,
                       SimCommandName(header.Cmd) + " bad length " + std::to_string(header.Len));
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
    LogCommand(client, SimCommandLine(request));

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
        std::string name;
        switch (module_.Random() % 5) {
        case 0:
            plan.Status = 0x0500; // Busy
            name = "status=0x0500";
            break;
        case 1:
            plan.Send = false;
            name = "stall";
            break;
        case 2:
            // Three pieces, whatever the reply's size.
            plan.FragmentBytes = BrmHeaderBytes + reply.Payload.size() / 3 + 1;
            name = "fragment=" + std::to_string(plan.FragmentBytes);
            break;
        case 3:
            plan.Extra = true;
            name = "extra-message";
            break;
        default:
            plan.Send = false;
            plan.CloseAfter = true;
            name = "close";
            break;
        }
        Activity(client.Peer, "random fault: " + name);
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
    client.CloseWhenSent = plan.CloseAfter;
    return QueueReply(client, std::move(message), plan.FragmentBytes);
}

bool SimServer::QueueReply(Client& client, std::vector<std::uint8_t> message,
                           std::size_t pieceBytes) {
    client.Queued += message.size();
    client.Output.push_back(OutMessage{std::move(message), 0, pieceBytes});
    // Straight out while the client keeps up: the queue only holds what it has not taken.
    if (!Flush(client)) {
        return false;
    }
    if (client.Queued > limits_.MaxQueuedBytes) {
        Notice("closed connection from " + client.Peer + ": " + std::to_string(client.Queued) +
               " bytes of replies not read");
        return false;
    }
    return true;
}

bool SimServer::WaitsForNextPiece(const Client& client, Clock::time_point now) const {
    if (client.Output.empty()) {
        return false;
    }
    const OutMessage& front = client.Output.front();
    return front.PieceBytes != 0 && front.Sent > 0 && front.Sent % front.PieceBytes == 0 &&
           now < client.NextPieceAt;
}

bool SimServer::Flush(Client& client) {
    while (!client.Output.empty()) {
        const Clock::time_point now = Clock::now();
        if (WaitsForNextPiece(client, now)) {
            return true;
        }
        OutMessage& front = client.Output.front();
        std::size_t length = front.Bytes.size() - front.Sent;
        if (front.PieceBytes != 0) {
            length = std::min(length, front.PieceBytes - front.Sent % front.PieceBytes);
        }
        ssize_t n = ::send(client.Fd, front.Bytes.data() + front.Sent, length, MSG_NOSIGNAL);
        if (n < 0) {
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        }
        front.Sent += static_cast<std::size_t>(n);
        client.Queued -= static_cast<std::size_t>(n);
        if (front.Sent == front.Bytes.size()) {
            client.Output.pop_front();
        } else if (front.PieceBytes != 0 && front.Sent % front.PieceBytes == 0) {
            // Apart in time, so that the pieces arrive as separate segments.
            client.NextPieceAt = now + PieceGap;
        }
    }
    return !client.CloseWhenSent;
}
