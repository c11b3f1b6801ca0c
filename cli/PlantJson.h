#pragma once
// plant status --json: one document for the whole run (the schema is in
// plant status --help and the man page).

#include "JsonOutput.h"
#include "Plant.h"
#include "PlantStatus.h"

#include <vector>

Json PlantStatusJson(const Plant& plant, const std::vector<PlantModuleStatus>& statuses);

// The schema, as plant status --help shows it.
extern const char* const PlantStatusJsonSchema;
