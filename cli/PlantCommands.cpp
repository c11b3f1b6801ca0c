// corvane-cli plant status and plant backup. The plant file is read and
// checked whole before any module is contacted; then every module is asked
// (at most --jobs at once), and what each said is printed in the file's
// order: one aligned row per module and a summary line on standard output,
// each module's messages on the error stream, a progress line there while
// the run goes on when it is a terminal.
#include "PlantCommands.h"

#include "AdapterDiagTime.h"
#include "CliOutput.h"
#include "CliUsage.h"
#include "ModuleConnection.h"
#include "PlantBackup.h"
#include "PlantFile.h"
#include "PlantJson.h"
#include "PlantReport.h"
#include "PlantStatusText.h"
#include "StandardStreams.h"

#include <iostream>
#include <memory>

namespace {

// The help text's status 1 for a scanner that differs from its project; the other statuses come
// from the shared exit codes.
constexpr int ExitDifferent = 1;

// Appended to the status subcommand's help footer, after the plant file's description.
const char* const StatusExitHelp =
    "Exit status: 0 every module checked and every scanner equal to its project, 1 a scanner "
    "differs, 2 usage error or a wrong plant file (nothing is contacted then), 3 a module could "
    "not be checked (no answer in time, another firmware, a project that does not read, ...).\n";

const char* const BackupExitHelp =
    "Exit status: 0 every scanner saved, 2 usage error or a wrong plant file (nothing is "
    "contacted then), 3 a scanner could not be saved.\n";

const char* const PlantFileHelp =
    "The plant file is CSV (RFC 4180, UTF-8, ',' or ';' between fields): a header row naming "
    "the columns name, address, project and kind in any order and case, then one module per "
    "row. kind is scanner (the default) or adapter; project is a scanner's project file, "
    "relative to the plant file. Names hold letters, digits, blank, _, - and . (at most 32, not "
    "beginning with .), unique whatever their case; addresses are A.B.C.D, unique.\n";

// One shape for both subcommands: Folder and Keep belong to backup, History, Json and Html to
// status. Keep stays 0 only when --keep is absent, since the option's range starts at 1.
struct PlantArgs {
    std::string Plant;
    std::string Folder; // backup: DIR
    unsigned Jobs = PlantDefaultJobs;
    std::string History;
    bool Json = false;
    std::string Html;
    unsigned Keep = 0;
};

// "plant status: 12 of 40 modules checked" on one line of the terminal,
// written over as the run goes on.
class TerminalProgress : public PlantProgress {
  public:
    // Whether stderr is a terminal is decided once, here; when it is not, nothing is ever written,
    // so a log or pipe gets no carriage returns.
    explicit TerminalProgress(const char* verb)
        : verb_(verb), shown_(IsTerminal(StandardStream::Error)) {}
    ~TerminalProgress() override { Clear(); }

    // The carriage return puts each count over the last one on the same line; the module's index
    // is not used.
    void ModuleDone(std::size_t, std::size_t done, std::size_t total) override {
        if (shown_) {
            std::cerr << "\rplant: " << done << " of " << total << " modules " << verb_
                      << std::flush;
        }
    }

    // The carriage return and ESC [K erase the line. shown_ goes false so that the destructor's
    // call and any later ModuleDone write nothing more.
    void Clear() {
        if (shown_) {
            std::cerr << "\r\x1b[K" << std::flush;
            shown_ = false;
        }
    }

  private:
    const char* verb_;
    bool shown_;
};

// Every error in the file is reported, not only the first; the plant counts as read only when
// there were none.
bool ReadPlant(const std::string& path, Plant& plant) {
    const std::vector<std::string> errors = ReadPlantFile(path, plant);
    for (const std::string& error : errors) {
        FileError(error);
    }
    return errors.empty();
}

// Rows of cells, each column as wide as its widest cell; the last column
// as it is.
std::string AlignedRows(const std::vector<std::vector<std::string>>& rows) {
    // Widths cover every column but each row's last, and grow to the longest row, so rows may
    // differ in length. For cells "a" and "bbb" in column 0 the width is 3 and "a" is followed by
    // 3 - 1 + 2 = 4 blanks.
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t c = 0; c + 1 < row.size(); ++c) {
            widths[c] = std::max(widths[c], row[c].size());
        }
    }
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            if (c + 1 < row.size()) {
                line += std::string(widths[c] - row[c].size() + 2, ' ');
            }
        }
        // Drops the padding left before an empty last cell; a line of blanks only becomes empty,
        // as npos + 1 is 0.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

void SayMessages(const PlantModule& module, const std::vector<PlantMessage>& messages) {
    for (const PlantMessage& message : messages) {
        SayLine(module.Name, message.Caption + ": " + message.Text);
    }
}

// statuses is read in step with plant.Modules, one status per module at the same index. The
// identity and detail come from the modules and go through ForTerminal; the name, address and
// words come from the plant file or this program.
std::string StatusText(const CliContext& ctx, const Plant& plant,
                       const std::vector<PlantModuleStatus>& statuses) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        const PlantModule& module = plant.Modules[i];
        const PlantModuleStatus& status = statuses[i];
        rows.push_back({module.Name, DottedAddress(module.Address), PlantKindWord(module.Kind),
                        ForTerminal(ctx, PlantIdentityName(status)), PlantGenerationText(status),
                        PlantStateWord(status), ForTerminal(ctx, PlantDetailText(status))});
    }
    return AlignedRows(rows) + PlantSummaryText(plant, statuses) + "\n";
}

// One module not checked decides the result at once, even after a difference was seen: Different
// then NotChecked gives ExitNotCompared.
int StatusExit(const std::vector<PlantModuleStatus>& statuses) {
    bool different = false;
    for (const PlantModuleStatus& status : statuses) {
        if (status.State == PlantState::NotChecked) {
            return ExitNotCompared;
        }
        different = different || status.State == PlantState::Different;
    }
    return different ? ExitDifferent : ExitSuccess;
}

// A plant file that does not read gives a usage error before any module is asked.
int RunStatus(CliContext& ctx, const PlantArgs& args) {
    Plant plant;
    if (!ReadPlant(args.Plant, plant)) {
        return ExitUsage;
    }
    PlantStatusSettings settings;
    settings.Jobs = args.Jobs;
    settings.TemplatesDir = ctx.Options.TemplatesDir;
    settings.Templates = &ctx.Templates;
    settings.Strict = ctx.Options.Strict;
    settings.HistoryDir = args.History;
    // Taken before the run, so the HTML report carries the time the run began.
    const std::string when = FormatDiagTime(DiagTimeNow()).Text;
    std::vector<PlantModuleStatus> statuses;
    {
        TerminalProgress progress("checked");
        statuses = RunPlantStatus(plant, settings, progress);
    }
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        SayMessages(plant.Modules[i], statuses[i].Messages);
        if (!statuses[i].Note.empty()) {
            SayLine(plant.Modules[i].Name, "Compare with Module: " + statuses[i].Note);
        }
    }
    // The plant's JSON goes through PrintUtf8Json, the writer for documents whose strings are
    // UTF-8 already.
    const bool printed = args.Json ? PrintUtf8Json(ctx, PlantStatusJson(plant, statuses))
                                   : PrintOut(ctx, StatusText(ctx, plant, statuses));
    // The page is written even when printing failed; a failure of either turns any result into
    // ExitNotCompared.
    const bool written =
        args.Html.empty() || WriteOutput(ctx, args.Html, PlantReportHtml(plant, statuses, when));
    if (!printed || !written) {
        return ExitNotCompared;
    }
    return StatusExit(statuses);
}

// As with status, nothing is contacted unless the whole plant file reads.
int RunBackup(CliContext& ctx, const PlantArgs& args) {
    Plant plant;
    if (!ReadPlant(args.Plant, plant)) {
        return ExitUsage;
    }
    PlantBackupSettings settings;
    settings.Folder = args.Folder;
    settings.Keep = args.Keep;
    settings.Jobs = args.Jobs;
    std::vector<PlantBackupStatus> statuses;
    {
        TerminalProgress progress("done");
        statuses = RunPlantBackup(plant, settings, progress);
    }
    std::vector<std::vector<std::string>> rows;
    bool allSaved = true;
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        const PlantModule& module = plant.Modules[i];
        const PlantBackupStatus& status = statuses[i];
        SayMessages(module, status.Messages);
        for (const std::string& path : status.Removed) {
            SayLine(module.Name, "Keep Backups: removed '" + path + "'");
        }
        // A skipped module does not count against the run; only a module neither saved nor skipped
        // makes the exit ExitNotCompared.
        allSaved = allSaved && (status.Saved || status.Skipped);
        // The last column shows the backup's path when it was saved, otherwise the reason it was
        // not.
        rows.push_back({module.Name, DottedAddress(module.Address), PlantBackupWord(status),
                        ForTerminal(ctx, status.Saved ? status.Path : status.Reason)});
    }
    if (!PrintOut(ctx, AlignedRows(rows) + PlantBackupSummary(plant, statuses) + "\n")) {
        return ExitNotCompared;
    }
    return allSaved ? ExitSuccess : ExitNotCompared;
}

void AddPlantFile(CLI::App* command, PlantArgs& args) {
    command->add_option("PLANT", args.Plant, "the plant file (CSV)")->required();
}

// capture_default_str shows PlantDefaultJobs in the help; values outside 1 to 256 are rejected
// while parsing.
void AddJobs(CLI::App* command, PlantArgs& args) {
    command->add_option("--jobs", args.Jobs, "modules asked at once")
        ->capture_default_str()
        ->check(CLI::Range(1u, 256u));
}

} // namespace

// require_subcommand(1) makes plant alone, or with two subcommands, a usage error.
void RegisterPlantCommands(CLI::App& app, CliContext& ctx) {
    CLI::App* plant = app.add_subcommand(
        "plant", "Check or back up every module of a plant file in one run; changes no module");
    plant->require_subcommand(1);

    auto status = std::make_shared<PlantArgs>();
    CLI::App* statusCmd = plant->add_subcommand(
        "status", "Ask every module of the plant: its identity, a scanner's differences from its "
                  "project, an adapter's racks that show a fault");
    AddPlantFile(statusCmd, *status);
    AddJobs(statusCmd, *status);
    statusCmd
        ->add_option("--history", status->History,
                     "keep each adapter's reading in DIR and name the error counters that moved "
                     "since the last run")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    statusCmd->add_flag("--json", status->Json,
                        "print one JSON document instead of the rows (schema: man corvane-cli, "
                        "JSON OUTPUT)");
    statusCmd
        ->add_option("--html", status->Html,
                     "also write the status as one self-contained HTML page (- for standard "
                     "output)")
        ->type_name("FILE");
    statusCmd->callback([&ctx, status] { ctx.ExitCode = RunStatus(ctx, *status); });
    ListGlobalOptions(app, statusCmd, {"--templates", "--strict"});
    // Added to the footer already set, which keeps whatever the command's footer held before.
    statusCmd->footer(statusCmd->get_footer() + "\n" + PlantFileHelp + "\n" + StatusExitHelp);

    auto backup = std::make_shared<PlantArgs>();
    CLI::App* backupCmd = plant->add_subcommand(
        "backup", "Save every scanner's configuration as backup does, into DIR/NAME/, never "
                  "replacing a file");
    AddPlantFile(backupCmd, *backup);
    backupCmd->add_option("DIR", backup->Folder, "the folder of the backups")
        ->required()
        ->check(CLI::ExistingDirectory);
    AddJobs(backupCmd, *backup);
    backupCmd
        ->add_option("--keep", backup->Keep,
                     "then keep each module's N newest backups in DIR/NAME/ (by the time in their "
                     "names), removing older ones")
        ->type_name("N")
        ->check(CLI::Range(1u, 1000000u));
    backupCmd->callback([&ctx, backup] { ctx.ExitCode = RunBackup(ctx, *backup); });
    backupCmd->footer(std::string(PlantFileHelp) + "\n" + BackupExitHelp);
}
