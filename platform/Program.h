#pragma once
// Programs as files: the running program's own folder, and whether a file
// is a program the user may start.

#include <string>

// The folder that holds the running program, without a trailing separator
// ("." when it cannot be told); the shipped templates lie in its
// "Templates" folder.
std::string ExeDirectory();

// A regular file (links followed) that the user may run.
bool IsExecutableFile(const std::string& path);
