#pragma once
// Writes the project in the project-file format: CR LF lines in fixed
// sections. The only writer of the format; the reader accepts all it writes.

#include "RioConfigModel.h"

#include <ostream>
#include <string>

inline constexpr const char* ProjectHeader = "TELVA-AB-RIO-Scanner";

// The whole file's text; reads the model only.
std::string ProjectFileText(const RioConfigModel& model);
// The same text written to a stream. Errors of the stream are the caller's to check.
void WriteProjectFile(const RioConfigModel& model, std::ostream& out);
