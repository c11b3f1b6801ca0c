#pragma once
// The tools beside the project: the controller alias file and the plant's
// status (Tools menu), and the template archive in the project's folder
// (File menu).

#include "CommandGroup.h"
#include "ExportFileDefault.h"

#include <string>

class ToolCommands : public CommandGroup {
  public:
    explicit ToolCommands(CommandContext& context) : context_(context) {}

    bool Run(unsigned commandId) override;

  private:
    void ExportAliases();
    void ShowPlantStatus();
    void SavePlantReport(const std::string& html);
    std::string ProjectPath() const;
    ExportFolders ExportPlaces() const;

    CommandContext& context_;
};
