#pragma once
// Compares two projects as a user reads them, not as their files or images
// lie: the module's name, baud and LED debug mode; racks and partial racks
// added, removed or resized; BT modules added, removed or changed, with the
// parameters whose decoded values changed where the module's template
// loads; and the racks and BT modules whose mapping moved. What a project
// file cannot hold does not count: the configuration words of a module that
// is not in Auto mode, CfgForce without configuration words, baud and mode
// codes beyond the known ones told apart, reserved fields.

#include "ModelDifference.h"

#include <string>

class TemplateCache;
struct RioConfigModel;

// Every difference from before to after, in the order module, racks, BT
// modules, mappings; empty when the projects are equal. The templates of
// modules whose configuration words differ come from templatesDir through
// the cache; a template that does not load leaves only the words compared.
ModelDifferences CompareModels(const RioConfigModel& before, const RioConfigModel& after,
                               const std::string& templatesDir, TemplateCache& templates);

// The network an auto-scan heard against the project: the baud and the
// racks and partial racks, from project (before) to heard (after).
ModelDifferences CompareScannedNetwork(const RioConfigModel& project, const RioConfigModel& heard);
