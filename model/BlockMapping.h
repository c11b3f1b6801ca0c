#pragma once
// Word occupancy of the scheduled blocks and the placement of racks and BT
// modules in them: first fit, by hand and in bulk, clearing, and the rebuild
// of the derived tables after an image was taken over from elsewhere.

#include "CMapDlg.h"
#include "RioConfigModel.h"

#include <cstdint>
#include <functional>
#include <string>

class ChangeNotifications;
class Prompter;

enum class Dir { Input, Output };

constexpr unsigned BlockWords(Dir dir) {
    return dir == Dir::Input ? InpBlockWords : OutBlockWords;
}

unsigned BtInpLen(const BtModRec& rec); // BtrLen + 2
unsigned BtOutLen(const BtModRec& rec); // BtwLen + 2

// Range primitives. A range outside its block is never free and is never
// marked or freed: nothing is written outside the tables.
bool IsRangeValid(Dir dir, unsigned length, unsigned block, unsigned offset);
bool IsRangeFree(const RioConfigModel& model, Dir dir, unsigned length, unsigned block,
                 unsigned offset);
void MarkRange(RioConfigModel& model, Dir dir, unsigned length, unsigned block, unsigned offset);
void FreeRange(RioConfigModel& model, Dir dir, unsigned length, unsigned block, unsigned offset);

struct BlockPlace {
    std::uint8_t Block;
    std::uint8_t Offset;
};
// Lowest block, then lowest offset; marks the range on success.
bool PlaceFirstFit(RioConfigModel& model, Dir dir, unsigned length, BlockPlace& place);

struct OffsetList {
    std::uint8_t Offsets[InpBlockWords];
    unsigned Count = 0;
};
// Every offset at which a range of that length is free, ascending; empty
// when block is not 0..14.
OffsetList FreeOffsetList(const RioConfigModel& model, Dir dir, int block, unsigned length);

// Model operations; the menu commands' questions are asked here, through the prompter.
std::string MapAllUnassigned(RioConfigModel& model, ChangeNotifications& notify);
void ClearAllMappings(RioConfigModel& model, ChangeNotifications& notify);
// The menu commands: ask first, then act; failures of the mapping are shown ("Map All").
void ClearAllMappingsCommand(RioConfigModel& model, Prompter& prompter,
                             ChangeNotifications& notify);
void RemapAll(RioConfigModel& model, Prompter& prompter, ChangeNotifications& notify);
void AutoMapCommand(RioConfigModel& model, Prompter& prompter, ChangeNotifications& notify);
void ClearRackMap(RioConfigModel& model, unsigned rack, Prompter& prompter,
                  ChangeNotifications& notify);
void ClearBtModMap(RioConfigModel& model, unsigned btIndex, Prompter& prompter,
                   ChangeNotifications& notify);

// Runs the manual map dialog: fills the CMapDlg, returns true on OK.
using MapDialogRunner = std::function<bool(CMapDlg&)>;
void MapRackManually(RioConfigModel& model, unsigned rack, const MapDialogRunner& runDialog,
                     ChangeNotifications& notify);
void MapBtModManually(RioConfigModel& model, unsigned btIndex, const MapDialogRunner& runDialog,
                      ChangeNotifications& notify);

std::string CheckAllMapped(const RioConfigModel& model);
// Any input or output word of the block (0..14) is used.
bool IsBlockInUse(const RioConfigModel& model, unsigned block);
void ComputeBlocksInUse(RioConfigModel& model);
std::string RebuildDerivedTables(RioConfigModel& model, ChangeNotifications& notify);
