// Download, upload and auto-configuration over the module connection.
#include "ModuleOperations.h"

#include "BlockMapping.h"
#include "CfgPacking.h"
#include "ChangeNotifications.h"
#include "DownloadVerify.h"
#include "ModuleBackup.h"
#include "ProjectTemplateCheck.h"
#include "Prompter.h"
#include "RioCfgTransfer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Shows a modal stop message with only an OK button, titled with the caption of the step that
// failed.
void ShowError(ModuleOperationContext& context, const std::string& text, const char* caption) {
    context.Prompt.Ask(text, caption, MsgButtons::Ok, MsgIcon::Stop);
}

// Every failure after the identity check ends the same way.
void EndWithError(ModuleOperationContext& context, const std::string& text, const char* caption) {
    // The scan progress and the wait both end before the message box, so neither shows behind it.
    // EndScanProgress is called even when no scan ran. Disconnect also comes first, so any later
    // command has to connect again.
    context.Hooks.EndScanProgress();
    context.Hooks.EndWait();
    context.Connection.Disconnect();
    ShowError(context, text, caption);
}

void ResetProject(ModuleOperationContext& context) {
    ClearModel(context.Model, &context.Notify);
}

// The module's name into the project's 32-byte name field, which always
// keeps its terminating NUL (project names are at most 31 characters).
void TakeModuleName(RioCfg& cfg, const std::string& name) {
    // The field is zeroed first and at most its size minus one bytes are copied, so the last byte
    // stays NUL. With a 32-byte field, a 40-character name keeps only its first 31 characters.
    std::memset(cfg.TelvaName, 0, sizeof cfg.TelvaName);
    std::memcpy(cfg.TelvaName, name.data(), std::min(name.size(), sizeof cfg.TelvaName - 1));
}

// The backup before the download; false when nothing may be downloaded.
bool BackUp(ModuleOperationContext& context) {
    const BackupOutcome backup =
        BackUpModuleConfiguration(context.Connection, context.App, context.Hooks.Now());
    // When no backup can be made, the hook decides whether to go on, and its default asks the
    // user. Any other backup error stops the download. On success the hook is told the saved path.
    if (backup.CannotBeSaved) {
        return context.Hooks.DownloadWithoutBackup(context.Prompt, backup.Error);
    }
    if (!backup.Error.empty()) {
        ShowError(context, backup.Error, BackupCaption);
        return false;
    }
    context.Hooks.BackupSaved(backup.Path);
    return true;
}

// Start Edits to End Rio Edits: the module cleared and given the image.
bool WriteToModule(ModuleOperationContext& context) {
    ModuleConnection& connection = context.Connection;
    // The four steps run in order and the first failure stops the rest. Each failure is shown
    // under its own step caption, and closing the connection is left to the caller.
    context.Hooks.Step("Start Edits");
    std::string error = connection.StartEdits();
    if (!error.empty()) {
        ShowError(context, error, "Start Edits");
        return false;
    }
    context.Hooks.Step("Clear Rio Config");
    error = connection.ClearRioConfig();
    if (!error.empty()) {
        ShowError(context, error, "Clear Rio Config");
        return false;
    }
    context.Hooks.Step("WriteRioCfg");
    error = WriteRioCfg(connection, context.Model.Cfg);
    if (!error.empty()) {
        ShowError(context, error, "WriteRioCfg");
        return false;
    }
    context.Hooks.Step("EndRioEdits");
    error = connection.EndRioEdits();
    if (!error.empty()) {
        ShowError(context, error, "EndRioEdits");
        return false;
    }
    return true;
}

} // namespace

void ModuleOperationHooks::Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Only a Yes answer goes on without a backup.
bool ModuleOperationHooks::DownloadWithoutBackup(Prompter& prompter, const std::string& reason) {
    return prompter.Ask(DownloadWithoutBackupQuestion(reason), BackupCaption, MsgButtons::YesNo,
                        MsgIcon::Warning) == MsgAnswer::Yes;
}

bool IpCheck(ModuleOperationContext& context) {
    ModuleConnection& connection = context.Connection;
    // A close by the module since the last command is noticed here, between
    // operations, so that the check reconnects instead of using a dead socket.
    connection.PollCloseNotification();
    context.Hooks.Step("TELVA-IP Check");
    std::string error = connection.CheckModule(context.App.TelvaIp);
    // A failed check is shown but does not return early. The name and generation below are still
    // taken from whatever Info holds at that point.
    if (!error.empty()) {
        ShowError(context, error, "TELVA-IP Check");
    }
    const std::string name = ModuleNameText(connection.Info());
    context.App.ModuleDisplayName = name;
    context.Notify.RefreshTitle();
    context.App.Telva2 = IsTelva2(connection.Info());
    NameUnnamedProject(context.Model, name, context.Notify);
    // The connection is left open and the caller closes it.
    return error.empty();
}

void NameUnnamedProject(RioConfigModel& model, const std::string& moduleName,
                        ChangeNotifications& notify) {
    // Only the first byte is tested, so any project whose name is not empty keeps that name.
    if (model.Cfg.TelvaName[0] == '\0') {
        TakeModuleName(model.Cfg, moduleName);
        notify.UpdateRootLabel();
    }
}

void DownloadConfiguration(ModuleOperationContext& context) {
    context.Hooks.BeginWait();
    // This is recorded before IpCheck, because IpCheck may name the project. Comparing the name
    // before and after the check tells whether this download named it.
    const bool unnamed = context.Model.Cfg.TelvaName[0] == '\0';
    if (IpCheck(context)) {
        if (unnamed && context.Model.Cfg.TelvaName[0] != '\0') {
            context.Hooks.NamedAfterModule(context.Model.Cfg.TelvaName);
        }
        SendConfiguration(context);
        // The result of SendConfiguration is not used, because it has already shown its own
        // failures. The connection is closed whether sending succeeded or not.
        context.Connection.Disconnect();
    }
    context.Hooks.EndWait();
}

bool SendConfiguration(ModuleOperationContext& context) {
    ModuleConnection& connection = context.Connection;
    // Both checks run before any module command, so a refusal leaves the module untouched.
    std::string error = CheckAllMapped(context.Model);
    if (!error.empty()) {
        ShowError(context, error, "Check Scheduled Addresses");
        return false;
    }
    // Packed before the module is touched: configuration words that do not
    // fit are refused while the module still holds its old configuration.
    error = PackCfgData(context.Model);
    if (!error.empty()) {
        ShowError(context, error, "WriteRioCfg");
        return false;
    }
    // An empty BackupFolder skips the backup.
    if (!context.App.BackupFolder.empty()) {
        context.Hooks.Step(BackupCaption);
        if (!BackUp(context)) {
            return false;
        }
    }
    // The hold covers Start Edits through End Rio Edits, and it is released whether or not the
    // writing succeeded. A failed hold sends nothing.
    if (!context.Hooks.HoldCancel()) {
        return false;
    }
    const bool written = WriteToModule(context);
    context.Hooks.ReleaseCancel();
    if (!written) {
        return false;
    }
    if (context.App.VerifyDownload) {
        context.Hooks.Step(VerifyCaption);
        error = VerifyDownloadedImage(connection, context.Model.Cfg);
        if (!error.empty()) {
            ShowError(context, error, VerifyCaption);
            return false;
        }
    }
    return true;
}

void UploadConfiguration(ModuleOperationContext& context) {
    context.Hooks.BeginWait();
    if (IpCheck(context)) {
        ReceiveConfiguration(context);
        // The tree is rebuilt even after a failed receive, so it then shows the emptied project.
        context.Notify.RebuildTree();
        context.Connection.Disconnect();
    }
    context.Hooks.EndWait();
}

void ReceiveConfiguration(ModuleOperationContext& context) {
    RioConfigModel& model = context.Model;
    context.Hooks.Step("ReadRioCfg");
    std::string error = ReadRioCfg(context.Connection, model.Cfg);
    if (!error.empty()) {
        ShowError(context, error, "ReadRioCfg");
        // Every failure empties the project, so no part of a partly read image remains in it.
        ResetProject(context);
        return;
    }
    // An image can pass its checksum and still hold counts or offsets that
    // run past the pool; it is refused like any other invalid image.
    error = UnpackCfgData(model);
    if (!error.empty()) {
        ShowError(context, error, "ReadRioCfg");
        ResetProject(context);
        return;
    }
    error = RebuildDerivedTables(model, context.Notify);
    if (!error.empty()) {
        ShowError(context, error, "BuildRioConfig");
        ResetProject(context);
        return;
    }
    context.Hooks.Step("BT Module Template");
    // Only an Aborted result empties the project; every other result keeps it.
    if (CheckProjectTemplates(model, context.TemplatesDir, context.Templates, context.Prompt) ==
        TemplateCheckResult::Aborted) {
        ResetProject(context);
    }
}

void AutoConfigure(ModuleOperationContext& context) {
    // If the user cancels at the save prompt, nothing is connected and no wait begins.
    if (!context.Hooks.NewDocument()) {
        return;
    }
    context.Hooks.BeginWait();
    if (!IpCheck(context)) {
        context.Hooks.EndWait();
        return;
    }
    // On failure RunAutoScan has already ended the wait and the connection and shown the error.
    if (!RunAutoScan(context)) {
        return;
    }

    RioConfigModel& model = context.Model;
    ResetProject(context);
    // HeardDrops holds SegCount rack bytes, then the baud code at index SegCount, then the scan
    // state at SegCount + 1. A baud code of 3 or more becomes 0: 5 gives 0, while 2 stays 2.
    std::memcpy(model.Cfg.RackTbl, context.HeardDrops, SegCount);
    const std::uint8_t baud = context.HeardDrops[SegCount];
    model.Cfg.BaudCode = baud < 3 ? baud : 0;

    std::string error = RebuildDerivedTables(model, context.Notify);
    if (!error.empty()) {
        // When the rebuild fails, the project is emptied. A Map All failure instead keeps the
        // rebuilt tables.
        ResetProject(context);
        EndWithError(context, error, "BuildRioConfig");
        return;
    }
    error = MapAllUnassigned(model, context.Notify);
    if (!error.empty()) {
        EndWithError(context, error, "Map All");
        return;
    }
    context.Notify.RebuildTree();
    // SendConfiguration shows its own failures. The connection and the wait end the same way
    // whichever way it goes.
    SendConfiguration(context);
    context.Connection.Disconnect();
    context.Hooks.EndWait();
}

bool RunAutoScan(ModuleOperationContext& context) {
    ModuleConnection& connection = context.Connection;
    context.Hooks.Step("RIO Master Auto-Scan");
    std::string error = connection.StartAutoScan();
    if (!error.empty()) {
        EndWithError(context, error, "RIO Master Auto-Scan");
        return false;
    }
    context.Hooks.Step("Read Heard Rio Drop Config");
    // There are at most 200 reads with 100 ms pauses between them, which gives 199 pauses, about
    // 19.9 s, plus the time of each read, before the timeout is reported.
    for (unsigned poll = 1; poll <= AutoScanMaxPolls; ++poll) {
        error = connection.ReadHeardDropConfig(context.HeardDrops);
        if (!error.empty()) {
            EndWithError(context, error, "Read Heard Rio Drop Config");
            return false;
        }
        context.Hooks.ScanProgress(poll, AutoScanMaxPolls);
        // Any state other than complete or failed means the scan is still running.
        const std::uint8_t state = context.HeardDrops[SegCount + 1];
        if (state == HeardScanComplete) {
            context.Hooks.EndScanProgress();
            return true;
        }
        if (state == HeardScanFailed) {
            EndWithError(context, "TELVA-AB Error Executing AutoScan", "RIO Master AutoScan");
            return false;
        }
        // There is no pause after the last poll, so the timeout is reported at once.
        if (poll < AutoScanMaxPolls) {
            context.Hooks.Pause(AutoScanPollPauseMs);
        }
    }
    EndWithError(context, "Timeout Waiting for AutoScan", "RIO Master AutoScan");
    return false;
}
