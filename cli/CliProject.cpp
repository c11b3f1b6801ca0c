#include "CliProject.h"

#include "AtomicFile.h"
#include "BtModTemplate.h"
#include "ChangeNotifications.h"
#include "ProjectFileReader.h"
#include "ProjectFileWriter.h"
#include "RegularFile.h"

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

bool LoadProject(CliContext& ctx, const std::string& path, RioConfigModel& model) {
    ClearModel(model, nullptr);
    std::string contents;
    if (int error = ReadRegularFile(path, ProjectFileMaxBytes, contents); error != 0) {
        TellDocumentError(ctx, "Unable to open '" + path + "': " + RegularFileErrorText(error));
        return false;
    }
    if (contents.empty()) {
        return true; // an empty file opens as an empty project
    }
    std::istringstream in(std::move(contents));
    auto templateBuffer = std::make_unique<BtModTemplate>();
    NullNotifications notify;
    if (!ReadProjectFile(model, in, ctx.Options.TemplatesDir, *templateBuffer, ctx.Prompt,
                         notify)) {
        TellDocumentError(ctx, "Unexpected file format.");
        return false;
    }
    return true;
}

bool SaveProject(CliContext& ctx, const RioConfigModel& model, const std::string& path) {
    std::ostringstream text;
    WriteProjectFile(model, text);
    if (path.empty()) {
        std::cout << text.str();
        std::cout.flush();
        if (!std::cout) {
            TellDocumentError(ctx, "Unable to write the project to standard output");
            return false;
        }
        return true;
    }
    std::string error = WriteFileAtomically(path, text.str());
    if (!error.empty()) {
        TellDocumentError(ctx, error);
        return false;
    }
    return true;
}
