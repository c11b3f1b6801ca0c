#pragma once
// The project commands of corvane-cli: check, format, map, tree.

#include "CliContext.h"

#include <CLI/CLI.hpp>

void RegisterProjectCommands(CLI::App& app, CliContext& ctx);
