#pragma once
// What Corvane's command line asks for once Qt has taken its own options:
// at most one project, opened as File > Open opens it (a file manager
// passes the one the user opened). Qt-free.

#include <string>
#include <vector>

struct CorvaneCommandLine {
    std::string Project; // "" when none is named
    std::string Error;   // "" or the usage error, for standard error
};

// words: the arguments after the program's name. A word after "--" is a
// file whatever it looks like.
CorvaneCommandLine ReadCorvaneCommandLine(const std::vector<std::string>& words);
