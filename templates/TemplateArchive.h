#pragma once
// Keeping a project's templates beside its file: copying every template the
// project uses into the project's folder, and checking that those copies are
// there and equal to the program's templates, byte for byte.

#include <string>

class Prompter;
struct RioConfigModel;

// The folder of a project file: the path up to and including its last "/".
std::string ProjectFolder(const std::string& projectPath);

// "Archive &Templates": copies <Type>.BtModTpl of every present module from
// templatesDir into the project's folder, replacing older copies. Tells the
// user the outcome ("Archive BT Templates", "Check Archive").
void ArchiveTemplates(const RioConfigModel& model, const std::string& projectPath,
                      const std::string& templatesDir, Prompter& prompter);

// "Archive Template Chec&k": first that both files of every present module
// exist, then that they are equal. Each finding asks OK (go on) or Cancel
// (stop); success is told once ("Check Archive").
void CheckTemplateArchive(const RioConfigModel& model, const std::string& projectPath,
                          const std::string& templatesDir, Prompter& prompter);

// True when both files open and hold the same bytes.
bool SameFileBytes(const std::string& pathA, const std::string& pathB);
