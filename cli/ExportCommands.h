#pragma once
// The alias export and parameter commands of corvane-cli: export-aliases,
// params.

#include "CliContext.h"

#include <CLI/CLI.hpp>

void RegisterExportCommands(CLI::App& app, CliContext& ctx);
