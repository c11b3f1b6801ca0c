// A long abuse of a running telva-sim: an honest client makes image reads
// back to back while other connections flood it (idle connections kept
// open, clients that send and never read, garbage headers, connections
// opened and dropped at once). Prints the honest client's exchange times;
// exits 1 when an exchange failed or took 100 ms or more.
//
//   sim_abuse --address A [--seconds S] [--idle N] [--non-readers N] [--garbage N]
#include "SimAbusers.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Limit in milliseconds for a single honest exchange. The final check compares it against the
// longest time, so one exchange of exactly 100.0 ms already fails the run.
constexpr double HonestLimitMs = 100;

// Settings from the command line, with these defaults for any flag not given. The Garbage count
// makes that many garbage senders and the same number of churners.
struct Options {
    std::string Address;
    unsigned Seconds = 30;
    unsigned Idle = 100;
    unsigned NonReaders = 12;
    unsigned Garbage = 4;
};

// Reads arguments as name/value pairs. Each value goes through strtoul with base 0, so "0x10"
// gives 16 and a non-numeric value gives 0 instead of an error. An unknown name fails at once. A
// trailing name with no value fails through the argc check: "--address A --seconds" makes argc 4,
// the loop stops at i=3, and 4 % 2 is 0. A missing address also fails.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        // Computed for every pair, including --address, where it is ignored.
        const auto number = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 0));
        if (name == "--address") {
            options.Address = value;
        } else if (name == "--seconds") {
            options.Seconds = number;
        } else if (name == "--idle") {
            options.Idle = number;
        } else if (name == "--non-readers") {
            options.NonReaders = number;
        } else if (name == "--garbage") {
            options.Garbage = number;
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !options.Address.empty();
}

// Written only by the abuser thread. main reads them only after join(), so they need no atomics.
struct AbuseCounts {
    unsigned long Opened = 0;
    unsigned long ClosedByServer = 0;
    unsigned long RequestsUnread = 0;
};

// One abusing connection and what it does each round.
struct Abuser {
    // What is fixed at construction. Fd is -1 while no connection is held. Sent marks that this
    // connection's one action has been taken.
    enum Kind { Idle, NonReader, Garbage, Churn } What;
    int Fd = -1;
    bool Sent = false;
};

// Each round visits every abuser once and moves it on by one step: open, then wait until
// connected, then act once, then only watch for a hang-up. A connection opened in one round is
// acted on no earlier than the next round. The loop runs until stop is set, then closes whatever
// is still open.
void RunAbusers(const Options& options, const std::atomic<bool>& stop, AbuseCounts& counts) {
    // The idle ones last: the others get in before the idle ones fill the places.
    std::vector<Abuser> abusers;
    // List order is: non-readers first, then garbage/churn pairs, then the idle connections.
    for (unsigned i = 0; i < options.NonReaders; ++i) {
        abusers.push_back({Abuser::NonReader});
    }
    for (unsigned i = 0; i < options.Garbage; ++i) {
        abusers.push_back({Abuser::Garbage});
        abusers.push_back({Abuser::Churn});
    }
    for (unsigned i = 0; i < options.Idle; ++i) {
        abusers.push_back({Abuser::Idle});
    }
    while (!stop) {
        for (Abuser& abuser : abusers) {
            if (abuser.Fd < 0) {
                abuser.Fd =
                    StartConnection(options.Address, abuser.What == Abuser::NonReader ? 4096 : 0);
                abuser.Sent = false;
                // Counts only successful opens. A failed start leaves Fd at -1, so the next round
                // tries again.
                counts.Opened += abuser.Fd >= 0;
                continue;
            }
            // A connection the server dropped is closed here and reopened in a later round, so the
            // abuse keeps its numbers up for the whole run.
            if (PeerHungUp(abuser.Fd)) {
                ::close(abuser.Fd);
                abuser.Fd = -1;
                ++counts.ClosedByServer;
                continue;
            }
            // Abusers that have already acted only wait for a hang-up. Ones not yet connected are
            // checked again next round with a zero wait.
            if (abuser.Sent || !WaitConnected(abuser.Fd, 0)) {
                continue;
            }
            switch (abuser.What) {
            case Abuser::NonReader:
                counts.RequestsUnread += SendUnreadRequests(abuser.Fd, 2000, 0);
                break;
            case Abuser::Garbage:
                SendGarbage(abuser.Fd);
                break;
            // Closes as soon as the connection is up and skips setting Sent. The next round opens
            // it again, so a churner cycles open/close for the whole run.
            case Abuser::Churn:
                ::close(abuser.Fd);
                abuser.Fd = -1;
                continue;
            // An idle abuser only marks itself Sent and then holds its connection open.
            case Abuser::Idle:
                break;
            }
            abuser.Sent = true;
        }
        // The pause between rounds keeps this thread from spinning on the sockets.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (const Abuser& abuser : abusers) {
        if (abuser.Fd >= 0) {
            ::close(abuser.Fd);
        }
    }
}

double Percentile(std::vector<double> sorted, double share) {
    if (sorted.empty()) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1));
    return sorted[at];
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    // Usage errors exit 2. A failed run exits 1.
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: sim_abuse --address A [--seconds S] [--idle N] "
                             "[--non-readers N] [--garbage N]\n");
        return 2;
    }
    in_addr parsed{};
    if (::inet_pton(AF_INET, options.Address.c_str(), &parsed) != 1) {
        std::fprintf(stderr, "sim_abuse: '%s' is not an IPv4 address\n", options.Address.c_str());
        return 2;
    }
    // Host byte order, as CheckModule takes the address here and at the reconnect below.
    const std::uint32_t address = ntohl(parsed.s_addr);

    // The honest client is there first, as a monitor that runs all day would be.
    ModuleConnection honest(ScannerModuleSetting);
    // Connects before any abuser starts. If this fails, the program exits 1 with no abuse run.
    std::string error = honest.CheckModule(address);
    if (!error.empty()) {
        std::fprintf(stderr, "sim_abuse: %s\n", error.c_str());
        return 1;
    }
    // Garbage is printed twice because each garbage sender has a matching churner.
    std::printf("abuse: %u s against %s: %u idle, %u non-reading, %u garbage and %u churning "
                "connections\n",
                options.Seconds, options.Address.c_str(), options.Idle, options.NonReaders,
                options.Garbage, options.Garbage);
    std::fflush(stdout);

    std::atomic<bool> stop{false};
    AbuseCounts counts;
    // The lambda captures by reference. options, stop and counts outlive the thread because it is
    // joined before main returns.
    std::thread abusers([&] { RunAbusers(options, stop, counts); });

    std::vector<double> times;
    unsigned long failed = 0;
    std::string firstFailure;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(options.Seconds);
    // Reads back to back until the deadline. An exchange started just before the end may finish
    // after it.
    while (std::chrono::steady_clock::now() < end) {
        TimedExchange exchange = HonestRead(honest);
        // A non-empty Result marks a failure, and only the first failure's text is kept for the
        // report. After a failure, any close notice is polled. If that leaves no connected
        // address, one reconnect is tried; its error is ignored, because the next read fails and
        // is counted again.
        if (!exchange.Result.empty()) {
            ++failed;
            firstFailure = firstFailure.empty() ? exchange.Result : firstFailure;
            honest.PollCloseNotification();
            if (honest.ConnectedAddress() == 0) {
                honest.CheckModule(address);
            }
            continue;
        }
        times.push_back(exchange.Ms);
        // The 5 ms pause follows only answered exchanges. After a failure the loop retries at
        // once.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // stop must be set before join, or the abuser loop would never end.
    stop = true;
    abusers.join();

    std::sort(times.begin(), times.end());
    // times is sorted, so its last element is the maximum.
    const double longest = times.empty() ? 0 : times.back();
    std::printf("abuse: %lu abusing connections opened, %lu closed by the simulator, %lu requests "
                "sent and never read\n",
                counts.Opened, counts.ClosedByServer, counts.RequestsUnread);
    std::printf("abuse: honest exchanges %zu answered, %lu failed%s%s\n", times.size(), failed,
                firstFailure.empty() ? "" : ", first: ", firstFailure.c_str());
    std::printf(
        "abuse: honest exchange time median %.2f ms, 99th percentile %.2f ms, max %.2f ms\n",
        Percentile(times, 0.5), Percentile(times, 0.99), longest);
    // Passing needs all three: no failed exchange, at least one answered, and a maximum under the
    // limit.
    const bool ok = failed == 0 && !times.empty() && longest < HonestLimitMs;
    std::printf("abuse: %s\n", ok ? "PASSED" : "FAILED");
    return ok ? 0 : 1;
}
