#pragma once
// Adding, resizing and deleting racks and partial racks, and deleting BT
// modules, with their questions and the clean-up of mappings. Checks and
// questions come before the first change.

#include "RioConfigModel.h"

#include <string>

class ChangeNotifications;
class Prompter;

// Returns "" or "AddRack: Rack Overlaps existing Rack". first <= last is the caller's.
std::string AddRack(RioConfigModel& model, unsigned rack, unsigned firstModGrp, unsigned lastModGrp,
                    ChangeNotifications& notify);
unsigned FirstFreeModGrp(const RioConfigModel& model, unsigned rack);

void ResizePartialRack(RioConfigModel& model, unsigned segIndex, unsigned newFirst,
                       unsigned newLast, Prompter& prompter, ChangeNotifications& notify);
// No question: the commands below ask first.
void DeletePartialRack(RioConfigModel& model, unsigned segIndex, ChangeNotifications& notify);

// The commands: ask the Yes/No question, then act.
void DeletePartialRackCommand(RioConfigModel& model, unsigned segIndex, Prompter& prompter,
                              ChangeNotifications& notify);
void DeleteRack(RioConfigModel& model, unsigned rack, Prompter& prompter,
                ChangeNotifications& notify);
void DeleteBtModule(RioConfigModel& model, unsigned btIndex, Prompter& prompter,
                    ChangeNotifications& notify);
