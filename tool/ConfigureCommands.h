#pragma once
// The Configure menu - auto-configure, upload and download, which run on the
// module - and the editing commands of the tree's popups: the scanner's
// properties, adding, resizing and deleting racks and partial racks, a BT
// module's properties and deleting it.

#include "CModCfgDlg.h"
#include "CommandGroup.h"

class ModuleOperationRunner;
class QWidget;
enum class ProjectTakes;
struct ModuleOperationContext;

class ConfigureCommands : public CommandGroup {
  public:
    ConfigureCommands(CommandContext& context, ModuleOperationRunner& operations)
        : context_(context), operations_(operations) {}

    bool Run(unsigned commandId) override;

  private:
    void RunOnModule(const char* caption, ProjectTakes takes,
                     void (*operation)(ModuleOperationContext&));
    void AutoConfigure();
    void EditScannerProperties();
    void AddRackFromRoot();
    void AddPartialRack();
    void ResizePartialRack();
    void DeleteRack();
    void DeletePartialRack();
    void EditModuleProperties();
    ParmEditorRunner ParmEditorFor(QWidget* parent);
    void DeleteBtModule();

    CommandContext& context_;
    ModuleOperationRunner& operations_;
};
