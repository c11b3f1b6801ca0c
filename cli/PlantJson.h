#pragma once
// plant status --json: one document for the whole run, as
// cli/schemas/plant-status.schema.json describes it.

#include "JsonOutput.h"
#include "Plant.h"
#include "PlantStatus.h"

#include <vector>

Json PlantStatusJson(const Plant& plant, const std::vector<PlantModuleStatus>& statuses);
