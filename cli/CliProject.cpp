#include "CliProject.h"

#include "ChangeNotifications.h"
#include "CliInput.h"
#include "CliOutput.h"
#include "ProjectFileReader.h"
#include "ProjectFileWriter.h"
#include "ProjectSaveCheck.h"
#include "RegularFile.h"

#include <cstring>
#include <iostream>
#include <sstream>

namespace {

// What a message names the file by: its path, or standard input for "-".
std::string FileWords(const std::string& path) {
    return path == "-" ? "standard input" : "'" + path + "'";
}

} // namespace

std::unique_ptr<RioConfigModel> MakeProjectModel() {
    // Not zeroed by the allocation: ClearModel sets every member, and
    // zeroing a quarter of a megabyte twice is a noticeable part of a short
    // command.
    auto model = std::make_unique_for_overwrite<RioConfigModel>();
    ClearModel(*model, nullptr);
    return model;
}

namespace {

// The parser's own message comes first, then the document's, naming the
// file: with two projects on the command line, the line number alone does
// not say which.
bool ReadProjectText(CliContext& ctx, const std::string& path, std::istream& in,
                     RioConfigModel& model) {
    NullNotifications notify;
    if (!ReadProjectFile(model, in, ctx.Options.TemplatesDir, ctx.Templates, ctx.Prompt, notify)) {
        FileError("Unable to read " + FileWords(path) + ": Unexpected file format.");
        return false;
    }
    return true;
}

bool LoadProjectFromStandardInput(CliContext& ctx, RioConfigModel& model) {
    std::string contents;
    if (int error = ReadStandardInput(StandardInputMaxBytes, contents); error != 0) {
        FileError("Unable to read standard input: " + std::string(std::strerror(error)));
        return false;
    }
    if (contents.empty()) {
        return true; // as an empty file
    }
    std::istringstream in(std::move(contents));
    return ReadProjectText(ctx, "-", in, model);
}

} // namespace

bool LoadProject(CliContext& ctx, const std::string& path, RioConfigModel& model) {
    ClearModel(model, nullptr);
    if (path == "-") {
        return LoadProjectFromStandardInput(ctx, model);
    }
    std::string contents;
    if (int error = ReadRegularFile(path, ProjectFileMaxBytes, contents); error != 0) {
        FileError("Unable to open '" + path + "': " + RegularFileErrorText(error));
        return false;
    }
    if (contents.empty()) {
        return true; // an empty file opens as an empty project
    }
    std::istringstream in(std::move(contents));
    return ReadProjectText(ctx, path, in, model);
}

bool SaveProject(CliContext& ctx, const RioConfigModel& model, const std::string& path) {
    const std::string refusal = ProjectSaveRefusal(model);
    if (!refusal.empty()) {
        FileError("Unable to write " +
                  (IsStandardStream(path) ? std::string("to standard output") : "'" + path + "'") +
                  ": " + refusal);
        return false;
    }
    return WriteOutput(ctx, path, ProjectFileText(model));
}
