#pragma once
// Reads a project file into the model: header, then line by line, then the
// templates of its BT modules. Either the whole project is read or the model
// is left empty; the first error is shown and ends the read.

#include "RioConfigModel.h"

#include <istream>
#include <string>

class ChangeNotifications;
class Prompter;
class TemplateCache;

inline constexpr std::size_t ProjectLineChars = 2048; // longer lines are cut

// The largest project the writer can produce (every rack, a BT module in
// every slot, all configuration words) is about 600 KB; a file many times
// that size is no project, and the programs refuse it before reading it.
inline constexpr std::size_t ProjectFileMaxBytes = 16 * 1024 * 1024;

// A refused file: what the user is shown.
struct ProjectReadError {
    std::string Caption;
    std::string Text;
    unsigned Line = 0;
};

// The header and every line into an empty model (as after ClearModel), without
// templates, questions or notifications. Returns false with the error at the
// first refused line; the model is then partly filled and must be cleared.
bool ParseProjectStream(RioConfigModel& model, std::istream& in, ProjectReadError& error);

// The whole read as the document does it: clear, parse, show the first error
// (OK box, stop icon), check the BT module templates in templatesDir
// (Abort/Retry/Ignore), rebuild the tree. On failure the model is empty.
bool ReadProjectFile(RioConfigModel& model, std::istream& in, const std::string& templatesDir,
                     TemplateCache& templates, Prompter& prompter, ChangeNotifications& notify);
