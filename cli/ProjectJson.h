#pragma once
// What check and tree print with --json: the same facts as their text, as
// one JSON document each (schemas in cli/schemas/).

#include "JsonOutput.h"
#include "RioConfigModel.h"

#include <string>
#include <vector>

// An item (rack or BT module) counts as unmapped when either direction is.
struct ProjectCounts {
    unsigned Racks = 0;
    unsigned PartialRacks = 0;
    unsigned BtModules = 0;
    unsigned UnmappedItems = 0;
};
ProjectCounts CountProject(const RioConfigModel& model);

Json CheckJson(const ProjectCounts& counts, const std::vector<std::string>& problems);

// The tree: the root's facts, then racks, partial racks and slots nested as
// the tree shows them. BlockInUse must be computed. Its strings are UTF-8
// (project text decoded where it enters), for PrintUtf8Json.
Json TreeJson(const RioConfigModel& model);
