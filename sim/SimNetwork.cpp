// Reading the scanned network, and a project's image, from a project file.
#include "SimNetwork.h"

#include "CfgPacking.h"
#include "ProjectFileReader.h"
#include "RegularFile.h"
#include "RioConfigModel.h"

#include <cstring>
#include <memory>
#include <sstream>

namespace {

// Clears model, then parses the file into it. On failure it returns an error that starts with
// option and gives the parser's line number; on success it returns an empty string.
std::string ReadProject(const std::string& path, const std::string& option, RioConfigModel& model) {
    std::string contents;
    if (ReadRegularFile(path, ProjectFileMaxBytes, contents) != 0) {
        return option + ": cannot open '" + path + "'";
    }
    std::istringstream in(std::move(contents));
    ClearModel(model, nullptr);
    ProjectReadError error;
    if (!ParseProjectStream(model, in, error)) {
        return option + " " + path + ": " + error.Text + " (line " + std::to_string(error.Line) +
               ")";
    }
    return "";
}

// Takes only the rack table and baud code, the parts the auto-scan reports.
void TakeNetwork(const RioConfigModel& model, SimModule& module) {
    std::memcpy(module.NetworkRackTbl, model.Cfg.RackTbl, SegCount);
    module.NetworkBaud = model.Cfg.BaudCode;
}

} // namespace

std::string LoadSimNetwork(const std::string& path, SimModule& module) {
    auto model = std::make_unique<RioConfigModel>();
    std::string error = ReadProject(path, "--network", *model);
    if (error.empty()) {
        TakeNetwork(*model, module);
    }
    return error;
}

std::string LoadSimProject(const std::string& path, const std::string& option, SimModule& module) {
    auto model = std::make_unique<RioConfigModel>();
    std::string error = ReadProject(path, option, *model);
    if (error.empty()) {
        error = PackCfgData(*model);
    }
    // An error from ReadProject already starts with option; one from PackCfgData gets the option
    // and path put in front.
    if (!error.empty()) {
        return error.starts_with(option) ? error : option + " " + path + ": " + error;
    }
    // Nothing in module changes unless both reading and packing succeeded. The edit copy is then
    // made equal to the new stored image.
    TakeNetwork(*model, module);
    module.Image.assign(RioCfgBytes, 0);
    std::memcpy(module.Image.data(), &model->Cfg, RioCfgBytes);
    StampImage(module.Image);
    module.EditImage = module.Image;
    return "";
}
