#pragma once
// A fake module for replies telva-sim would never send: it answers each
// request with the pieces a test gives it, each after its own pause.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ScriptedPiece {
    std::vector<std::uint8_t> Bytes;
    std::chrono::milliseconds PauseBefore{0};
};

class ScriptedPeer {
  public:
    // Listens on address:42889; answers requests in order, one script each.
    ScriptedPeer(const std::string& address, std::vector<std::vector<ScriptedPiece>> replies);
    ~ScriptedPeer();

    // The requests as received, whole.
    std::vector<std::vector<std::uint8_t>> Requests();
    // When each request was taken in, in the same order.
    std::vector<std::chrono::steady_clock::time_point> RequestTimes();

  private:
    void Serve(std::vector<std::vector<ScriptedPiece>> replies);

    int listenFd_ = -1;
    int stopRead_ = -1;
    int stopWrite_ = -1;
    std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> requests_;
    std::vector<std::chrono::steady_clock::time_point> requestTimes_;
    std::thread thread_;
};

// A reply header followed by payload bytes.
std::vector<std::uint8_t> ReplyBytes(std::uint16_t len, std::uint16_t status,
                                     std::vector<std::uint8_t> payload = {});
