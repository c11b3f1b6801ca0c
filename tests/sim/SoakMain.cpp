// The transport under a long run of commands against telva-sim with random
// faults on a share of the replies: no crash, no hang, no reply taken for
// another's, a good command after every fault, and file descriptors and
// memory flat. Prints its figures; exits 1 when a check fails.
//
//   sim_soak [--commands N] [--seed S] [--percent P] [--timeout MS]
#include "ModuleConnection.h"
#include "RioConfigModel.h"
#include "SimServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Under AddressSanitizer freed memory is held back in a quarantine, so the
// resident size grows for reasons of its own; its leak check stands in.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoryIsJudged = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MemoryIsJudged = false;
#else
constexpr bool MemoryIsJudged = true;
#endif
#else
// A compiler with neither the GCC sanitizer macro nor __has_feature judges memory. MemoryIsJudged
// decides whether the resident-size check counts in the verdict.
constexpr bool MemoryIsJudged = true;
#endif

constexpr const char* Address = "127.0.0.96";
// Address as a 32-bit number, passed to CheckModule. It must be changed together with Address.
constexpr std::uint32_t AddressValue = 0x7F000060;
// main writes this name into the module, and ReadInfo expects to find it in each successful reply.
constexpr const char* ModuleName = "Soak Scanner";

// Counts the entries of /proc/self/fd, which include the descriptor opendir holds and the dot
// entries. Only differences between readings are used. Returns 0 when the folder cannot be opened.
unsigned OpenDescriptors() {
    unsigned count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir) != nullptr) {
            ++count;
        }
        ::closedir(dir);
    }
    return count;
}

// The second field of statm is resident pages, scaled to KB by the page size: 1000 pages of 4096
// bytes give 4000 KB. Returns 0 when the file is missing or unreadable.
long ResidentKb() {
    long pages = 0;
    long resident = 0;
    if (FILE* file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(file);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The defaults are 100000 commands, a seed from the current time, faults on 2% of replies and a
// 100 ms timeout per exchange.
struct Options {
    unsigned long Commands = 100000;
    std::uint32_t Seed = static_cast<std::uint32_t>(std::time(nullptr));
    unsigned Percent = 2;
    int TimeoutMs = 100;
};

// Options come as name-value pairs. strtoul with base 0 also takes 0x hex and leading-zero octal,
// and a non-number reads as 0. An unknown name fails. An even argc means a name is left without
// its value, which fails too.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        unsigned long value = std::strtoul(argv[i + 1], nullptr, 0);
        if (name == "--commands") {
            options.Commands = value;
        } else if (name == "--seed") {
            options.Seed = static_cast<std::uint32_t>(value);
        } else if (name == "--percent") {
            options.Percent = static_cast<unsigned>(value);
        } else if (name == "--timeout") {
            options.TimeoutMs = static_cast<int>(value);
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

// The middle of the times counted in steps of 10 us.
double MedianMs(const std::vector<unsigned long>& steps) {
    unsigned long total = 0;
    for (unsigned long count : steps) {
        total += count;
    }
    unsigned long seen = 0;
    for (std::size_t step = 0; step < steps.size(); ++step) {
        seen += steps[step];
        if (seen * 2 >= total && total != 0) {
            return static_cast<double>(step) / 100;
        }
    }
    return 0;
}

// A good answer from the module, as opposed to a fault: success, or a
// refusal the command can honestly get (no edit under way, for instance).
bool IsAnswer(const std::string& result) {
    return result.empty() || result == "Operation Failed";
}

class SoakClient {
  public:
    // Seeded with Seed + 1, so the client's sequence differs from the module's own Random while
    // the run stays repeatable for a given seed. options and image are held by reference and must
    // outlive the client.
    SoakClient(const Options& options, const std::vector<std::uint8_t>& image)
        : options_(options), image_(image), random_(options.Seed + 1) {}

    // One command of a random kind; returns its result. Wrong data in a
    // reply that claims success counts in WrongReplies.
    std::string RunOne() {
        // A close by the module is noticed first. When a fault has dropped the connection,
        // ConnectedAddress is 0 and the client reconnects before sending. A failed reconnect
        // becomes this command's result.
        connection_.PollCloseNotification();
        if (connection_.ConnectedAddress() == 0) {
            ++Reconnects;
            std::string error = connection_.CheckModule(AddressValue);
            if (!error.empty()) {
                return error;
            }
        }
        switch (random_() % 6) {
        case 0:
            return ReadInfo();
        case 1:
            return ReadChunk();
        case 2:
            return Bare(CmdStartEdits);
        case 3:
            return WriteChunk();
        case 4:
            return Bare(CmdEndRioEdits);
        default:
            return ReadHeard();
        }
    }

    unsigned long WrongReplies = 0;
    unsigned long Reconnects = 0;

  private:
    // Sends the request and collects the reply into the buffer, giving up after TimeoutMs. Returns
    // an empty string on success, or the error text.
    std::string Exchange(std::uint8_t* request, std::size_t requestBytes, std::uint8_t* reply,
                         std::size_t replyBytes) {
        return connection_.ExecuteCommand({request, requestBytes}, {reply, replyBytes},
                                          options_.TimeoutMs);
    }

    // A request that is only a header, for StartEdits and EndRioEdits, whose replies are bare.
    std::string Bare(std::uint16_t cmd) {
        std::uint8_t request[BrmHeaderBytes];
        WriteHeader(request, RequestHeader(cmd, 0));
        std::uint8_t reply[ReplyBytesBare];
        return Exchange(request, sizeof request, reply, sizeof reply);
    }

    std::string ReadInfo() {
        std::uint8_t request[BrmHeaderBytes];
        WriteHeader(request, RequestHeader(CmdReadModuleInfo, 0));
        std::uint8_t reply[ReplyBytesModuleInfo];
        std::string result = Exchange(request, sizeof request, reply, sizeof reply);
        // The module name starts at byte 28 of the reply. Only a reply that claims success is
        // checked.
        if (result.empty() && std::strcmp(reinterpret_cast<char*>(reply) + 28, ModuleName) != 0) {
            ++WrongReplies;
        }
        return result;
    }

    std::string ReadHeard() {
        std::uint8_t request[BrmHeaderBytes];
        WriteHeader(request, RequestHeader(CmdReadHeardDrops, 0));
        std::uint8_t reply[ReplyBytesHeardDrops];
        std::string result = Exchange(request, sizeof request, reply, sizeof reply);
        // A successful reply must carry its full length in the header and a zero at byte 265.
        if (result.empty() && (ReadHeader(reply).Len != ReplyBytesHeardDrops || reply[265] != 0)) {
            ++WrongReplies;
        }
        return result;
    }

    // count runs from 1 to RioCfgChunkBytes, and offset is chosen so that offset + count never
    // passes RioCfgBytes.
    void PickChunk(std::uint32_t& offset, std::uint32_t& count) {
        count = 1 + random_() % RioCfgChunkBytes;
        offset = random_() % (RioCfgBytes - count + 1);
    }

    std::string ReadChunk() {
        std::uint32_t offset;
        std::uint32_t count;
        PickChunk(offset, count);
        std::uint8_t request[BrmHeaderBytes + 8];
        WriteHeader(request, RequestHeader(CmdReadRioCfg, 8));
        // After the header come the offset and then the count, four bytes each, copied in host
        // byte order.
        std::memcpy(request + 12, &offset, 4);
        std::memcpy(request + 16, &count, 4);
        std::uint8_t reply[ReplyBytesReadRioCfg];
        std::string result = Exchange(request, sizeof request, reply, sizeof reply);
        // Writes only put back the starting bytes, so a correct reply always equals the starting
        // image at that offset. A mismatch means the data belongs to another request or was
        // damaged.
        if (result.empty() && (ReadHeader(reply).Len != count + BrmHeaderBytes ||
                               std::memcmp(reply + 12, image_.data() + offset, count) != 0)) {
            ++WrongReplies;
        }
        return result;
    }

    // Writes back what the module holds, so that its image never changes.
    std::string WriteChunk() {
        std::uint32_t offset;
        std::uint32_t count;
        PickChunk(offset, count);
        // The buffer fits the largest chunk, but only the header, the offset and count bytes of
        // data are sent.
        std::uint8_t request[BrmHeaderBytes + 4 + RioCfgChunkBytes];
        WriteHeader(request, RequestHeader(CmdWriteRioCfg, static_cast<std::uint16_t>(4 + count)));
        std::memcpy(request + 12, &offset, 4);
        std::memcpy(request + 16, image_.data() + offset, count);
        std::uint8_t reply[ReplyBytesBare];
        return Exchange(request, BrmHeaderBytes + 4 + count, reply, sizeof reply);
    }

    const Options& options_;
    const std::vector<std::uint8_t>& image_;
    std::mt19937 random_;
    ModuleConnection connection_{ScannerModuleSetting};
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: sim_soak [--commands N] [--seed S] [--percent P] [--timeout MS]\n");
        return 2;
    }
    std::printf("soak: %lu commands, random faults on %u%% of replies, seed %u, timeout %d ms\n",
                options.Commands, options.Percent, options.Seed, options.TimeoutMs);
    std::fflush(stdout);

    // The module is built in this process and served on a thread, so RandomFaultsShown can be read
    // directly after the run.
    auto module = std::make_unique<SimModule>();
    module->Info.ModuleType = ModuleTypeScanner;
    std::strcpy(module->Info.ModuleName, ModuleName);
    SetEmptyImage(module->Image);
    module->Image[36800] = 'S'; // a name, so the image is not all pattern
    StampImage(module->Image);
    module->RandomFaultPercent = options.Percent;
    module->Random.seed(options.Seed);
    // A copy of the image taken before serving; the client checks every read against it.
    const std::vector<std::uint8_t> image = module->Image;

    // The log callback drops every line, so logging adds nothing to the memory figures.
    SimServer server(*module, [](const std::string&) {});
    std::string error = server.Listen(Address, ModulePort);
    if (!error.empty()) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return 1;
    }
    // Run serves on this thread until the end, when Stop is called and join waits for Run to
    // return.
    std::thread serverThread([&server] { server.Run(); });

    SoakClient client(options, image);
    std::map<std::string, unsigned long> failures;
    unsigned long consecutive = 0;
    unsigned long longestRun = 0;
    unsigned descriptorsWarm = 0;
    long residentWarm = 0;
    unsigned descriptorsMax = 0;
    const auto start = std::chrono::steady_clock::now();
    // Exchange times of the answered commands (a faulted one waits out its
    // timeout by design) in steps of 10 us, the last step for 100 ms and
    // more: a fixed table, so that the memory check sees no growth from it.
    std::vector<unsigned long> answeredTimes(10001);
    double longestMs = 0;
    for (unsigned long i = 0; i < options.Commands; ++i) {
        const auto sent = std::chrono::steady_clock::now();
        std::string result = client.RunOne();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent)
                .count();
        if (IsAnswer(result)) {
            // ms × 100 gives the 10 us step: 0.2345 ms lands in step 23, and anything of 100 ms or
            // more lands in step 10000.
            ++answeredTimes[std::min<std::size_t>(static_cast<std::size_t>(ms * 100), 10000)];
            longestMs = std::max(longestMs, ms);
            consecutive = 0;
        } else {
            ++failures[result];
            // consecutive counts failures in a row and resets on each answer. longestRun must stay
            // at 4 or less, so a good command has to come soon after every fault.
            longestRun = std::max(longestRun, ++consecutive);
        }
        // The baseline is taken a tenth of the way in, after connecting and warm-up. Below 10
        // commands it is taken at the first command.
        if (i == options.Commands / 10) {
            descriptorsWarm = OpenDescriptors();
            residentWarm = ResidentKb();
        }
        // The descriptor count is sampled every 1000 commands, which catches a peak that later
        // goes away.
        if (i % 1000 == 0) {
            descriptorsMax = std::max(descriptorsMax, OpenDescriptors());
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const unsigned descriptorsEnd = OpenDescriptors();
    const long residentEnd = ResidentKb();
    server.Stop();
    serverThread.join();

    unsigned long failed = 0;
    for (const auto& [text, count] : failures) {
        failed += count;
    }
    std::printf(
        "soak: %.1f s, %lu faults shown by the module, %lu commands failed, %lu reconnects\n",
        seconds, static_cast<unsigned long>(module->RandomFaultsShown), failed, client.Reconnects);
    for (const auto& [text, count] : failures) {
        std::printf("soak:   %6lu x %s\n", count, text.c_str());
    }
    std::printf("soak: longest run of failed commands %lu, wrong replies %lu\n", longestRun,
                client.WrongReplies);
    std::printf("soak: answered exchanges: median %.2f ms, max %.2f ms\n", MedianMs(answeredTimes),
                longestMs);
    std::printf("soak: open descriptors %u after warm-up, %u at most, %u at the end\n",
                descriptorsWarm, descriptorsMax, descriptorsEnd);
    std::printf("soak: resident memory %ld KB after warm-up, %ld KB at the end%s\n", residentWarm,
                residentEnd, MemoryIsJudged ? "" : " (not judged under AddressSanitizer)");

    // The run passes with no wrong replies, at most 4 failures in a row, at most one descriptor
    // more than at warm-up, and, when memory is judged, no more than 1024 KB of growth. The exit
    // code is 0 for a pass and 1 for a failure.
    bool ok = client.WrongReplies == 0 && longestRun <= 4 &&
              descriptorsEnd <= descriptorsWarm + 1 &&
              (!MemoryIsJudged || residentEnd <= residentWarm + 1024);
    std::printf("soak: %s\n", ok ? "PASSED" : "FAILED");
    return ok ? 0 : 1;
}
