// telva-sim: a TELVA module on TCP port 42889, for demos, training and tests.
// Prints on stdout one line, with its time and the client's address, per
// connection, command, disconnection and random fault, and per scenario event. Exit status as
// corvane-cli's: 0 done, 1 failed (a file it names, the address it listens on), 2 usage.
#include "AdapterDiagTime.h"
#include "Signals.h"
#include "SimConsole.h"
#include "SimFaults.h"
#include "SimOptions.h"
#include "SimPlant.h"
#include "SimServer.h"
#include "Socket.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <ctime>

namespace {

// Points at the server only while Run is inside the stop hook, for StopOnSignal to reach.
SimServer* runningServer = nullptr;

void StopOnSignal() {
    if (runningServer != nullptr) {
        runningServer->Stop();
    }
}

} // namespace

// Parses the options, builds one module or a plant, listens, and serves until a stop request. It
// exits 2 for usage errors, 1 when a file or listening fails, and 0 after a stop.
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
                   "file that keeps the scanner's stored configuration image (with --plant: a "
                   "folder, one file A.B.C.D.img per scanner)");
    app.add_option("--network", options.NetworkPath,
                   "project file whose racks and baud rate the auto-scan finds");
    app.add_option("--scenario", options.ScenarioPath,
                   "adapter: file of timed events for the diagnostic record (staged faults)");
    app.add_option("--scan-polls", options.ScanPolls, "polls until the auto-scan completes")
        ->capture_default_str();
    app.add_option("--scan-baud", options.ScanBaud, "baud code the auto-scan reports");
    app.add_option("--fault", options.Faults, "a fault of the list below (repeatable)");
    // Kept so that main can tell whether --seed was given at all.
    auto* seed = app.add_option("--seed", options.Seed, "seed of the random faults");
    app.add_option("--plant", options.PlantPath,
                   "serve every row of a plant file (CSV), each module on its own address; "
                   "--fault NAME:FAULT and --scenario NAME:FILE are one module's, NAME:offline "
                   "leaves its address unserved")
        ->type_name("PLANT");
    app.add_option("--max-clients", options.MaxClients,
                   "connections served at once; more are closed as they arrive")
        ->capture_default_str()
        ->check(CLI::Range(1u, 100000u));
    app.footer(SimFaultHelp());
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version print and exit with status 0 through CLI11.
        if (e.get_exit_code() == 0) {
            return app.exit(e); // --help, --version
        }
        // The message may quote what was typed: it goes out as a note.
        SimNote(e.what());
        std::fprintf(stderr, "Run with --help for more information.\n");
        return 2;
    }
    // Without --seed, the time seeds the random faults, so each run differs. The seed is printed
    // in the listening line, so a run can be repeated.
    if (!seed->count()) {
        options.Seed = static_cast<std::uint32_t>(std::time(nullptr));
    }

    // Any option named in PlantExcludedOptions given beside --plant is a usage error.
    if (!options.PlantPath.empty()) {
        for (const char* name : PlantExcludedOptions) {
            if (app.count(name) != 0) {
                SimNote(std::string("--plant gives every module its address, name and kind: ") +
                        name + " has no place beside it");
                return 2;
            }
        }
    }
    // A wrong address is a wrong option, not a failure to listen.
    std::uint32_t parsed = 0;
    // Checked before building, so a bad address exits 2 rather than the 1 of a failed Listen.
    if (!ParseIPv4(options.Bind, parsed)) {
        SimNote("'" + options.Bind + "' is not an IPv4 address");
        return 2;
    }
    SimModule module;
    std::vector<SimPlantModule> plant;
    bool fileFailed = false;
    std::string error = options.PlantPath.empty() ? BuildSimModule(options, module, &fileFailed)
                                                  : BuildSimPlant(options, plant, &fileFailed);
    if (!error.empty()) {
        SimNote(error);
        // A file that could not be read exits 1; wrong content in the options exits 2.
        return fileFailed ? 1 : 2;
    }

    SimServerLimits limits;
    limits.MaxClients = options.MaxClients;
    // With no command log, commands reach stdout only through the activity log; server notices go
    // out through SimNote.
    SimServer server(
        module, nullptr, [](const std::string& line) { SimNote(line); }, limits);
    // "TIME PEER TEXT", or "TIME TEXT" for what the module does by itself.
    server.SetActivityLog([](const std::string& peer, const std::string& text) {
        const DiagTimeText time = FormatDiagTime(DiagTimeNow());
        // An empty peer gives "TIME TEXT", without a doubled space.
        SimLogLine(std::string(time.Text) + (peer.empty() ? "" : " ") + peer + " " + text);
    });
    std::string listening;
    if (options.PlantPath.empty()) {
        error = server.Listen(options.Bind, options.Port);
        listening = options.Type + " module '" + options.Name + "' listening on " + options.Bind +
                    ":" + std::to_string(options.Port);
    } else {
        std::string offline;
        // Listening stops at the first error, but offline names are still gathered; that error
        // then exits 1.
        for (SimPlantModule& served : plant) {
            if (served.Offline) {
                offline += (offline.empty() ? "" : ", ") + served.Name;
            } else if (error.empty()) {
                // Every plant module uses the same port, each on its own address.
                error = server.Listen(*served.Module, served.Address, options.Port);
            }
        }
        listening = "plant '" + options.PlantPath + "' of " + std::to_string(plant.size()) +
                    " modules listening on port " + std::to_string(options.Port) +
                    (offline.empty() ? "" : ", offline: " + offline);
    }
    if (!error.empty()) {
        SimNote(error);
        return 1;
    }
    // The seed is reported only when random faults are on.
    if (module.RandomFaultPercent > 0) {
        listening += ", random faults on " + std::to_string(module.RandomFaultPercent) +
                     "% of replies, seed " + std::to_string(options.Seed);
    }
    SimNote(listening);

    runningServer = &server;
    IgnoreBrokenPipe();
    {
        // The hook is in place only while Run runs; runningServer is set before it and cleared
        // after.
        StopRequestHook stop(StopOnSignal);
        server.Run();
    }
    runningServer = nullptr;
    return 0;
}
