// The simulator's poll loop and the reply faults.
#include "SimServer.h"

#include "SimCommandTable.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// The largest request a program sends: a write of a full chunk.
constexpr std::size_t MaxRequestBytes = BrmHeaderBytes + 4 + RioCfgChunkBytes;

// Requests of one client handled in one round of the loop: one busy client
// holds up the others by a few requests' work at most.
constexpr unsigned RequestsPerRound = 8;
// Sixteen of the largest 4 KB replies fit in this send buffer.
constexpr int SendBufferBytes = 64 * 1024;

// Between the pieces of a fragmented reply.
constexpr std::chrono::milliseconds PieceGap{1};
// How long accepting rests after it failed for want of descriptors or memory.
constexpr std::chrono::milliseconds AcceptPause{100};

// Copies the first fault in module.Faults of this kind that applies to cmd into found. Later
// faults of the same kind are never seen, and found is left untouched when none matches.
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
    // When no reply is sent, the client is closed at once; otherwise it is closed after this reply
    // has gone out.
    bool CloseAfter = false;
    // 0 sends the message whole. Otherwise, for example, 10 sends it in 10-byte pieces PieceGap
    // apart.
    std::size_t FragmentBytes = 0;
    // Becomes the message's NotBefore, counted from when it is queued.
    unsigned DelayMs = 0;
    // A header-only message with the request's Cmd and Seq and status 0, appended after the reply
    // in the same buffer.
    bool Extra = false;
    std::uint16_t Status = 0; // nonzero: replaces the answer
};

} // namespace

// The module given here is served only by the two-argument Listen. No station exists until some
// Listen succeeds.
SimServer::SimServer(SimModule& module, LogLine logCommand, LogLine logNotice,
                     SimServerLimits limits)
    : module_(module), logCommand_(std::move(logCommand)), logNotice_(std::move(logNotice)),
      limits_(limits) {}

SimServer::~SimServer() = default;

// Serves module_ under an empty label, so PeerOf gives the bare client address and the module's
// own events go out with peer "". This relies on the other Listen appending to stations_ only on
// success.
std::string SimServer::Listen(const std::string& bindAddress, std::uint16_t port) {
    const std::string error = Listen(module_, bindAddress, port);
    if (error.empty()) {
        stations_.back()->Label.clear();
    }
    return error;
}

// Any error returns before the push, so the station built here is dropped. The order of stations_
// is the order of successful calls, and each station's listener sits at watched_[1 + index].
std::string SimServer::Listen(SimModule& module, const std::string& bindAddress,
                              std::uint16_t port) {
    auto station = std::make_unique<Station>();
    station->Module = &module;
    station->Label = bindAddress;
    std::uint32_t address = 0;
    if (!ParseIPv4(bindAddress, address)) {
        return "'" + bindAddress + "' is not an IPv4 address";
    }
    bool createFailed = false;
    const int error = station->Listener.Listen(address, port, createFailed);
    if (createFailed) {
        return std::string("socket: ") + std::strerror(error);
    }
    if (error != 0) {
        return std::string("cannot listen on ") + bindAddress + ":" + std::to_string(port) + ": " +
               std::strerror(error);
    }
    stations_.push_back(std::move(station));
    return "";
}

// Only wakes the waker. Run sees its event in watched_[0] and returns in that round, after any
// tick that was due.
void SimServer::Stop() {
    waker_.Wake();
}

// Each round: build watched_, poll until the earliest due time, run the ticks if a second has
// passed, return on the waker, serve every client, then accept.
void SimServer::Run() {
    LogHappenings();
    Clock::time_point nextTick = Clock::now() + std::chrono::seconds(1);
    for (;;) {
        const Clock::time_point wakeAt = Watch(Clock::now(), nextTick);
        // Rounded up, so a wait of 0.3 ms becomes 1 ms instead of 0, and the loop does not spin on
        // zero-timeout polls until the moment arrives.
        const auto untilWake =
            std::chrono::ceil<std::chrono::milliseconds>(wakeAt - Clock::now()).count();
        // A due time already past polls without waiting. A failed poll ends Run.
        int ready = WaitForSockets(watched_, untilWake < 0 ? 0 : static_cast<int>(untilWake));
        if (ready < 0) {
            return;
        }
        if (Clock::now() >= nextTick) {
            RunTicks();
            // Advanced from the previous tick rather than from now, so ticks keep whole seconds.
            // After a stall of several seconds, one tick runs per round, and the following rounds
            // poll with zero wait until nextTick is ahead again.
            nextTick += std::chrono::seconds(1);
        }
        if (ready > 0 && watched_[0].Happened != 0) {
            return;
        }
        // Clients are served before accepting, while clients_ still matches the entries Watch
        // made. ServeClients may erase clients, but the station entries before them keep their
        // places.
        ServeClients(ready > 0);
        for (std::size_t i = 0; ready > 0 && i < stations_.size(); ++i) {
            if (watched_[1 + i].Happened != 0) {
                Accept(*stations_[i], Clock::now());
            }
        }
    }
}

// wakeAt comes in as the next tick. It is lowered to the end of an accept pause, to now for a
// client with a whole request waiting, and to a client's send due time.
SimServer::Clock::time_point SimServer::Watch(Clock::time_point now, Clock::time_point wakeAt) {
    const bool acceptPaused = now < acceptPausedUntil_;
    if (acceptPaused) {
        wakeAt = std::min(wakeAt, acceptPausedUntil_);
    }
    watched_.clear();
    watched_.push_back({waker_.Handle(), SocketReadable, 0});
    // The listening sockets stay readable while accepting fails, and must
    // not wake the loop then.
    for (const auto& station : stations_) {
        // NoSocket keeps the slot, so client entries stay at 1 + stations_.size() + i.
        watched_.push_back(
            {acceptPaused ? NoSocket : station->Listener.Handle(), SocketReadable, 0});
    }
    for (const Client& client : clients_) {
        // Requests left over from the last round are handled without waiting.
        const bool pending = !client.CloseWhenSent && HasWholeRequest(client);
        // Requests left over from the round's limit make the poll return at once.
        if (pending) {
            wakeAt = now;
        }
        // No read interest while a whole request is already buffered, since reading would only
        // grow Input.
        unsigned events = client.CloseWhenSent || pending ? 0 : SocketReadable;
        // A client waiting on the clock gets no write interest. Its socket would be writable and
        // wake the loop at once; instead the loop wakes at the due time.
        if (WaitsToSend(client, now)) {
            wakeAt = std::min(wakeAt, SendDueAt(client));
        } else if (!client.Output.empty()) {
            events |= SocketWritable;
        }
        watched_.push_back({client.Socket.Handle(), events, 0});
    }
    return wakeAt;
}

void SimServer::ServeClients(bool polled) {
    // Every client is served each round, also without an event: a
    // fragmented reply's next piece is due by the clock, not by poll.
    const std::size_t first = 1 + stations_.size();
    // Without a poll the events are 0: only buffered requests and due sends are handled.
    for (std::size_t i = 0; i < clients_.size(); ++i) {
        ServeClient(clients_[i], polled ? watched_[first + i].Happened : 0);
    }
    // Erased only after the loop, so the indexes into watched_ hold while serving.
    std::erase_if(clients_, [this](const Client& client) {
        if (client.Closing) {
            Activity(PeerOf(client), "disconnected");
        }
        return client.Closing;
    });
}

// Runs every SimTicks function on every station's module, once per second of the loop.
void SimServer::RunTicks() {
    for (const auto& station : stations_) {
        for (SimTick tick : SimTicks()) {
            tick(*station->Module);
        }
    }
    LogHappenings();
}

// Happenings are cleared after logging, so each line is logged once.
void SimServer::LogHappenings() {
    for (const auto& station : stations_) {
        for (const std::string& text : station->Module->Happenings) {
            Activity(station->Label, text);
        }
        station->Module->Happenings.clear();
    }
}

std::string SimServer::PeerOf(const Client& client) const {
    const std::string& label = stations_[client.Station]->Label;
    return label.empty() ? client.Peer : client.Peer + "->" + label;
}

void SimServer::Activity(const std::string& peer, const std::string& text) {
    if (activity_) {
        activity_(peer, text);
    }
}

// Each command goes to both the command log and the activity log.
void SimServer::LogCommand(const Client& client, const std::string& line) {
    if (logCommand_) {
        logCommand_(line);
    }
    Activity(PeerOf(client), line);
}

void SimServer::Notice(const std::string& text) {
    if (logNotice_) {
        logNotice_(text);
    }
}

void SimServer::Accept(Station& station, Clock::time_point now) {
    TcpSocket socket;
    std::string name;
    int error = 0;
    const AcceptResult result = station.Listener.Accept(socket, name, error);
    // Only the first failure in a run of failures gives a notice. A later successful accept resets
    // acceptFailing_, so a new run of failures is noticed again.
    if (result == AcceptResult::OutOfResources) {
        // Out of descriptors or memory the connection stays in the backlog
        // and the socket readable: try again later rather than at once.
        if (!acceptFailing_) {
            Notice(std::string("cannot accept connections: ") + std::strerror(error) +
                   "; trying again every " + std::to_string(AcceptPause.count()) + " ms");
        }
        acceptFailing_ = true;
        acceptPausedUntil_ = now + AcceptPause;
        return;
    }
    if (result != AcceptResult::Accepted) {
        return;
    }
    acceptFailing_ = false;
    // The refused socket is dropped here, and it is not counted in accepted_.
    if (clients_.size() >= limits_.MaxClients) {
        Notice("refused connection from " + name + ": " + std::to_string(clients_.size()) +
               " clients connected");
        return;
    }
    // The largest reply is 4 KB; a modest buffer stops a client that does
    // not read from having megabytes of replies made for it before its queue
    // shows it.
    socket.LimitSendBuffer(SendBufferBytes);
    Client client;
    // Finds the station's index by comparing pointers.
    for (std::size_t i = 0; i < stations_.size(); ++i) {
        client.Station = stations_[i].get() == &station ? i : client.Station;
    }
    client.Socket = std::move(socket);
    client.Peer = std::move(name);
    Activity(PeerOf(client), "connected");
    clients_.push_back(std::move(client));
    ++accepted_;
}

void SimServer::ServeClient(Client& client, unsigned events) {
    // A hang-up of a client that reads no more closes it. Otherwise the hang-up goes to Receive,
    // so the last bytes and the end of the stream are still read.
    if ((events & SocketFailed) != 0 || (client.CloseWhenSent && (events & SocketHungUp) != 0)) {
        client.Closing = true;
        return;
    }
    // Read only when the requests read so far are handled: what a client sends
    // faster than it is served waits in its socket, not in memory here.
    if (!client.CloseWhenSent && (events & (SocketReadable | SocketHungUp)) != 0 &&
        !HasWholeRequest(client) && !Receive(client)) {
        client.Closing = true;
        return;
    }
    // Flush also returns false once a CloseWhenSent client's output is empty, which is how the
    // close after the last reply happens.
    if (!HandleRequests(client) || !Flush(client)) {
        client.Closing = true;
    }
}

// A Len below the header or above MaxRequestBytes counts as whole, so HandleRequests sees it and
// closes the connection.
bool SimServer::HasWholeRequest(const Client& client) {
    if (client.Input.size() < BrmHeaderBytes) {
        return false;
    }
    const BRM_APP_CMD header = ReadHeader(client.Input.data());
    // A bad length counts as whole: handling it closes the connection.
    return header.Len < BrmHeaderBytes || header.Len > MaxRequestBytes ||
           client.Input.size() >= header.Len;
}

namespace {

// A send or receive that took nothing for now, to be tried again later.
bool OnlyForNow(int socketError) {
    return socketError == SockErrWouldBlock || socketError == SockErrInterrupted;
}

} // namespace

// At most 8192 bytes per round. A would-block or interrupted receive keeps the client.
bool SimServer::Receive(Client& client) {
    std::uint8_t buffer[8192];
    std::size_t n = 0;
    if (int error = client.Socket.Receive(buffer, sizeof buffer, n); error != 0) {
        return OnlyForNow(error);
    }
    if (n == 0) {
        // A client that sent its last request and shut its side still gets the replies.
        client.CloseWhenSent = true;
        // With no reply queued, the client closes now. A partial request left in Input is never
        // handled, since HandleRequests stops on CloseWhenSent.
        return !client.Output.empty();
    }
    client.Input.insert(client.Input.end(), buffer, buffer + n);
    return true;
}

// Handles up to RequestsPerRound whole requests, then erases them from Input in one step.
bool SimServer::HandleRequests(Client& client) {
    std::size_t used = 0;
    bool keep = true;
    // After a close-after fault sets CloseWhenSent, later requests already buffered get no answer.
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
            // A partial request waits for more bytes; the whole ones before it are still erased.
            break;
        }
        keep = HandleRequest(client, client.Input.data() + used, header.Len);
        // used advances even when the request asked to close, so the erase below covers it.
        used += header.Len;
    }
    client.Input.erase(client.Input.begin(), client.Input.begin() + static_cast<long>(used));
    return keep;
}

// The handler runs before the faults, so the random fragment size can use the reply's payload
// size. The reset fault is checked before Answered is counted.
bool SimServer::HandleRequest(Client& client, const std::uint8_t* bytes, std::size_t length) {
    SimModule& module = *stations_[client.Station]->Module;
    const BRM_APP_CMD header = ReadHeader(bytes);
    const SimRequest request{header, bytes + BrmHeaderBytes, length - BrmHeaderBytes};
    LogCommand(client, SimCommandLine(request));

    SimReply reply;
    const SimCommand* command = FindSimCommand(header.Cmd);
    if (command == nullptr || !SimModeAllows(command->Modes, module.Mode)) {
        // The handler never runs for this request.
        reply.Status = 0x0100; // Bad Command
    } else {
        command->Handler(module, request, reply);
    }

    ReplyPlan plan;
    SimFault fault;
    // Answered counts every answered request of this client, whatever its command. With Value 3,
    // the third request resets the connection if it is one the fault applies to.
    if (FindFault(module, SimFaultKind::Reset, header.Cmd, fault) &&
        client.Answered + 1 == fault.Value) {
        client.Socket.ResetOnClose();
        return false;
    }
    // Each kind is looked up on its own, so several faults can spoil one reply together.
    if (FindFault(module, SimFaultKind::Status, header.Cmd, fault)) {
        plan.Status = static_cast<std::uint16_t>(fault.Value);
    }
    if (FindFault(module, SimFaultKind::Stall, header.Cmd, fault)) {
        plan.Send = false;
    }
    if (FindFault(module, SimFaultKind::Fragment, header.Cmd, fault)) {
        plan.FragmentBytes = fault.Value;
    }
    if (FindFault(module, SimFaultKind::Delay, header.Cmd, fault)) {
        plan.DelayMs = fault.Value;
    }
    if (FindFault(module, SimFaultKind::ExtraMessage, header.Cmd, fault)) {
        plan.Extra = true;
    }
    // With >=, each reply from the Value-th on carries the close.
    if (FindFault(module, SimFaultKind::CloseAfter, header.Cmd, fault) &&
        client.Answered + 1 >= fault.Value) {
        plan.CloseAfter = true;
    }
    // Two draws: one decides whether this reply is spoiled, one picks which of five faults. With
    // 10 percent, the reply is spoiled when Random() % 100 is 0 to 9.
    if (module.RandomFaultPercent > 0 && module.Random() % 100 < module.RandomFaultPercent) {
        ++module.RandomFaultsShown;
        std::string name;
        switch (module.Random() % 5) {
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
        Activity(PeerOf(client), "random fault: " + name);
    }
    // A handler that declines to reply behaves like a stall, and the request still counts in
    // Answered.
    if (!reply.Send) {
        plan.Send = false;
    }
    ++client.Answered;
    if (!plan.Send) {
        // No reply. A close then takes effect at once, as the random "close" fault needs.
        return !plan.CloseAfter;
    }

    if (plan.Status != 0) {
        reply.Status = plan.Status;
        // A status fault answers with the header alone.
        reply.Payload.clear();
    }
    std::vector<std::uint8_t> message(BrmHeaderBytes + reply.Payload.size());
    // Len is the whole reply message, and Cmd and Seq echo the request.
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
    // Once this message is sent, Flush returns false and the client is closed.
    client.CloseWhenSent = plan.CloseAfter;
    // With no delay, NotBefore is now and the reply is sent at once.
    return QueueReply(client, OutMessage{std::move(message), 0, plan.FragmentBytes,
                                         Clock::now() + std::chrono::milliseconds(plan.DelayMs)});
}

// Queued counts unsent bytes. The limit is checked after trying to send, so a client that reads
// never gets near it.
bool SimServer::QueueReply(Client& client, OutMessage message) {
    client.Queued += message.Bytes.size();
    client.Output.push_back(std::move(message));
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

bool SimServer::WaitsToSend(const Client& client, Clock::time_point now) const {
    return !client.Output.empty() && now < SendDueAt(client);
}

// Sent 0 gives NotBefore, so a fragmented reply's first piece also waits for any delay. With
// PieceBytes 10, Sent 20 gives NextPieceAt, while Sent 25 (a piece half sent) gives the clock's
// epoch, which is never after now.
SimServer::Clock::time_point SimServer::SendDueAt(const Client& client) {
    const OutMessage& front = client.Output.front();
    if (front.Sent == 0) {
        return front.NotBefore;
    }
    if (front.PieceBytes != 0 && front.Sent % front.PieceBytes == 0) {
        return client.NextPieceAt;
    }
    return {};
}

// Sends until the queue is empty, a message waits on the clock, or the socket takes nothing for
// now (which keeps the client).
bool SimServer::Flush(Client& client) {
    while (!client.Output.empty()) {
        const Clock::time_point now = Clock::now();
        if (WaitsToSend(client, now)) {
            return true;
        }
        OutMessage& front = client.Output.front();
        std::size_t length = front.Bytes.size() - front.Sent;
        if (front.PieceBytes != 0) {
            // Only the rest of the current piece: with PieceBytes 10 and Sent 13, at most 7 bytes.
            length = std::min(length, front.PieceBytes - front.Sent % front.PieceBytes);
        }
        std::size_t n = 0;
        if (int error = client.Socket.Send(front.Bytes.data() + front.Sent, length, n);
            error != 0) {
            return OnlyForNow(error);
        }
        front.Sent += n;
        client.Queued -= n;
        if (front.Sent == front.Bytes.size()) {
            // Checked first, so no gap is set after the last piece even when the size is a
            // multiple of PieceBytes.
            client.Output.pop_front();
        } else if (front.PieceBytes != 0 && front.Sent % front.PieceBytes == 0) {
            // Apart in time, so that the pieces arrive as separate segments.
            client.NextPieceAt = now + PieceGap;
        }
    }
    return !client.CloseWhenSent;
}
