// Reading the scanned network from a project file.
#include "SimNetwork.h"

std::string LoadSimNetwork(const std::string& path, SimModule&) {
    return "--network " + path + ": project files cannot be read by this build";
}
