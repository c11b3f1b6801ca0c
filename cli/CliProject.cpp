#include "CliProject.h"

#include "BtModTemplate.h"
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

// The document's own messages carry the program's name as caption.
void TellDocumentError(CliContext& ctx, const std::string& text) {
    ctx.Prompt.Ask(text, "Corvane", MsgButtons::Ok, MsgIcon::Warning);
}

} // namespace

std::unique_ptr<RioConfigModel> MakeProjectModel() {
    auto model = std::make_unique<RioConfigModel>();
    ClearModel(*model, nullptr);
    return model;
}

namespace {

bool ReadProjectText(CliContext& ctx, std::istream& in, RioConfigModel& model) {
    auto templateBuffer = std::make_unique<BtModTemplate>();
    NullNotifications notify;
    if (!ReadProjectFile(model, in, ctx.Options.TemplatesDir, *templateBuffer, ctx.Prompt,
                         notify)) {
        TellDocumentError(ctx, "Unexpected file format.");
        return false;
    }
    return true;
}

bool LoadProjectFromStandardInput(CliContext& ctx, RioConfigModel& model) {
    std::string contents;
    if (int error = ReadStandardInput(StandardInputMaxBytes, contents); error != 0) {
        TellDocumentError(ctx,
                          std::string("Unable to read standard input: ") + std::strerror(error));
        return false;
    }
    if (contents.empty()) {
        return true; // as an empty file
    }
    std::istringstream in(std::move(contents));
    return ReadProjectText(ctx, in, model);
}

} // namespace

bool LoadProject(CliContext& ctx, const std::string& path, RioConfigModel& model) {
    ClearModel(model, nullptr);
    if (path == "-") {
        return LoadProjectFromStandardInput(ctx, model);
    }
    std::string contents;
    if (int error = ReadRegularFile(path, ProjectFileMaxBytes, contents); error != 0) {
        TellDocumentError(ctx, "Unable to open '" + path + "': " + RegularFileErrorText(error));
        return false;
    }
    if (contents.empty()) {
        return true; // an empty file opens as an empty project
    }
    std::istringstream in(std::move(contents));
    return ReadProjectText(ctx, in, model);
}

bool SaveProject(CliContext& ctx, const RioConfigModel& model, const std::string& path) {
    const std::string refusal = ProjectSaveRefusal(model);
    if (!refusal.empty()) {
        TellDocumentError(ctx, refusal);
        return false;
    }
    std::ostringstream text;
    WriteProjectFile(model, text);
    return WriteOutput(ctx, path, text.view());
}
