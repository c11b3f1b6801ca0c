#pragma once
// The module commands of corvane-cli: info, download, upload, autoconfigure.

#include "CliContext.h"

#include <CLI/CLI.hpp>

void RegisterModuleCommands(CLI::App& app, CliContext& ctx);
