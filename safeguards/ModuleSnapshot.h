#pragma once
// The module's configuration read into a model of its own, as an upload
// reads it into the project but without touching the project, asking about
// templates or telling the shell: for a backup and for a comparison.

#include "ModuleConnection.h"
#include "RioConfigModel.h"

#include <string>

// Reads the connected module's image into model, unpacks its configuration
// words and rebuilds the derived tables. "" on success; else the error text,
// with caption set to the step's own ("ReadRioCfg" or "BuildRioConfig"),
// and the model empty.
std::string ReadModuleConfiguration(ModuleConnection& connection, RioConfigModel& model,
                                    std::string& caption);
