#pragma once
// telva-sim's TCP server: accepts connections on one address, or for a plant
// on one address per module, assembles requests, dispatches them through the
// command table to the module whose address the client called, and sends
// replies, spoiled by whichever faults that module was told to show.
//
// One loop serves every client and never waits on any one of them: replies
// a client does not take yet wait in that client's queue, so a client that
// sends and never reads, a flood of idle connections or a process out of
// file descriptors cannot hold up an honest client's exchange.

#include "SimModule.h"
#include "Socket.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SimServerLimits {
    // Connections beyond this many are closed as soon as they are accepted.
    unsigned MaxClients = 64;
    // A client with more reply bytes than this waiting for it is dropped: an
    // honest client has one reply outstanding, at most a chunk of 4 KB.
    std::size_t MaxQueuedBytes = 256 * 1024;
};

class SimServer {
  public:
    using LogLine = std::function<void(const std::string&)>;
    // peer: the client's "address:port", or "" for the module itself.
    using ActivityLog = std::function<void(const std::string& peer, const std::string& text)>;

    // logCommand gets one line per command received; logNotice, when given,
    // one line per event of the server itself (a connection refused or
    // dropped, accepting failing).
    SimServer(SimModule& module, LogLine logCommand, LogLine logNotice = nullptr,
              SimServerLimits limits = {});
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // When set, gets one line per thing that happens, with the client it
    // happens with: "connected", each command as logCommand has it, "random
    // fault: NAME" after the command it spoils, "disconnected"; and each
    // scenario event the module fires (peer "").
    void SetActivityLog(ActivityLog log) { activity_ = std::move(log); }

    // "" on success, else why the address cannot be served.
    std::string Listen(const std::string& bindAddress, std::uint16_t port);
    // One more module on an address of its own (a plant). Its log lines name
    // the address: the client as "CLIENT->ADDRESS", its own events as ADDRESS.
    std::string Listen(SimModule& module, const std::string& bindAddress, std::uint16_t port);
    // Serves until Stop is called (from any thread or a signal handler).
    void Run();
    void Stop();
    // Connections accepted so far.
    unsigned Accepted() const { return accepted_.load(); }

  private:
    using Clock = std::chrono::steady_clock;

    // One reply on its way out.
    struct OutMessage {
        std::vector<std::uint8_t> Bytes;
        std::size_t Sent = 0;
        std::size_t PieceBytes = 0;    // nonzero: sent in pieces of this size, apart in time
        Clock::time_point NotBefore{}; // a delayed reply's first byte waits until then
    };

    // A module and the address it is served on.
    struct Station {
        SimModule* Module = nullptr;
        TcpListener Listener;
        std::string Label; // "" for the one module of a plain run, else its address
    };

    struct Client {
        std::size_t Station = 0;
        TcpSocket Socket;
        std::string Peer; // address:port, for the notices
        std::vector<std::uint8_t> Input;
        unsigned Answered = 0;
        std::deque<OutMessage> Output;
        std::size_t Queued = 0; // bytes in Output not sent yet
        Clock::time_point NextPieceAt{};
        bool CloseWhenSent = false; // nothing more is read; closed once Output is empty
        bool Closing = false;
    };

    // Fills watched_ for the next poll; returns when the loop must wake at
    // the latest (wakeAt, or sooner for work that waits on the clock).
    Clock::time_point Watch(Clock::time_point now, Clock::time_point wakeAt);
    // polled: watched_ holds this round's events.
    void ServeClients(bool polled);
    void Accept(Station& station, Clock::time_point now);
    void ServeClient(Client& client, unsigned events);
    static bool HasWholeRequest(const Client& client);
    // These and Flush: false when the client is to be closed.
    bool Receive(Client& client);
    bool HandleRequests(Client& client);
    bool HandleRequest(Client& client, const std::uint8_t* bytes, std::size_t length);
    bool QueueReply(Client& client, OutMessage message);
    bool Flush(Client& client);
    // A delayed reply before its time, or a fragmented reply between two of
    // its pieces: nothing to send until SendDueAt.
    bool WaitsToSend(const Client& client, Clock::time_point now) const;
    static Clock::time_point SendDueAt(const Client& client);
    void RunTicks();
    void Notice(const std::string& text);
    void Activity(const std::string& peer, const std::string& text);
    void LogCommand(const Client& client, const std::string& line);
    // The client as the log names it.
    std::string PeerOf(const Client& client) const;
    // The lines the module left for the log.
    void LogHappenings();

    SimModule& module_;
    std::vector<std::unique_ptr<Station>> stations_;
    LogLine logCommand_;
    LogLine logNotice_;
    ActivityLog activity_;
    SimServerLimits limits_;
    SocketWaker waker_;
    std::vector<Client> clients_;
    // The waker, each station's listening socket, then each client in
    // clients_' order.
    std::vector<SocketWatch> watched_;
    std::atomic<unsigned> accepted_{0};
    // Out of descriptors (or memory), accepting waits instead of spinning.
    Clock::time_point acceptPausedUntil_{};
    bool acceptFailing_ = false;
};
