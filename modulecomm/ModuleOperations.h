#pragma once
// The scanner tool's conversations with the module: the identity check
// before each of them, download, upload and auto-configuration. Each shows
// its own failures through the prompter and ends by closing the connection.

#include "BrmAppCmd.h"
#include "ModuleAppState.h"
#include "ModuleConnection.h"
#include "RioConfigModel.h"

#include <cstdint>
#include <ctime>
#include <string>

class ChangeNotifications;
class Prompter;
class TemplateCache;

// What the shell shows while an operation runs, and the document step of
// the auto-configuration. The defaults do nothing (and pause for real).
class ModuleOperationHooks {
  public:
    virtual ~ModuleOperationHooks() = default;
    virtual void BeginWait() {}
    virtual void EndWait() {}
    // The operation comes to the step of this caption ("TELVA-IP Check",
    // "Start Edits", ...): the caption its failure would be shown with.
    virtual void Step(const char* caption) { (void)caption; }
    // From Start Edits until End Rio Edits has answered the module is
    // cleared and in its edit state; a cancel then would leave it so, and
    // is held off. False: a cancel came first, and nothing of that part is
    // sent.
    virtual bool HoldCancel() { return true; }
    virtual void ReleaseCancel() {}
    // After each auto-scan poll: poll is 1 .. maxPolls.
    virtual void ScanProgress(unsigned poll, unsigned maxPolls) {
        (void)poll;
        (void)maxPolls;
    }
    // The auto-scan has stopped polling, whichever way; comes before any
    // message of the operation, so that no progress shows behind it.
    virtual void EndScanProgress() {}
    // Asks to save a modified document and starts a new, empty one (model
    // cleared, tree rebuilt, title "Untitled"). False: the user cancelled.
    virtual bool NewDocument() { return true; }
    // The pause between auto-scan polls.
    virtual void Pause(int milliseconds);
    // The module's configuration was saved to path before a download.
    virtual void BackupSaved(const std::string& path) { (void)path; }
    // No backup can be made of the module's configuration (reason says why):
    // true goes on with the download without one. The default asks the user.
    virtual bool DownloadWithoutBackup(Prompter& prompter, const std::string& reason);
    // The identity check before a download named the unnamed project after
    // the module: the module's configuration carries that name.
    virtual void NamedAfterModule(const std::string& name) { (void)name; }
    // The time a backup is named after.
    virtual std::time_t Now() { return std::time(nullptr); }
};

inline constexpr unsigned AutoScanMaxPolls = 200;
inline constexpr int AutoScanPollPauseMs = 100;

// Scan states in the heard-drop record.
inline constexpr std::uint8_t HeardScanComplete = 2;
inline constexpr std::uint8_t HeardScanFailed = 3;

// Everything an operation works on; the main frame owns it all.
struct ModuleOperationContext {
    RioConfigModel& Model;
    ModuleConnection& Connection;
    ModuleAppState& App;
    Prompter& Prompt;
    ChangeNotifications& Notify;
    ModuleOperationHooks& Hooks;
    TemplateCache& Templates;
    std::string TemplatesDir;
    std::uint8_t (&HeardDrops)[HeardDropConfigBytes]; // the auto-scan result
};

// Connects to App.TelvaIp and checks the module's identity ("TELVA-IP
// Check"). Takes the module's name and generation either way; names an
// unnamed project after the module. Leaves the connection open.
bool IpCheck(ModuleOperationContext& context);
// What the identity check does to the project: an unnamed one takes the
// module's name (at most 31 characters), and the tree's root shows it.
void NameUnnamedProject(RioConfigModel& model, const std::string& moduleName,
                        ChangeNotifications& notify);

void DownloadConfiguration(ModuleOperationContext& context);
// The project to the connected module; silent on success, true then. With
// App.BackupFolder the module's configuration is saved first, and with
// App.VerifyDownload the image is read back and compared at the end.
bool SendConfiguration(ModuleOperationContext& context);
void UploadConfiguration(ModuleOperationContext& context);
// The module's image into the project; an empty project after any failure.
void ReceiveConfiguration(ModuleOperationContext& context);
void AutoConfigure(ModuleOperationContext& context);

// The auto-scan of the connected module: starts it and polls the heard drops
// into context.HeardDrops until the scan completes. A failure ends the wait
// and the connection and is shown; false then.
bool RunAutoScan(ModuleOperationContext& context);
