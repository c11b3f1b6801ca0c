#pragma once
// How the project tree looked at one moment, in the terms of the project:
// which rack and partial-rack items were open, which item was current, the
// item the popup commands act on, and the item at the top of the view. The
// undo history keeps one before and one after every step, so that undo and
// redo show the tree as the user left it there. Slots have no children and
// so no expansion of their own.

#include "RioCfg.h"

#include <bitset>
#include <cstdint>

struct TreeViewState {
    bool RootExpanded = true;
    std::bitset<RackCount> RackExpanded;
    std::bitset<SegCount> PartialRackExpanded;
    std::uint32_t CurrentItemId = 0;  // item id of the highlighted item; 0 none
    std::uint32_t SelectedItemId = 0; // the item last clicked (SelectedItemId)
    std::uint32_t TopItemId = 0;      // first item shown in the view; 0 none

    bool operator==(const TreeViewState&) const = default;
};
