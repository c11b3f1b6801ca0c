#pragma once
// Folders as places to write: whether the user may create files in one.

#include <string>

// A folder (links followed) in which the user may create and replace files.
bool IsWritableFolder(const std::string& path);
