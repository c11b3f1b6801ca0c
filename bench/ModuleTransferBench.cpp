// Download then upload of the largest image (every rack, the pool full) to
// telva-sim on loopback, against a floor measured in the same run: the same
// request and reply exchanges over a plain blocking socket. The transport's
// median must stay within 3 times the floor's, and no single exchange may
// take 40 ms or more (the mark of a delayed acknowledgement or of sleeping
// out a wait step). Prints both figures and the verdict; exits 1 on a miss.
#include "CfgPacking.h"
#include "ModuleConnection.h"
#include "RioCfgTransfer.h"
#include "RioConfigModel.h"
#include "SimServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Kept equal to SimAddress, written as one 32-bit value because CheckModule takes the address that
// way; change the two together.
constexpr const char* SimAddress = "127.0.0.97";
constexpr std::uint32_t SimAddressValue = 0x7F000061;
using Clock = std::chrono::steady_clock;

// The simulator on a thread of its own for the whole run.
struct BenchSim {
    // Starts from an empty image, with EditImage a copy of it, so every run begins from the same
    // module state. A failed Listen exits at once, because neither benchmark can run without the
    // simulator.
    BenchSim() {
        module.Info.ModuleType = ModuleTypeScanner;
        SetEmptyImage(module.Image);
        module.EditImage = module.Image;
        if (!server.Listen(SimAddress, ModulePort).empty()) {
            std::fprintf(stderr, "cannot listen on %s\n", SimAddress);
            std::exit(1);
        }
        thread = std::thread([this] { server.Run(); });
    }
    // Stop comes before join, which waits for the thread running server.Run to return.
    ~BenchSim() {
        server.Stop();
        thread.join();
    }
    SimModule module;
    // The callback passed here ignores every string it is given.
    SimServer server{module, [](const std::string&) {}};
    std::thread thread;
};

// The function-local static is built on the first call only and shared by both benchmarks. Each
// benchmark calls Sim() before it connects, so the server is listening by then.
BenchSim& Sim() {
    static BenchSim sim;
    return sim;
}

// Every rack whole, and 512 Auto modules of 64 configuration words: the pool full.
std::unique_ptr<RioConfigModel> LargestProject() {
    // Rack entries are four apart, and only the first entry of each rack is set. Each
    // configuration word gets the distinct value i * 64 + w (module 2, word 5 holds 133), so a
    // word read back from the wrong place makes the final memcmp fail.
    auto model = std::make_unique<RioConfigModel>();
    ClearModel(*model, nullptr);
    for (unsigned rack = 0; rack < RackCount; ++rack) {
        model->Cfg.RackTbl[rack * 4] = SegPresent | 3;
    }
    for (unsigned i = 0; i < PackedCfgWords / CfgWordsPerModule; ++i) {
        BtModRec& rec = model->Cfg.BtMod[i];
        std::strcpy(rec.Type, "BT-MODULE");
        rec.BtFlags = BtFlagPresent;
        rec.Mode = BtModeAuto;
        rec.CfgLen = CfgWordsPerModule;
        for (unsigned w = 0; w < CfgWordsPerModule; ++w) {
            model->CfgDataTbl[i][w] = static_cast<std::uint16_t>(i * 64 + w);
        }
    }
    // Packing must succeed and use exactly PackedCfgWords; anything less would not be the full
    // pool this benchmark claims to move.
    if (!PackCfgData(*model).empty() || model->Cfg.CfgWordCount != PackedCfgWords) {
        std::fprintf(stderr, "the largest project does not fill the pool\n");
        std::exit(1);
    }
    return model;
}

// These are globals so that main can read them after the run. They are never reset, so each holds
// the longest exchange seen over every repetition.
double MaxExchangeMs = 0;
double MaxFloorExchangeMs = 0;

// A download and an upload as the tool makes them.
std::string TransportRound(ModuleConnection& connection, RioCfg& cfg, RioCfg& back) {
    // Each step runs only when the one before it returned no error. The round returns the first
    // error, or an empty string on success.
    std::string error = connection.StartEdits();
    if (error.empty()) {
        error = connection.ClearRioConfig();
    }
    if (error.empty()) {
        error = WriteRioCfg(connection, cfg);
    }
    if (error.empty()) {
        error = connection.EndRioEdits();
    }
    if (error.empty()) {
        error = ReadRioCfg(connection, back);
    }
    return error;
}

// The same exchanges through ExecuteCommand one at a time, each timed.
bool TimedTransportRound(ModuleConnection& connection, const std::uint8_t* image,
                         std::size_t total) {
    // The request holds a header, a 4-byte offset and one chunk. The reply is sized for the
    // largest expected reply, that of a read.
    std::uint8_t request[BrmHeaderBytes + 4 + RioCfgChunkBytes];
    std::uint8_t reply[ReplyBytesReadRioCfg];
    auto exchange = [&](std::uint16_t cmd, const std::uint8_t* payload, std::size_t bytes,
                        std::size_t replyBytes) {
        WriteHeader(request, RequestHeader(cmd, static_cast<std::uint16_t>(bytes)));
        std::memcpy(request + BrmHeaderBytes, payload, bytes);
        // Only ExecuteCommand is timed, not the building of the request.
        const Clock::time_point start = Clock::now();
        std::string error = connection.ExecuteCommand({request, BrmHeaderBytes + bytes},
                                                      {reply, replyBytes}, CommandTimeoutMs);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        MaxExchangeMs = std::max(MaxExchangeMs, ms);
        return error.empty();
    };
    std::uint8_t payload[4 + RioCfgChunkBytes];
    bool ok = exchange(CmdStartEdits, nullptr, 0, ReplyBytesBare) &&
              exchange(CmdClearRioCfg, nullptr, 0, ReplyBytesBare);
    // The image is written in chunks of RioCfgChunkBytes, and the last chunk may be shorter. With
    // a total of 2.5 chunks there are three writes, the last of half a chunk. Each payload is the
    // offset in host byte order followed by the bytes.
    for (std::size_t offset = 0; ok && offset < total; offset += RioCfgChunkBytes) {
        std::uint32_t at = static_cast<std::uint32_t>(offset);
        std::size_t chunk = std::min(total - offset, RioCfgChunkBytes);
        std::memcpy(payload, &at, 4);
        std::memcpy(payload + 4, image + offset, chunk);
        ok = exchange(CmdWriteRioCfg, payload, 4 + chunk, ReplyBytesBare);
    }
    ok = ok && exchange(CmdEndRioEdits, nullptr, 0, ReplyBytesBare);
    // While the offset lies in the fixed part, end stops there, so no read spans both the fixed
    // part and the pool. If the fixed part were 1.5 chunks, the reads would be one chunk, then
    // half a chunk, then the pool's chunks. The offset advances by the length actually requested.
    for (std::size_t offset = 0; ok && offset < total;) {
        std::size_t end = offset < RioCfgFixedBytes ? RioCfgFixedBytes : total;
        std::uint32_t at = static_cast<std::uint32_t>(offset);
        std::uint32_t chunk = static_cast<std::uint32_t>(std::min(end - offset, RioCfgChunkBytes));
        std::memcpy(payload, &at, 4);
        std::memcpy(payload + 4, &chunk, 4);
        ok = exchange(CmdReadRioCfg, payload, 8, ReplyBytesReadRioCfg);
        offset += chunk;
    }
    return ok;
}

// Only whole rounds inside the loop are measured. After the loop, the last image read back must
// match the model byte for byte. Then five extra rounds, outside the timing, time each exchange
// separately for MaxExchangeMs.
void BM_TransportDownloadUpload(benchmark::State& state) {
    Sim();
    auto model = LargestProject();
    auto back = std::make_unique<RioCfg>();
    ModuleConnection connection(ScannerModuleSetting);
    if (!connection.CheckModule(SimAddressValue).empty()) {
        state.SkipWithError("no simulator");
        return;
    }
    for (auto _ : state) {
        std::string error = TransportRound(connection, model->Cfg, *back);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    if (std::memcmp(back.get(), &model->Cfg, sizeof(RioCfg)) != 0) {
        state.SkipWithError("the image read back differs");
        return;
    }
    // Every single exchange of the same round, timed on its own.
    const auto* image = reinterpret_cast<const std::uint8_t*>(&model->Cfg);
    for (int round = 0; round < 5; ++round) {
        if (!TimedTransportRound(connection, image, RioCfgTransferBytes(model->Cfg))) {
            state.SkipWithError("timed exchange failed");
            return;
        }
    }
    state.counters["max_exchange_ms"] = MaxExchangeMs;
}

// The floor: the same bytes through a blocking socket, each reply read
// until its Len is in.
class PlainClient {
  public:
    // TCP_NODELAY stops small requests from being held back to coalesce, so the floor measures the
    // exchanges themselves. ok_ records only whether connect succeeded.
    PlainClient() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(ModulePort);
        ::inet_pton(AF_INET, SimAddress, &address.sin_addr);
        ok_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~PlainClient() { ::close(fd_); }
    bool Ok() const { return ok_; }

    // The timer covers building, sending and the full reply. The sequence number rises with each
    // request, starting at 1.
    bool Exchange(std::uint16_t cmd, const std::uint8_t* payload, std::size_t payloadBytes,
                  std::uint8_t* reply) {
        const Clock::time_point start = Clock::now();
        WriteHeader(request_, BRM_APP_CMD{static_cast<std::uint16_t>(12 + payloadBytes), 0,
                                          BrmMagic, cmd, ++seq_, 0});
        std::memcpy(request_ + 12, payload, payloadBytes);
        if (::send(fd_, request_, 12 + payloadBytes, 0) !=
            static_cast<ssize_t>(12 + payloadBytes)) {
            return false;
        }
        // At first only the 12-byte header is wanted. Once it is in, want becomes the header's
        // Len, the whole reply's size. For example, with Len 20, a recv of 12 bytes is followed by
        // reads for the remaining 8. A recv of 0 or less fails the exchange.
        std::size_t got = 0;
        std::size_t want = 12;
        while (got < want) {
            ssize_t n = ::recv(fd_, reply + got, want - got, 0);
            if (n <= 0) {
                return false;
            }
            got += static_cast<std::size_t>(n);
            if (got >= 12) {
                want = ReadHeader(reply).Len;
            }
        }
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        MaxFloorExchangeMs = std::max(MaxFloorExchangeMs, ms);
        return ReadHeader(reply).Status == 0;
    }

  private:
    int fd_ = -1;
    bool ok_ = false;
    std::uint16_t seq_ = 0;
    std::uint8_t request_[12 + 4 + RioCfgChunkBytes];
};

// The same exchanges, in the same order, as TimedTransportRound, so the two medians compare like
// with like.
bool FloorRound(PlainClient& client, const std::uint8_t* image, std::size_t total) {
    std::uint8_t reply[ReplyBytesReadRioCfg];
    std::uint8_t payload[4 + RioCfgChunkBytes];
    bool ok = client.Exchange(CmdStartEdits, nullptr, 0, reply) &&
              client.Exchange(CmdClearRioCfg, nullptr, 0, reply);
    for (std::size_t offset = 0; ok && offset < total; offset += RioCfgChunkBytes) {
        std::uint32_t at = static_cast<std::uint32_t>(offset);
        std::size_t chunk = std::min(total - offset, RioCfgChunkBytes);
        std::memcpy(payload, &at, 4);
        std::memcpy(payload + 4, image + offset, chunk);
        ok = client.Exchange(CmdWriteRioCfg, payload, 4 + chunk, reply);
    }
    ok = ok && client.Exchange(CmdEndRioEdits, nullptr, 0, reply);
    // Reads as the transfer makes them: the fixed part, then the pool.
    for (std::size_t offset = 0; ok && offset < total;) {
        std::size_t end = offset < RioCfgFixedBytes ? RioCfgFixedBytes : total;
        std::uint32_t at = static_cast<std::uint32_t>(offset);
        std::uint32_t chunk = static_cast<std::uint32_t>(std::min(end - offset, RioCfgChunkBytes));
        std::memcpy(payload, &at, 4);
        std::memcpy(payload + 4, &chunk, 4);
        ok = client.Exchange(CmdReadRioCfg, payload, 8, reply);
        offset += chunk;
    }
    return ok;
}

void BM_FloorDownloadUpload(benchmark::State& state) {
    Sim();
    auto model = LargestProject();
    // The floor sends the raw image, so it fills these fields itself. CfgSum is zeroed before
    // RioCfgChecksum is computed so the old value does not enter it. The stored sum is that
    // checksum negated modulo 2^32.
    model->Cfg.CfgCheck = CfgCheckPattern;
    model->Cfg.CfgSum = 0;
    model->Cfg.CfgSum = 0u - RioCfgChecksum(model->Cfg);
    PlainClient client;
    if (!client.Ok()) {
        state.SkipWithError("no simulator");
        return;
    }
    const auto* image = reinterpret_cast<const std::uint8_t*>(&model->Cfg);
    for (auto _ : state) {
        if (!FloorRound(client, image, RioCfgTransferBytes(model->Cfg))) {
            state.SkipWithError("floor exchange failed");
            return;
        }
    }
    state.counters["max_exchange_ms"] = MaxFloorExchangeMs;
}

// Real time is used because the work is split between this thread and the server thread over
// loopback. Fifteen repetitions give the medians that main compares. The floor is registered
// first.
BENCHMARK(BM_FloorDownloadUpload)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_TransportDownloadUpload)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// Keeps the medians to compare them at the end.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    // Only median aggregate rows are kept. A name containing "Floor" sets FloorMs, and any other
    // median sets TransportMs. Times come in the benchmarks' unit, milliseconds. Every row is
    // still passed on for console output.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                const double ms = run.GetAdjustedRealTime();
                if (run.benchmark_name().find("Floor") != std::string::npos) {
                    FloorMs = ms;
                } else {
                    TransportMs = ms;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double FloorMs = 0;
    double TransportMs = 0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A zero means one benchmark was filtered out by the command line, so there is no ratio to
    // judge.
    if (reporter.FloorMs <= 0 || reporter.TransportMs <= 0) {
        return 0; // filtered out: nothing to compare
    }
    const double ratio = reporter.TransportMs / reporter.FloorMs;
    // For example, a median of 6 ms against a floor of 2.5 ms gives a ratio of 2.4, which passes
    // if no exchange reached 40 ms. MaxFloorExchangeMs is printed only and is not judged.
    const bool ok = ratio <= 3.0 && MaxExchangeMs < 40.0;
    std::printf("download+upload of the largest image: median %.3f ms, floor %.3f ms, ratio "
                "%.2f (limit 3); longest exchange %.3f ms (floor %.3f ms, limit 40): %s\n",
                reporter.TransportMs, reporter.FloorMs, ratio, MaxExchangeMs, MaxFloorExchangeMs,
                ok ? "PASSED" : "FAILED");
    return ok ? 0 : 1;
}
