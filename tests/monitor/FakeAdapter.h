#pragma once
// An adapter module in the test: listens on one loopback address at port
// 42889 and answers module-info, read-diagnostics and clear-counters the way
// the module does. A test can change the record, stop answering, or drop the
// connection from the module's side.

#include "AdapterDiag.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeAdapter {
  public:
    // address: dotted text, 127.0.1.x only.
    explicit FakeAdapter(const char* address);
    ~FakeAdapter();
    FakeAdapter(const FakeAdapter&) = delete;
    FakeAdapter& operator=(const FakeAdapter&) = delete;

    bool Listening() const { return listenFd_ >= 0; }

    void SetRecord(const GlobalDiagRecord& record);
    void SetModuleType(std::uint32_t type);
    void SetModuleName(const std::string& name);
    // A silent module takes requests and never answers them.
    void SetAnswering(bool answering);
    // The clear command's reply Status (0 = success).
    void SetClearStatus(std::uint16_t status);
    // The next read of the record is answered by resetting the connection.
    void ResetOnDiagRead();
    // Closes the connection from the module's side and waits until it is closed.
    void CloseConnection();

    int DiagReads() const { return diagReads_; }
    int Clears() const { return clears_; }
    // Commands received, in order.
    std::vector<std::uint16_t> Commands() const;

  private:
    void Run();
    void Serve();
    void Answer(const std::uint8_t* request);
    void Reply(std::uint16_t cmd, std::uint16_t seq, std::uint16_t status, const void* payload,
               std::size_t length);

    int listenFd_ = -1;
    int connFd_ = -1;
    std::vector<std::uint8_t> pending_;
    mutable std::mutex mutex_;
    std::condition_variable closed_;
    bool closeRequested_ = false;
    GlobalDiagRecord record_{};
    std::uint32_t moduleType_ = 26;
    std::string moduleName_ = "Test Adapter";
    bool answering_ = true;
    bool resetOnDiagRead_ = false;
    std::uint16_t clearStatus_ = 0;
    std::vector<std::uint16_t> commands_;
    std::atomic<int> diagReads_{0};
    std::atomic<int> clears_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
