/*
 * Checks each module of a plant through RunPlantJobs, building a fresh ModuleChecker for every
 * module. A check opens one connection under a PlantModuleCapMs deadline and identifies the
 * module. A scanner's configuration is then read and compared with its project file; an adapter
 * instead gives a diagnostic reading, which is weighed against the stored history before the
 * history is written back. Each job writes only its own module's status, and all jobs share the
 * template cache in RunShared.
 */
#include "PlantStatus.h"

#include "AdapterDiagTime.h"
#include "AdapterHealth.h"
#include "AdapterHistory.h"
#include "ChangeNotifications.h"
#include "ModuleComparison.h"
#include "ModuleConnection.h"
#include "ModuleSnapshot.h"
#include "PlantPrompter.h"
#include "ProjectFileReader.h"
#include "RegularFile.h"
#include "TemplateCache.h"

#include <chrono>
#include <memory>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* IdentityCaption = "TELVA-IP Check";
constexpr const char* ProjectCaption = "Open Project";
constexpr const char* DiagCaption = "Global Diag Read Error";
constexpr const char* HistoryCaption = "History";
constexpr const char* CancelledText = "The run was cancelled before this module was checked.";

// What every job of one run shares. The templates come from the caller's
// cache, else from one of the run's own: each file is read once a run, and
// the jobs look templates up at the same time.
struct RunShared {
    RunShared(const PlantStatusSettings& settings, PlantProgress& progress)
        : Settings(settings), Progress(progress),
          Templates(settings.Templates ? *settings.Templates : OwnTemplates) {}

    const PlantStatusSettings& Settings;
    PlantProgress& Progress;
    // OwnTemplates is declared before Templates, so it is built before Templates may bind to it;
    // it stays unused when the caller passes a cache.
    TemplateCache OwnTemplates{TemplateFreshness::OncePerRun};
    TemplateCache& Templates;
};

// The check of one module, with the two large models it needs.
class ModuleChecker {
  public:
    explicit ModuleChecker(RunShared& run) : run_(run) {}

    void Check(const PlantModule& module, PlantModuleStatus& status);

  private:
    bool Cancelled(PlantModuleStatus& status);
    void Fail(PlantModuleStatus& status, const std::string& caption, const std::string& text);
    bool Identify(const PlantModule& module, ModuleConnection& connection,
                  PlantModuleStatus& status);
    void CheckScanner(const PlantModule& module, ModuleConnection& connection,
                      PlantModuleStatus& status);
    bool LoadProject(const PlantModule& module, PlantModuleStatus& status);
    void CheckAdapter(const PlantModule& module, ModuleConnection& connection,
                      PlantModuleStatus& status);
    void UseHistory(const PlantModule& module, PlantModuleStatus& status);

    RunShared& run_;
    // Both models live on the heap, so a job thread's stack holds only two pointers.
    std::unique_ptr<RioConfigModel> project_ = std::make_unique<RioConfigModel>();
    std::unique_ptr<RioConfigModel> moduleSide_ = std::make_unique<RioConfigModel>();
};

// Checked between steps: once the caller cancels, the module ends NotChecked with Cancelled set
// and the fixed reason.
bool ModuleChecker::Cancelled(PlantModuleStatus& status) {
    if (!run_.Progress.Cancelled()) {
        return false;
    }
    status.State = PlantState::NotChecked;
    status.Cancelled = true;
    status.Reason = CancelledText;
    return true;
}

// Every failure leaves the module NotChecked. The reason is the message text without trailing line
// ends, and TimedOut is set as IsTimeoutError judges the untrimmed text.
void ModuleChecker::Fail(PlantModuleStatus& status, const std::string& caption,
                         const std::string& text) {
    status.State = PlantState::NotChecked;
    status.Reason = MessageLine(text);
    status.TimedOut = IsTimeoutError(text);
    status.Messages.push_back({caption, status.Reason});
}

void ModuleChecker::Check(const PlantModule& module, PlantModuleStatus& status) {
    if (Cancelled(status)) {
        return;
    }
    const ModuleTypeSetting& type =
        module.Kind == PlantKind::Adapter ? AdapterModuleSetting : ScannerModuleSetting;
    ModuleConnection connection(type);
    // One deadline, 30 s from now, covers the whole module: connecting, identity and the kind's
    // own reads.
    connection.SetDeadline(Clock::now() + std::chrono::milliseconds(PlantModuleCapMs));
    // After a failed identity or a cancel, the connection is closed here; past this point, each
    // kind's check closes it itself.
    if (!Identify(module, connection, status) || Cancelled(status)) {
        connection.Disconnect();
        return;
    }
    if (module.Kind == PlantKind::Adapter) {
        CheckAdapter(module, connection, status);
    } else {
        CheckScanner(module, connection, status);
    }
}

bool ModuleChecker::Identify(const PlantModule& module, ModuleConnection& connection,
                             PlantModuleStatus& status) {
    // The identity is kept whenever the module reported a type, even when the check then returns
    // an error, so the report can still show what answered.
    const std::string error = connection.CheckModule(module.Address);
    // A module of the other firmware still names itself.
    if (connection.Info().ModuleType != 0) {
        status.Identified = true;
        status.Identity = connection.Info();
    }
    if (!error.empty()) {
        Fail(status, IdentityCaption, error);
        return false;
    }
    return true;
}

void ModuleChecker::CheckScanner(const PlantModule& module, ModuleConnection& connection,
                                 PlantModuleStatus& status) {
    std::string caption;
    const std::string error = ReadModuleConfiguration(connection, *moduleSide_, caption);
    // Only the configuration is needed from the module, so the connection is closed before the
    // project file is read and compared.
    connection.Disconnect();
    if (!error.empty()) {
        Fail(status, caption, error);
        return;
    }
    if (Cancelled(status) || !LoadProject(module, status)) {
        return;
    }
    status.Differences = CompareProjectWithModule(*project_, *moduleSide_,
                                                  run_.Settings.TemplatesDir, run_.Templates);
    status.Note = UnnamedProjectNote(*project_, *moduleSide_);
    status.State = status.Differences.empty() ? PlantState::Equal : PlantState::Different;
}

bool ModuleChecker::LoadProject(const PlantModule& module, PlantModuleStatus& status) {
    // The model is cleared first; an empty file then returns true with this cleared project, and
    // the comparison takes it as the whole project.
    ClearModel(*project_, nullptr);
    std::string contents;
    if (int error = ReadRegularFile(module.Project, ProjectFileMaxBytes, contents); error != 0) {
        Fail(status, ProjectCaption,
             "Unable to open '" + module.Project + "': " + RegularFileErrorText(error));
        return false;
    }
    if (contents.empty()) {
        return true; // an empty file opens as an empty project
    }
    std::istringstream in(std::move(contents));
    // Questions asked while the project is read land in this module's messages with unattended
    // answers; Strict makes AbortRetryIgnore questions answer Abort.
    PlantPrompter prompter(status.Messages, run_.Settings.Strict);
    NullNotifications quiet;
    const bool read =
        ReadProjectFile(*project_, in, run_.Settings.TemplatesDir, run_.Templates, prompter, quiet);
    if (!read) {
        Fail(status, ProjectCaption,
             "Unable to read '" + module.Project + "': Unexpected file format.");
    }
    return read;
}

void ModuleChecker::CheckAdapter(const PlantModule& module, ModuleConnection& connection,
                                 PlantModuleStatus& status) {
    // The reading is written straight into status.Reading as raw bytes. Its time is taken before
    // the error is looked at, so even a failed reading has a time.
    const std::string error =
        connection.ReadGlobalDiag(reinterpret_cast<std::uint8_t*>(&status.Reading));
    status.ReadingTime = FormatDiagTime(DiagTimeNow()).Text;
    connection.Disconnect();
    if (!error.empty()) {
        Fail(status, DiagCaption, error);
        return;
    }
    status.HaveReading = true;
    UseHistory(module, status);
    status.State = status.FaultedRacks.empty() ? PlantState::Healthy : PlantState::Faulted;
}

void ModuleChecker::UseHistory(const PlantModule& module, PlantModuleStatus& status) {
    // Without a history folder there is no earlier reading, so only the current reading judges the
    // racks and no counter moves.
    if (run_.Settings.HistoryDir.empty()) {
        status.FaultedRacks = FaultedRacks(status.Reading, nullptr);
        return;
    }
    const std::string path = AdapterHistoryPath(run_.Settings.HistoryDir, module.Name);
    AdapterHistory last;
    bool found = false;
    std::string error = ReadAdapterHistory(path, last, found);
    if (!error.empty()) {
        // A history that cannot be read is noted, and the check goes on; found tells whether an
        // earlier reading is used.
        status.Messages.push_back({HistoryCaption, error + "; it starts anew"});
    }
    status.HaveHistory = found;
    if (found) {
        status.HistoryTime = last.Time;
        status.Moved = MovedErrorCounters(last.Reading, status.Reading);
    }
    status.FaultedRacks = FaultedRacks(status.Reading, found ? &last.Reading : nullptr);
    // The current reading replaces the stored one, so the next run measures moves against this
    // run; a failed write is only noted.
    error = WriteAdapterHistory(path, AdapterHistory{status.ReadingTime, status.Reading});
    if (!error.empty()) {
        status.Messages.push_back({HistoryCaption, error});
    }
}

} // namespace

std::vector<PlantModuleStatus>
RunPlantStatus(const Plant& plant, const PlantStatusSettings& settings, PlantProgress& progress) {
    std::vector<PlantModuleStatus> statuses(plant.Modules.size());
    RunShared run(settings, progress);
    RunPlantJobs(plant.Modules.size(), settings.Jobs, progress, [&](std::size_t index) {
        ModuleChecker checker(run);
        checker.Check(plant.Modules[index], statuses[index]);
    });
    return statuses;
}
