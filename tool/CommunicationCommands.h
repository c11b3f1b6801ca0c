#pragma once
// The Communication and Monitor menus: the module's address, the questions
// asked of the module (Compare with Module, Scan and Compare), the download's
// safeguards kept in the settings, and the monitor programs started for the
// module. None of them changes the project but the identity check, which
// names an unnamed project after the module.

#include "CommandGroup.h"
#include "DifferencesDialog.h"

class ModuleOperationRunner;
struct ModuleQuestion;

class CommunicationCommands : public CommandGroup {
  public:
    CommunicationCommands(CommandContext& context, ModuleOperationRunner& operations)
        : context_(context), operations_(operations) {}

    bool Run(unsigned commandId) override;
    // The menu's ticks follow the settings, whatever a click did to them.
    void ShowSafeguardSettings();

  private:
    void SelectModuleAddress();
    // Compare with Module, Scan and Compare: the differences shown in a dialog.
    void AskModule(const ModuleQuestion& question);
    void ShowDifferences(const DifferencesView& view);
    void SaveDifferencesReport(const DifferencesView& view);
    void ToggleVerifyAfterDownload();
    void SwitchBackup();
    void LaunchMonitor(unsigned commandId);

    CommandContext& context_;
    ModuleOperationRunner& operations_;
};
