#pragma once
// corvane-cli's views of the scheduled blocks: blocks (what each block
// holds), report (the I/O report as HTML or CSV) and where (what holds one
// word).

#include "CliContext.h"

#include <CLI/CLI.hpp>

void RegisterIoMapCommands(CLI::App& app, CliContext& ctx);
