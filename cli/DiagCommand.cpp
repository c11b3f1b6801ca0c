// corvane-cli diag: reads the adapter's diagnostic record once, or once a
// second until interrupted, printing it decoded (or as JSON) and writing the
// rows of Tessick's log. Talks only to adapter firmware, with Tessick's texts.
#include "DiagCommand.h"

#include "AdapterDiagFields.h"
#include "AdapterDiagLogFile.h"
#include "AdapterDiagText.h"
#include "AdapterDiagTime.h"
#include "CliAddress.h"
#include "CliOutput.h"
#include "JsonOutput.h"
#include "ModuleConnection.h"
#include "Signals.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>

namespace {

struct DiagArgs {
    std::string Ip;
    bool Json = false;
    bool Watch = false;
    std::string Csv;
};

std::atomic<bool> interrupted{false};

void OnInterrupt() {
    interrupted = true;
}

// Sleeps until the steady clock reaches when, or a signal comes.
void SleepUntil(std::chrono::steady_clock::time_point when) {
    if (interrupted) {
        return;
    }
    SleepUnlessSignalled(when - std::chrono::steady_clock::now());
}

// "RxBadCrc" as "rx_bad_crc": the keys of every --json document are snake_case.
std::string JsonKey(const char* name) {
    std::string key;
    for (const char* c = name; *c; ++c) {
        if (std::isupper(static_cast<unsigned char>(*c))) {
            if (!key.empty()) {
                key += '_';
            }
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        } else {
            key += *c;
        }
    }
    return key;
}

Json ReadingJson(const std::string& time, const GlobalDiagRecord& r) {
    Json json;
    json["time"] = time;
    for (const DiagField& field : DiagFields) {
        json[JsonKey(field.Name)] = r.*field.Member;
    }
    json["racks"] = Json::array();
    for (unsigned rack = 0; rack < DiagRackCount; ++rack) {
        const unsigned groups = RackStartGroups(r, rack);
        const RackBtActivity& bt = r.Rack[rack];
        if (groups == 0 && bt.BtrBits == 0 && bt.BtwBits == 0) {
            continue;
        }
        char octal[8];
        std::snprintf(octal, sizeof octal, "%02o", rack);
        Json entry;
        entry["rack"] = rack;
        entry["rack_octal"] = octal;
        entry["start_groups"] = Json::array();
        for (unsigned k = 0; k < StartGroupsPerRack; ++k) {
            if ((groups & (1u << k)) != 0) {
                entry["start_groups"].push_back(2 * k);
            }
        }
        for (const auto& [key, bits] :
             {std::pair{"btr", bt.BtrBits}, std::pair{"btw", bt.BtwBits}}) {
            entry[key] = Json::array();
            for (unsigned j = 0; j < BtSlotsPerRack; ++j) {
                if ((bits & (1u << j)) != 0) {
                    entry[key].push_back({{"group", j / 2}, {"slot", j % 2}});
                }
            }
        }
        json["racks"].push_back(entry);
    }
    return json;
}

// What one reading prints: the whole of the first, then only what changed.
std::string ReadingOutput(const DiagArgs& args, const std::string& time,
                          const GlobalDiagRecord& reading, const GlobalDiagRecord* prev) {
    if (args.Json) {
        // One object per line while watching, so that each is read as it comes.
        return JsonText(ReadingJson(time, reading), args.Watch) + "\n";
    }
    if (prev == nullptr) {
        return "Time     : " + time + "\n" + DiagReadingText(reading);
    }
    return DiagChangeLines(time, *prev, reading);
}

int RunDiag(CliContext& ctx, const DiagArgs& args) {
    std::uint32_t address = 0;
    if (std::string bad = ParseModuleIp(args.Ip, address); !bad.empty()) {
        return UsageError("diag", bad);
    }
    if (args.Csv == "-") {
        return UsageError("diag", "--csv: the log is a file of its own; name one");
    }
    DiagLogFile log;
    if (!args.Csv.empty()) {
        std::string error = log.Open(args.Csv);
        if (!error.empty()) {
            ctx.Prompt.Ask(error, "Log to CSV", MsgButtons::Ok, MsgIcon::Stop);
            return ExitFailed;
        }
    }
    // Ctrl+C (or SIGTERM) ends a watch between readings, with status 0, and
    // the wait for the next second at once.
    interrupted = false;
    StopRequestHook interrupt(OnInterrupt);
    ModuleConnection connection(AdapterModuleSetting);
    std::string error = connection.CheckModule(address);
    if (interrupted) {
        return ExitSuccess;
    }
    if (!error.empty()) {
        ctx.Prompt.Ask(error, "TELVA IP Check", MsgButtons::Ok, MsgIcon::Stop);
        return ExitFailed;
    }

    GlobalDiagRecord prev{};
    bool havePrev = false;
    while (!interrupted) {
        // The next reading comes a second after this one began, however long
        // this one took: a read that timed out is never caught up on with
        // readings in a burst.
        const auto next = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        connection.PollCloseNotification();
        if (connection.ConnectedAddress() == 0) {
            ctx.Prompt.Ask("TELVA TCP Connection Closed Unexpectedly", "TELVA Diagnostics Update",
                           MsgButtons::Ok, MsgIcon::None);
            return ExitFailed;
        }
        GlobalDiagRecord reading;
        error = connection.ReadGlobalDiag(reinterpret_cast<std::uint8_t*>(&reading));
        const DiagTime time = DiagTimeNow();
        if (interrupted) {
            break;
        }
        if (!error.empty()) {
            // A watch goes on with the next second, as Tessick's Retry does.
            ctx.Prompt.Ask(error, "Global Diag Read Error", MsgButtons::Ok, MsgIcon::None);
            if (!args.Watch) {
                return ExitFailed;
            }
        } else {
            if (!havePrev || DiagShownValuesDiffer(reading, prev)) {
                const std::string output = ReadingOutput(args, FormatDiagTime(time).Text, reading,
                                                         havePrev ? &prev : nullptr);
                if (!PrintOut(ctx, output)) {
                    return ExitFailed;
                }
            }
            prev = reading;
            havePrev = true;
            error = log.Record(reading, time);
            if (!error.empty()) {
                ctx.Prompt.Ask(error, "Log to CSV", MsgButtons::Ok, MsgIcon::Stop);
                return ExitFailed;
            }
        }
        if (!args.Watch) {
            break;
        }
        SleepUntil(next);
    }
    connection.Disconnect();
    return ExitSuccess;
}

} // namespace

void RegisterDiagCommand(CLI::App& app, CliContext& ctx) {
    auto args = std::make_shared<DiagArgs>();
    CLI::App* diag = app.add_subcommand(
        "diag", "Read an adapter's diagnostic counters, rack status and BT activity");
    diag->add_option("--ip", args->Ip, "the adapter's address, A.B.C.D")->required();
    diag->add_flag(
        "--json", args->Json,
        "print JSON: one object, or one line per changed reading with --watch (schema: man "
        "corvane-cli, JSON OUTPUT)");
    diag->add_flag("--watch", args->Watch,
                   "read once a second and print each change with its time, until Ctrl+C");
    diag->add_option("--csv", args->Csv,
                     "write the readings that change as rows of Tessick's CSV log (an existing "
                     "log is continued)")
        ->type_name("FILE");
    diag->callback([&ctx, args] { ctx.ExitCode = RunDiag(ctx, *args); });
}
