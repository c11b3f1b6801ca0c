// Reading the scanned network from a project file.
#include "SimNetwork.h"

#include "ProjectFileReader.h"
#include "RegularFile.h"
#include "RioConfigModel.h"

#include <cstring>
#include <memory>
#include <sstream>

std::string LoadSimNetwork(const std::string& path, SimModule& module) {
    std::string contents;
    if (ReadRegularFile(path, ProjectFileMaxBytes, contents) != 0) {
        return "--network: cannot open '" + path + "'";
    }
    std::istringstream in(std::move(contents));
    auto model = std::make_unique<RioConfigModel>();
    ClearModel(*model, nullptr);
    ProjectReadError error;
    if (!ParseProjectStream(*model, in, error)) {
        return "--network " + path + ": " + error.Text + " (line " + std::to_string(error.Line) +
               ")";
    }
    std::memcpy(module.NetworkRackTbl, model->Cfg.RackTbl, SegCount);
    module.NetworkBaud = model->Cfg.BaudCode;
    return "";
}
