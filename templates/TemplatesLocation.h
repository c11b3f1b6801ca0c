#pragma once
// Where the programs look for the shipped BT module templates: the
// "Templates" folder beside the program first, as in the build tree or a
// program folder copied by hand, then the installed data folder. The data
// folder is found from the program's own folder, so that an installation
// under any prefix (a package's /usr, a user's ~/.local) finds its own.

#include <string>

// From <prefix>/bin to <prefix>/share/telva-ab-rio/Templates; the install
// rules put the templates there.
inline constexpr const char* InstalledTemplatesFromBin = "../share/telva-ab-rio/Templates";

// The first of the two folders that exists. When neither does, the one
// beside the program, so that messages name the folder a user would fill.
std::string LocateTemplatesFolder(const std::string& exeDirectory);

// The prefix of the installation the program runs from (/usr for /usr/bin),
// or "" when it runs from a build tree or a program folder copied by hand:
// an installed program takes its templates from the installed data folder.
std::string InstallationPrefix(const std::string& exeDirectory);
