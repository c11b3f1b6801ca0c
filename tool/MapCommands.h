#pragma once
// The Map menu's commands over the whole project - Auto Map, Re-Map All,
// Clear All Mappings - and the tree popups' mapping of one rack or BT module
// by hand and clearing it.

#include "BlockMapping.h"
#include "CommandGroup.h"

class MapCommands : public CommandGroup {
  public:
    explicit MapCommands(CommandContext& context) : context_(context) {}

    bool Run(unsigned commandId) override;

  private:
    MapDialogRunner MapRunner();
    void MapRackManually();
    void ClearRackMap();
    void MapBtModManually();
    void ClearBtModMap();

    CommandContext& context_;
};
