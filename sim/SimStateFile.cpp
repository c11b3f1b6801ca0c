// Loading and saving the stored image.
#include "SimStateFile.h"

#include "AtomicFile.h"
#include "RioCfg.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

std::string LoadSimState(const std::string& path, std::vector<std::uint8_t>& image, bool& found) {
    found = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "";
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (bytes.size() != RioCfgBytes) {
        return "state file '" + path + "' is not a configuration image";
    }
    image = bytes;
    found = true;
    return "";
}

std::string SaveSimState(const std::string& path, const std::vector<std::uint8_t>& image) {
    return WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
}
