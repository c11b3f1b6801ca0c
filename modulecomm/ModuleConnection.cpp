// The module connection: connect loop, command exchange, identity check.
#include "ModuleConnection.h"

#include "CommFormat.h"
#include "ModuleStatusText.h"
#include "OperationCancel.h"
#include "ReplyAssembly.h"
#include "SocketErrors.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace {

// The waiting is counted in these steps; within a step the socket is waited
// on, so a reply that has arrived is taken at once.
constexpr int ConnectStepMs = 500;
constexpr int ReplyStepMs = 100;

constexpr const char* ClosedText = "TELVA TCP Connection Closed Unexpectedly";
constexpr const char* TimeoutText = "TELVA Command Timeout";
constexpr const char* ConnectTimeoutText = "TCP Connect Timeout";
constexpr const char* UnconfiguredText =
    "Unable to Connect to TELVA Module (Check IP Configuration)";

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Round up so that a step is never cut short by less than a millisecond.
    return static_cast<int>(left.count()) + (left.count() >= 0 ? 1 : 0);
}

std::string SendErrorText(int error) {
    return CommFormat("TELVA Command Send Error '%s' (%u)", SocketErrorText(error).c_str(),
                      static_cast<unsigned>(error));
}

} // namespace

bool IsTimeoutError(const std::string& error) {
    return error == TimeoutText || error.starts_with(ConnectTimeoutText);
}

std::string DottedAddress(std::uint32_t address) {
    return CommFormat("%u.%u.%u.%u", (address >> 24) & 0xFF, (address >> 16) & 0xFF,
                      (address >> 8) & 0xFF, address & 0xFF);
}

ModuleConnection::ModuleConnection(const ModuleTypeSetting& moduleType) : moduleType_(moduleType) {
    std::memset(&info_, 0, sizeof info_);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    sequence_ = static_cast<std::uint16_t>(std::rand() & 0x7FFF);
}

void ModuleConnection::Disconnect() {
    socket_.Close();
    connectedAddress_ = 0;
    std::memset(&info_, 0, sizeof info_);
}

bool ModuleConnection::PollCloseNotification() {
    if (!socket_.IsOpen() || !socket_.PeerClosed()) {
        return false;
    }
    Disconnect();
    return true;
}

std::string ModuleConnection::Connect(std::uint32_t address, int budgetMs) {
    Disconnect();
    socket_.Create(); // a failure shows in the connect that follows
    const std::string text = DottedAddress(address);
    budgetMs = WithinDeadline(budgetMs);
    int error = SockErrWouldBlock; // what a budget too small for any attempt reports
    bool attempted = false;
    while (budgetMs > 0) {
        if (Cancelled()) {
            return OperationCancelledText;
        }
        error = socket_.Connect(text.c_str(), ModulePort);
        attempted = true;
        budgetMs -= ConnectStepMs;
        if (error != SockErrWouldBlock) {
            break;
        }
        // Every step is waited out, the last one too: the budget is the time
        // the connect is given, not the time within which attempts start.
        socket_.WaitWritable(ConnectStepMs);
    }
    if (attempted && error == SockErrWouldBlock) {
        // No attempt follows the last step: a connect that completed in it counts.
        const int result = socket_.ConnectResult();
        error = result == 0 ? SockErrIsConnected : result;
    }
    if (error == 0) {
        return "";
    }
    if (error == SockErrIsConnected) {
        connectedAddress_ = address;
        return "";
    }
    if (error == SockErrInvalidArgument) {
        return UnconfiguredText;
    }
    if (error != SockErrWouldBlock) {
        return CommFormat("TCP Connect Error=%s (%u)\r\n", SocketErrorText(error).c_str(),
                          static_cast<unsigned>(error));
    }
    return CommFormat("%s, Error=%s (%u)\r\n", ConnectTimeoutText, SocketErrorText(error).c_str(),
                      static_cast<unsigned>(error));
}

bool ModuleConnection::Cancelled() {
    return cancel_ != nullptr && cancel_->StopHere();
}

int ModuleConnection::WithinDeadline(int budgetMs) const {
    if (deadline_ == Clock::time_point::max()) {
        return budgetMs;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(budgetMs, left));
}

std::string ModuleConnection::ExecuteCommand(std::span<std::uint8_t> request,
                                             std::span<std::uint8_t> reply, int timeoutMs) {
    if (Cancelled()) {
        return OperationCancelledText;
    }
    if (connectedAddress_ == 0) {
        return ClosedText;
    }
    timeoutMs = WithinDeadline(timeoutMs);
    if (timeoutMs <= 0) {
        return TimeoutText;
    }
    if (request.size() < BrmHeaderBytes || reply.size() < BrmHeaderBytes) {
        return SendErrorText(SockErrMessageTooLong);
    }
    BRM_APP_CMD header = ReadHeader(request.data());
    const bool examineStatus = header.Status == 0;
    const std::size_t total = std::size_t{header.Len} + BrmHeaderBytes;
    if (total > request.size() || total > 0xFFFF) {
        return SendErrorText(SockErrMessageTooLong);
    }
    header.Reserved = 0;
    header.Len = static_cast<std::uint16_t>(total);
    header.Magic = BrmMagic;
    header.Seq = ++sequence_;
    header.Status = 0;
    WriteHeader(request.data(), header);

    // Bytes still lying in the socket belong to an earlier exchange (a late
    // reply after a timeout, or a message the module sent unasked); left
    // there they would be taken for this command's reply.
    socket_.DiscardPending();

    std::string error = SendRequest(request.data(), total, timeoutMs);
    if (!error.empty()) {
        return error;
    }
    return ReceiveReply(reply, examineStatus, timeoutMs);
}

std::string ModuleConnection::SendRequest(const std::uint8_t* bytes, std::size_t length,
                                          int timeoutMs) {
    // One send normally takes the whole request. Should the system take only
    // part of it, the rest follows, so the module never sees half a request.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t done = 0;
    while (done < length) {
        std::size_t sent = 0;
        int error = socket_.Send(bytes + done, length - done, sent);
        if (error != 0 && error != SockErrWouldBlock) {
            connectedAddress_ = 0;
            return SendErrorText(error);
        }
        done += sent;
        if (done == length) {
            break;
        }
        int left = MillisecondsUntil(deadline);
        if (left <= 0 || !socket_.WaitWritable(left)) {
            connectedAddress_ = 0;
            return SendErrorText(SockErrWouldBlock);
        }
    }
    return "";
}

std::string ModuleConnection::ReceiveReply(std::span<std::uint8_t> reply, bool examineStatus,
                                           int timeoutMs) {
    ReplyAssembly assembly(reply);
    bool endOfStream = false;
    int budget = timeoutMs;
    while (budget > 0) {
        budget -= ReplyStepMs;
        const Clock::time_point stepEnd = Clock::now() + std::chrono::milliseconds(ReplyStepMs);
        for (;;) {
            int left = MillisecondsUntil(stepEnd);
            if (left <= 0) {
                break;
            }
            // Nothing more can be taken: the step is waited out as a step.
            if (assembly.Full() || endOfStream) {
                std::this_thread::sleep_for(std::chrono::milliseconds(left));
                break;
            }
            if (!socket_.WaitReadable(left)) {
                break;
            }
            const std::span<std::uint8_t> space = assembly.FreeSpace();
            std::size_t got = 0;
            int error = socket_.Receive(space.data(), space.size(), got);
            if (error == SockErrWouldBlock) {
                continue;
            }
            if (error != 0) {
                connectedAddress_ = 0;
                return CommFormat("TCP Receive Error '%s' (%u)", SocketErrorText(error).c_str(),
                                  static_cast<unsigned>(error));
            }
            if (got == 0) {
                endOfStream = true;
                continue;
            }
            assembly.Received(got);
            if (!assembly.Complete()) {
                continue;
            }
            if (examineStatus && assembly.Status() != 0) {
                return ModuleStatusText(assembly.Status());
            }
            return "";
        }
    }
    return TimeoutText;
}

std::string ModuleConnection::CheckModule(std::uint32_t address) {
    // 0.0.0.0 is no module's address: the system would connect it to this
    // machine, and an address of 0 stands for "not connected" here.
    if (address == 0) {
        Disconnect();
        std::memset(&info_, 0, sizeof info_);
        return UnconfiguredText;
    }
    if (address != connectedAddress_) {
        std::string error = Connect(address, ConnectBudgetMs);
        if (!error.empty()) {
            std::memset(&info_, 0, sizeof info_);
            return error;
        }
        connectedAddress_ = address;
    }
    std::uint8_t reply[ReplyBytesModuleInfo];
    std::string error = ReadCommand(CmdReadModuleInfo, "ReadModuleInfo", reply);
    if (!error.empty()) {
        std::memset(&info_, 0, sizeof info_);
        return error;
    }
    std::memcpy(&info_, reply + BrmHeaderBytes, sizeof info_);

    if (info_.ModuleType == moduleType_.ExpectedType) {
        return "";
    }
    if (info_.ModuleType == moduleType_.OtherType) {
        return moduleType_.OtherTypeFoundText;
    }
    return moduleType_.NotFoundText;
}

std::string ModuleConnection::ReadCommand(std::uint16_t cmd, const char* name,
                                          std::span<std::uint8_t> reply) {
    std::uint8_t request[BrmHeaderBytes];
    WriteHeader(request, RequestHeader(cmd, 0));
    std::string error = ExecuteCommand(request, reply, CommandTimeoutMs);
    if (!error.empty()) {
        return error;
    }
    // A reply completes at its own Len: one shorter than the command's
    // record would leave part of the record unread, to be shown as zeros.
    const unsigned length = ReadHeader(reply.data()).Len;
    if (length != reply.size()) {
        return CommFormat("%s: Reply of %u Bytes Too Short (Expected %u)", name, length,
                          static_cast<unsigned>(reply.size()));
    }
    return "";
}

std::string ModuleConnection::BareCommand(std::uint16_t cmd) {
    std::uint8_t request[BrmHeaderBytes];
    WriteHeader(request, RequestHeader(cmd, 0));
    std::uint8_t reply[ReplyBytesBare];
    return ExecuteCommand(request, reply, CommandTimeoutMs);
}

std::string ModuleConnection::StartAutoScan() {
    return BareCommand(CmdStartAutoScan);
}

std::string ModuleConnection::StartEdits() {
    return BareCommand(CmdStartEdits);
}

std::string ModuleConnection::ClearRioConfig() {
    return BareCommand(CmdClearRioCfg);
}

std::string ModuleConnection::EndRioEdits() {
    return BareCommand(CmdEndRioEdits);
}

std::string ModuleConnection::ClearDiagCounters() {
    return BareCommand(CmdClearDiagCounters);
}

std::string ModuleConnection::ReadHeardDropConfig(std::uint8_t (&config)[HeardDropConfigBytes]) {
    std::uint8_t reply[ReplyBytesHeardDrops];
    std::string error = ReadCommand(CmdReadHeardDrops, "ReadHeardDrops", reply);
    if (error.empty()) {
        std::memcpy(config, reply + BrmHeaderBytes, HeardDropConfigBytes);
    }
    return error;
}

std::string ModuleConnection::ReadGlobalDiag(std::uint8_t* record) {
    std::uint8_t reply[ReplyBytesGlobalDiag];
    std::string error = ReadCommand(CmdReadGlobalDiag, "ReadGlobalDiag", reply);
    if (error.empty()) {
        std::memcpy(record, reply + BrmHeaderBytes, GlobalDiagBytes);
    }
    return error;
}
