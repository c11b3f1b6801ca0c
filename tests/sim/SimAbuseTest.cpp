// telva-sim under abuse, as a program: clients that never read their
// replies, idle connections beyond the client limit, and a process out of
// file descriptors. Through all of it an honest client's exchanges are
// answered within the programs' command timeout (127.0.13.10 .. 127.0.13.13).
// The longer run with its figures is scripts/abuse-sim.
#include "SimAbusers.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr unsigned AbuserCount = 12;

constexpr std::uint32_t AddressValue(unsigned last) {
    return 0x7F000D00u | last;
}

std::string AddressText(unsigned last) {
    return "127.0.13." + std::to_string(last);
}

std::vector<std::string> ErrLines(const SimProcess& sim) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    const std::string& err = sim.Err();
    for (std::size_t end = err.find('\n'); end != std::string::npos; end = err.find('\n', start)) {
        lines.push_back(err.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Exchanges of the honest client; each must be answered. Returns the longest, in ms.
double ExchangeHonestly(ModuleConnection& honest, unsigned count) {
    double longest = 0;
    for (unsigned i = 0; i < count; ++i) {
        TimedExchange exchange = HonestRead(honest);
        EXPECT_EQ(exchange.Result, "") << "exchange " << i;
        longest = std::max(longest, exchange.Ms);
    }
    return longest;
}

void CloseAll(std::vector<int>& fds) {
    for (int fd : fds) {
        ::close(fd);
    }
    fds.clear();
}

// Before, every reply to a client that did not read waited up to a second
// inside the one loop, so a dozen of them held the honest client past its
// timeout. Now their replies queue, and a queue past its bound is dropped.
TEST(SimAbuse, ClientsThatNeverReadHoldUpNoOne) {
    SimProcess sim({"--bind", AddressText(10)});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    ModuleConnection honest(ScannerModuleSetting);
    ASSERT_EQ(honest.CheckModule(AddressValue(10)), "");

    std::vector<int> nonReaders;
    std::vector<std::string> names;
    for (unsigned i = 0; i < AbuserCount; ++i) {
        int fd = StartConnection(AddressText(10), 4096);
        ASSERT_TRUE(WaitConnected(fd, 3000));
        nonReaders.push_back(fd);
        names.push_back(LocalName(fd));
    }
    // 2000 replies of 4 KB each are far more than the socket buffers and
    // the queue bound hold together.
    for (int fd : nonReaders) {
        SendUnreadRequests(fd, 2000, 1000);
    }
    const double longest = ExchangeHonestly(honest, 20);
    std::printf("honest exchanges among %u non-readers: longest %.1f ms\n", AbuserCount, longest);
    for (int fd : nonReaders) {
        EXPECT_TRUE(ClosedByPeer(fd, 5000));
    }
    CloseAll(nonReaders);
    ExchangeHonestly(honest, 1);
    honest.Disconnect();
    EXPECT_EQ(sim.Stop(), 0);

    std::vector<std::string> closed;
    for (const std::string& line : ErrLines(sim)) {
        if (line.rfind("telva-sim: closed connection from ", 0) == 0) {
            closed.push_back(line);
        }
    }
    ASSERT_EQ(closed.size(), AbuserCount) << sim.Err();
    for (const std::string& name : names) {
        const std::string head = "telva-sim: closed connection from " + name + ": ";
        const std::string tail = " bytes of replies not read";
        auto found = std::find_if(closed.begin(), closed.end(), [&](const std::string& line) {
            return line.rfind(head, 0) == 0 && line.size() > head.size() + tail.size() &&
                   line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
        });
        ASSERT_NE(found, closed.end()) << name << "\n" << sim.Err();
        const unsigned long queued = std::stoul(found->substr(head.size()));
        EXPECT_GT(queued, 256ul * 1024);
        EXPECT_LE(queued, 256ul * 1024 + ReplyBytesReadRioCfg);
    }
}

// Beyond the client limit a connection is closed as it arrives, with a
// notice; a place freed is taken again.
TEST(SimAbuse, IdleConnectionsBeyondTheLimitAreRefused) {
    SimProcess sim({"--bind", AddressText(11), "--max-clients", "4"});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    ModuleConnection honest(ScannerModuleSetting);
    ASSERT_EQ(honest.CheckModule(AddressValue(11)), "");

    std::vector<int> idle;
    for (unsigned i = 0; i < AbuserCount; ++i) {
        int fd = StartConnection(AddressText(11));
        ASSERT_TRUE(WaitConnected(fd, 3000));
        idle.push_back(fd);
    }
    // The first three fill the limit with the honest client; the rest are closed.
    std::vector<std::string> refused;
    std::vector<int> kept;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (refused.size() < AbuserCount - 3 && std::chrono::steady_clock::now() < deadline) {
        std::erase_if(idle, [&](int fd) {
            if (!ClosedByPeer(fd, 0)) {
                return false;
            }
            refused.push_back(LocalName(fd));
            ::close(fd);
            return true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kept.swap(idle);
    EXPECT_EQ(refused.size(), AbuserCount - 3);
    EXPECT_EQ(kept.size(), 3u);
    ExchangeHonestly(honest, 5);

    CloseAll(kept);
    ModuleConnection next(ScannerModuleSetting);
    EXPECT_EQ(next.CheckModule(AddressValue(11)), "");
    next.Disconnect();
    honest.Disconnect();
    EXPECT_EQ(sim.Stop(), 0);
    std::vector<std::string> expected{"telva-sim: scanner module 'TELVA-SIM' listening on " +
                                      AddressText(11) + ":42889"};
    for (const std::string& name : refused) {
        expected.push_back("telva-sim: refused connection from " + name + ": 4 clients connected");
    }
    std::vector<std::string> lines = ErrLines(sim);
    std::sort(lines.begin() + 1, lines.end());
    std::sort(expected.begin() + 1, expected.end());
    EXPECT_EQ(lines, expected);
}

// Out of descriptors, accept fails while the listening socket stays
// readable. Before, the loop spun on it at full CPU; now accepting rests and
// the clients already connected are served as ever.
TEST(SimAbuse, OutOfDescriptorsAcceptingRestsInsteadOfSpinning) {
    // Standard streams, the wake pipe and the listening socket leave ten for clients.
    SimProcess sim({"--bind", AddressText(12)}, 16);
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    ModuleConnection honest(ScannerModuleSetting);
    ASSERT_EQ(honest.CheckModule(AddressValue(12)), "");

    std::vector<int> idle;
    for (unsigned i = 0; i < AbuserCount; ++i) {
        int fd = StartConnection(AddressText(12));
        ASSERT_TRUE(WaitConnected(fd, 3000)); // the kernel completes it, accepted or not
        idle.push_back(fd);
    }
    ExchangeHonestly(honest, 5);
    const long before = sim.CpuTicks();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long used = sim.CpuTicks() - before;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    // A spinning loop takes the whole second; a resting one next to nothing.
    EXPECT_LT(used, ticksPerSecond / 4) << used << " ticks";
    ExchangeHonestly(honest, 5);

    CloseAll(idle);
    ModuleConnection next(ScannerModuleSetting);
    EXPECT_EQ(next.CheckModule(AddressValue(12)), "");
    next.Disconnect();
    honest.Disconnect();
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_EQ(
        ErrLines(sim),
        (std::vector<std::string>{
            "telva-sim: scanner module 'TELVA-SIM' listening on " + AddressText(12) + ":42889",
            "telva-sim: cannot accept connections: Too many open files; trying again "
            "every 100 ms"}));
}

// Replies wait in the queue for a slow reader, also after it has shut its
// sending side: all of them arrive, then the end of the stream.
TEST(SimAbuse, ASlowReaderThatShutsItsSideGetsEveryReply) {
    SimProcess sim({"--bind", AddressText(13)});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    int fd = StartConnection(AddressText(13), 4096);
    ASSERT_TRUE(WaitConnected(fd, 3000));
    // More than the simulator's socket buffer and ours hold, less than its queue bound.
    constexpr unsigned Requests = 40;
    ASSERT_EQ(SendUnreadRequests(fd, Requests, 3000), Requests);
    ASSERT_EQ(::shutdown(fd, SHUT_WR), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::size_t received = 0;
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        ASSERT_EQ(::poll(&entry, 1, 3000), 1) << received;
        char buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        ASSERT_GE(n, 0);
        if (n == 0) {
            break;
        }
        received += static_cast<std::size_t>(n);
    }
    ::close(fd);
    EXPECT_EQ(received, Requests * ReplyBytesReadRioCfg);
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_EQ(sim.Lines().size(), Requests);
}

} // namespace
