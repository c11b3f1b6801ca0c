#pragma once
// --help and --version of the windowed programs, answered on standard output
// before any window or display is opened, as every Linux program answers
// them. Everything else on the command line is the program's own to read.

#include <cstdio>

struct ProgramInfo {
    const char* Name;    // as installed, "Corvane"
    const char* Version; // "4.3.2"
    const char* Help;    // the whole help text, ending in a line end
};

// Prints the help for -h or --help, "NAME VERSION" for --version (the first
// of them that comes before a "--"), and returns true; returns false, having
// printed nothing, when the command line asks for neither.
bool AnswerInfoOption(int argc, const char* const* argv, const ProgramInfo& info,
                      std::FILE* out = stdout);
