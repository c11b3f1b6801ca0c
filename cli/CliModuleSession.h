#pragma once
// What every corvane-cli command that talks to the module shares: the
// address from --ip, and everything one module operation works on, owned
// for the command's run, with the terminal's side of the operation (the
// auto-scan's polls and a backup's file on the error stream).

#include "ChangeNotifications.h"
#include "CliContext.h"
#include "CliProject.h"
#include "ModuleOperations.h"

#include <cstdint>
#include <memory>
#include <string>

// The auto-scan's polls on the error stream (unless --quiet), and what the
// operation tells besides its message boxes.
class CliOperationHooks : public ModuleOperationHooks {
  public:
    bool Quiet = false;
    void ScanProgress(unsigned poll, unsigned maxPolls) override;
    void BackupSaved(const std::string& path) override;
    // --yes does not answer this one: a backup was asked for by name, and
    // dropping --backup is how to download without one.
    bool DownloadWithoutBackup(Prompter& prompter, const std::string& reason) override;
    void NamedAfterModule(const std::string& name) override;
};

struct ModuleSession {
    std::unique_ptr<RioConfigModel> Model = MakeProjectModel();
    ModuleConnection Connection{ScannerModuleSetting};
    ModuleAppState App;
    NullNotifications Notify;
    CliOperationHooks Hooks;
    std::uint8_t HeardDrops[HeardDropConfigBytes] = {};

    ModuleOperationContext Context(CliContext& ctx);
};

// A message box was shown as an error, or a question answered Abort.
bool OperationFailed(const CliContext& ctx);
