#pragma once
// plant status in words, the same for the terminal, the report and
// Corvane's list: a module's state as one word, what it found as one line,
// and the run as one summary line.

#include "Plant.h"
#include "PlantStatus.h"

#include <string>
#include <vector>

// "equal", "different", "ok", "fault", or "not-checked" for a module that
// was not checked, whatever the cause (the JSON's word).
const char* PlantStateKey(PlantState state);

// "equal", "different", "ok", "fault", "timed out", "cancelled" or "not checked".
const char* PlantStateWord(const PlantModuleStatus& status);

// The module's name as it answered, "gen N" for its generation; "-" for a
// module that did not answer. The name is project text.
std::string PlantIdentityName(const PlantModuleStatus& status);
std::string PlantGenerationText(const PlantModuleStatus& status);

// One line: "3 differences", "racks 02 12 show a fault", "RxBadCrc 12 -> 15
// since 2024-05-06T07:08:09.250+02:00", why it was not checked, or "".
std::string PlantDetailText(const PlantModuleStatus& status);

// "5 modules: 2 equal, 1 different, 1 ok, 1 not checked; timed out: Press 3"
// (counts of none left out).
std::string PlantSummaryText(const Plant& plant, const std::vector<PlantModuleStatus>& statuses);
