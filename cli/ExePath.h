#pragma once
// The folder that holds the running program, without a trailing separator;
// the shipped templates lie in its "Templates" folder.

#include <string>

std::string ExeDirectory();
