#pragma once
// corvane-cli diag: the adapter's diagnostic record, as Tessick reads it.

#include "CliContext.h"

#include <CLI/CLI.hpp>

void RegisterDiagCommand(CLI::App& app, CliContext& ctx);
