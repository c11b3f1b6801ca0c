// Reading the scanned network from a project file.
#include "SimNetwork.h"

#include "ProjectFileReader.h"
#include "RioConfigModel.h"

#include <cstring>
#include <fstream>
#include <memory>

std::string LoadSimNetwork(const std::string& path, SimModule& module) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "--network: cannot open '" + path + "'";
    }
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
