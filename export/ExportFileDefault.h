#pragma once
// Where the alias file goes when the user has chosen none that may be used.
// Beside the program, as always, where the program's folder may be written
// and belongs to no installation (a build tree, a program folder copied by
// hand). An installed Corvane never writes into its installation, where the
// file would outlive the package and its users may not write anyway: the
// open project's folder, else the home folder.

#include <functional>
#include <string>

inline constexpr const char* ExportFileDefaultName = "TelvaAbRioAlias.csv";

struct ExportFolders {
    std::string ExeDirectory;  // the program's folder, no trailing separator
    std::string InstallPrefix; // the installation it runs from (/usr), or ""
    std::string ProjectFolder; // the open project's folder; "" when unnamed
    std::string Home;          // the user's home folder
    // Whether the user may create files in a folder.
    std::function<bool(const std::string&)> IsWritable;
};

// The file the export dialog opens with: the remembered "ExportFile", unless
// it is empty or lies in a program folder that may not be used (those who
// ran an installed Corvane before have /usr/bin/... remembered); then
// TelvaAbRioAlias.csv in the program's folder where it may be used, else in
// the project's folder where that may be written and is no part of the
// installation (the installed examples), else in the home folder.
std::string InitialExportFile(const std::string& remembered, const ExportFolders& folders);
