#pragma once
// Whether the project file can hold the project as it stands. What comes
// from a module (an upload, the module's name) may hold values that the
// writer would write and the reader then refuse or read back otherwise; a
// save must refuse such a project, so that nothing is lost, and say where
// the user can mend it. Every program that saves a project asks here first.

#include "RioConfigModel.h"

#include <string>

// "" when the file would read back as the project, else the message naming
// the first field it could not hold, with the range it may take, and where
// in Corvane to mend it.
std::string ProjectSaveRefusal(const RioConfigModel& model);

// The same field and range, without where to mend it: for a configuration
// that is not the project's (the one a module holds).
std::string ProjectSaveProblem(const RioConfigModel& model);
