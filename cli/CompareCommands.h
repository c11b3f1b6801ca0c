#pragma once
// corvane-cli diff, compare and scan: is what runs in the module what is in
// the project, and is the network the module hears the project's.

#include "CliContext.h"

#include <CLI/CLI.hpp>

void RegisterCompareCommands(CLI::App& app, CliContext& ctx);
