#pragma once
// corvane-cli plant status and plant backup: every module of a plant file
// checked against its project, or backed up, in one run.

#include "CliContext.h"

#include <CLI/CLI.hpp>

void RegisterPlantCommands(CLI::App& app, CliContext& ctx);
