#pragma once
// Runs telva-sim's server on a thread of the test, on one loopback address,
// and keeps the command log for the test to compare.

#include "SimModule.h"
#include "SimOptions.h"
#include "SimServer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SimRunner {
  public:
    // Fails the test (and serves nothing) when the options or the address are refused.
    SimRunner(const std::string& address, const SimOptions& options = {});
    ~SimRunner();

    std::vector<std::string> Lines();
    void ClearLines();
    // Only while no command is under way.
    SimModule& Module() { return *module_; }
    unsigned Accepted() const { return server_->Accepted(); }

  private:
    std::unique_ptr<SimModule> module_;
    std::unique_ptr<SimServer> server_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::thread thread_;
};

// 127.0.0.n as the programs hold addresses: first octet in the top byte.
constexpr std::uint32_t Loopback(unsigned last) {
    return 0x7F000000u | last;
}
std::string LoopbackText(unsigned last);
