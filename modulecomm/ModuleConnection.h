#pragma once
// The one connection of a program to its TELVA module: connect, one command
// at a time with its reply, the identity check, and the commands that carry
// no image data. Failures come back as message texts ("" = success).

#include "BrmAppCmd.h"
#include "ModuleInfo.h"
#include "ModuleTypeSetting.h"
#include "Socket.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class OperationCancel;

class ModuleConnection {
  public:
    explicit ModuleConnection(const ModuleTypeSetting& moduleType);
    ~ModuleConnection() = default;
    ModuleConnection(const ModuleConnection&) = delete;
    ModuleConnection& operator=(const ModuleConnection&) = delete;

    // Opens a connection to the module at address (first octet in the most
    // significant byte), trying every 500 ms until budgetMs is spent.
    std::string Connect(std::uint32_t address, int budgetMs);
    void Disconnect();

    // With a cancel set, a cancel asked for refuses every request and
    // connect attempt from then on with OperationCancelledText; what was
    // sent is answered first. nullptr: no cancel (the default).
    void SetCancel(OperationCancel* cancel) { cancel_ = cancel; }
    // A budget for a whole conversation: every connect and command ends by
    // this time at the latest, whatever its own budget, and one begun after
    // it times out at once. The default is no end.
    void SetDeadline(std::chrono::steady_clock::time_point deadline) { deadline_ = deadline; }

    // The close notification: when the module has closed the connection,
    // runs Disconnect and returns true. Shells call it between operations
    // (from their event loop and before each command), never inside one.
    bool PollCloseNotification();

    // Sends request (its header's Len = payload length; Magic, Seq and the
    // reserved field are filled in here) and waits for one complete reply
    // in reply. The reply's Status is examined only when the request's was 0.
    std::string ExecuteCommand(std::span<std::uint8_t> request, std::span<std::uint8_t> reply,
                               int timeoutMs);

    // Connects if address is not the one connected, reads the module info
    // and checks the firmware against the program's module type.
    std::string CheckModule(std::uint32_t address);

    std::string StartAutoScan();
    std::string StartEdits();
    std::string ClearRioConfig();
    std::string EndRioEdits();
    std::string ReadHeardDropConfig(std::uint8_t (&config)[HeardDropConfigBytes]);
    // record receives the 312 bytes of the global diagnostic record.
    std::string ReadGlobalDiag(std::uint8_t* record);
    std::string ClearDiagCounters();

    const ModuleInfo& Info() const { return info_; }
    std::uint32_t ConnectedAddress() const { return connectedAddress_; }
    std::uint16_t Sequence() const { return sequence_; }
    void SetSequence(std::uint16_t sequence) { sequence_ = sequence; }
    const ModuleTypeSetting& ModuleType() const { return moduleType_; }

  private:
    std::string BareCommand(std::uint16_t cmd);
    // A command without payload whose reply carries a record filling reply
    // exactly; a shorter reply is refused with a text naming the command.
    std::string ReadCommand(std::uint16_t cmd, const char* name, std::span<std::uint8_t> reply);
    std::string SendRequest(const std::uint8_t* bytes, std::size_t length, int timeoutMs);
    std::string ReceiveReply(std::span<std::uint8_t> reply, bool examineStatus, int timeoutMs);
    bool Cancelled();
    // budgetMs, or less when the deadline comes sooner.
    int WithinDeadline(int budgetMs) const;

    ModuleInfo info_;
    std::uint32_t connectedAddress_ = 0;
    TcpSocket socket_;
    std::uint16_t sequence_;
    ModuleTypeSetting moduleType_;
    OperationCancel* cancel_ = nullptr;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
};

// Whether a connect or command failed for want of an answer in its time
// (error is the text it returned), rather than being refused or broken.
bool IsTimeoutError(const std::string& error);

// "%u.%u.%u.%u", first octet from the most significant byte.
std::string DottedAddress(std::uint32_t address);
