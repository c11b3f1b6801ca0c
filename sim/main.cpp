// telva-sim: a TELVA module on TCP port 42889, for demos, training and tests.
// Prints on stdout one line, with its time and the client's address, per
// connection, command, disconnection and random fault, and per scenario event. Exit status as
// corvane-cli's: 0 done, 1 failed (a file it names, the address it listens on), 2 usage.
#include "AdapterDiagTime.h"
#include "Signals.h"
#include "SimOptions.h"
#include "SimServer.h"
#include "Socket.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <ctime>

namespace {

SimServer* runningServer = nullptr;

void StopOnSignal() {
    if (runningServer != nullptr) {
        runningServer->Stop();
    }
}

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit the state file fails like a full disk.
    IgnoreFileSizeLimit();
    SimOptions options;
    CLI::App app{"telva-sim: simulates a TELVA AB-RIO module on TCP port 42889", "telva-sim"};
    app.set_version_flag("--version", "telva-sim " TELVA_VERSION);
    app.add_option("--bind", options.Bind, "address to listen on")->capture_default_str();
    app.add_option("--port", options.Port, "TCP port")->capture_default_str();
    app.add_option("--type", options.Type, "scanner, adapter, or a module type number")
        ->capture_default_str();
    app.add_option("--name", options.Name, "module name (up to 32 characters)")
        ->capture_default_str();
    app.add_flag("--steady", options.Steady, "adapter: the diagnostic record does not change");
    app.add_option("--generation", options.Generation, "generation code (4 and up: TELVA2)")
        ->capture_default_str();
    app.add_option("--state", options.StatePath,
                   "file that keeps the scanner's stored configuration image");
    app.add_option("--network", options.NetworkPath,
                   "project file whose racks and baud rate the auto-scan finds");
    app.add_option("--scenario", options.ScenarioPath,
                   "adapter: file of timed events for the diagnostic record (staged faults)");
    app.add_option("--scan-polls", options.ScanPolls, "polls until the auto-scan completes")
        ->capture_default_str();
    app.add_option("--scan-baud", options.ScanBaud, "baud code the auto-scan reports");
    app.add_option(
        "--fault", options.Faults,
        "status@CMD=WORD, stall[@CMD], close-after=N, reset=N, fragment[=N], short-read, "
        "bad-pattern, bad-checksum, extra-message[@CMD], scan-fail, corrupt-chunk[=N], "
        "random=PERCENT");
    auto* seed = app.add_option("--seed", options.Seed, "seed of the random faults");
    app.add_option("--max-clients", options.MaxClients,
                   "connections served at once; more are closed as they arrive")
        ->capture_default_str()
        ->check(CLI::Range(1u, 100000u));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (!seed->count()) {
        options.Seed = static_cast<std::uint32_t>(std::time(nullptr));
    }

    // A wrong address is a wrong option, not a failure to listen.
    std::uint32_t parsed = 0;
    if (!ParseIPv4(options.Bind, parsed)) {
        std::fprintf(stderr, "telva-sim: '%s' is not an IPv4 address\n", options.Bind.c_str());
        return 2;
    }
    SimModule module;
    bool fileFailed = false;
    std::string error = BuildSimModule(options, module, &fileFailed);
    if (!error.empty()) {
        std::fprintf(stderr, "telva-sim: %s\n", error.c_str());
        return fileFailed ? 1 : 2;
    }

    SimServerLimits limits;
    limits.MaxClients = options.MaxClients;
    SimServer server(
        module, nullptr,
        [](const std::string& line) { std::fprintf(stderr, "telva-sim: %s\n", line.c_str()); },
        limits);
    // "TIME PEER TEXT", or "TIME TEXT" for what the module does by itself.
    server.SetActivityLog([](const std::string& peer, const std::string& text) {
        const DiagTimeText time = FormatDiagTime(DiagTimeNow());
        std::fprintf(stdout, "%s%s%s %s\n", time.Text, peer.empty() ? "" : " ", peer.c_str(),
                     text.c_str());
        std::fflush(stdout);
    });
    error = server.Listen(options.Bind, options.Port);
    if (!error.empty()) {
        std::fprintf(stderr, "telva-sim: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "telva-sim: %s module '%s' listening on %s:%u", options.Type.c_str(),
                 options.Name.c_str(), options.Bind.c_str(), options.Port);
    if (module.RandomFaultPercent > 0) {
        std::fprintf(stderr, ", random faults on %u%% of replies, seed %u",
                     module.RandomFaultPercent, options.Seed);
    }
    std::fprintf(stderr, "\n");

    runningServer = &server;
    IgnoreBrokenPipe();
    {
        StopRequestHook stop(StopOnSignal);
        server.Run();
    }
    runningServer = nullptr;
    return 0;
}
