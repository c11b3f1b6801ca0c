#pragma once
// The names in a folder, sorted; none for a folder that is not there.

#include <string>
#include <vector>

std::vector<std::string> FilesIn(const std::string& folder);
