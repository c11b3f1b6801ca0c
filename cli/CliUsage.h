#pragma once
// The command line's shared rules, for every command group: the global
// options listed in each command's help, the nearest command suggested for
// one mistyped, and the exit status of a command line that does not parse.

#include <CLI/CLI.hpp>

#include <initializer_list>
#include <string>
#include <vector>

// Lists under a command's help the global options (of app) that apply to
// it, with their descriptions, e.g. {"--templates", "--strict"}.
void ListGlobalOptions(CLI::App& app, CLI::App* command, std::initializer_list<const char*> names);

// The name nearest to typed (a few letters off, or typed is its start), or
// "" when none is near enough to be what was meant.
std::string NearestName(const std::string& typed, const std::vector<std::string>& names);

// Prints what is wrong and returns the exit status: 0 for --help and
// --version, else 2. A word where a command belongs that is no command gets
// "corvane-cli: unknown command 'WORD'" and the nearest command.
int ExitForParseError(CLI::App& app, const CLI::ParseError& error, int argc, char** argv);
