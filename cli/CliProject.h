#pragma once
// Opening and saving a project from the command line the way Corvane's
// document does it, with its messages on the error stream.

#include "CliContext.h"
#include "RioConfigModel.h"

#include <memory>
#include <string>

// A cleared model on the heap (it is too large for the stack).
std::unique_ptr<RioConfigModel> MakeProjectModel();

// Reads the project, its templates checked in the templates folder of the
// options; "-" reads standard input. An empty file is an empty project. On
// failure the messages have been shown and the model is empty.
bool LoadProject(CliContext& ctx, const std::string& path, RioConfigModel& model);

// Writes the project in the project-file format to path through
// WriteOutput: atomically, or to standard output for "" and "-". A project
// the file could not give back (ProjectSaveRefusal) is refused before
// anything is written. Failures
// are shown.
bool SaveProject(CliContext& ctx, const RioConfigModel& model, const std::string& path);
