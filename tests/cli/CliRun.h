#pragma once
// Runs corvane-cli with arguments (no shell) and captures what it printed.

#include <string>
#include <vector>

struct CliResult {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

CliResult RunCli(const std::vector<std::string>& args);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

// A fresh folder for one test's output files.
std::string MakeTempFolder();

std::string Fixture(const std::string& name); // full path in tests/cli/fixtures
