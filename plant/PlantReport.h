#pragma once
// The plant status as one self-contained HTML page (styles inside, nothing
// fetched): the summary, a table of every module, then each module with
// what it found: its differences as compare words them, the racks that show
// a fault, the counters that moved, and the messages of its check.

#include "Plant.h"
#include "PlantStatus.h"

#include <string>
#include <vector>

// when: the run's time as the page shows it.
std::string PlantReportHtml(const Plant& plant, const std::vector<PlantModuleStatus>& statuses,
                            const std::string& when);
