#pragma once
// telva-sim's TCP server: accepts connections on one address, assembles
// requests, dispatches them through the command table, and sends replies,
// spoiled by whichever faults the module was told to show.

#include "SimModule.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SimServer {
  public:
    using LogLine = std::function<void(const std::string&)>;

    SimServer(SimModule& module, LogLine logCommand);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // "" on success, else why the address cannot be served.
    std::string Listen(const std::string& bindAddress, std::uint16_t port);
    // Serves until Stop is called (from any thread or a signal handler).
    void Run();
    void Stop();
    // Connections accepted so far.
    unsigned Accepted() const { return accepted_.load(); }

  private:
    struct Client {
        int Fd = -1;
        std::vector<std::uint8_t> Input;
        unsigned Answered = 0;
    };

    void Accept();
    // false when the client is to be closed.
    bool ReadClient(Client& client);
    bool HandleRequest(Client& client, const std::uint8_t* bytes, std::size_t length);
    bool SendReply(Client& client, const std::vector<std::uint8_t>& message,
                   std::size_t fragmentBytes);
    void RunTicks();

    SimModule& module_;
    LogLine logCommand_;
    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::vector<Client> clients_;
    std::atomic<unsigned> accepted_{0};
};
