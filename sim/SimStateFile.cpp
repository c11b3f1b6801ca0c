// Loading and saving the stored image.
#include "SimStateFile.h"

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
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size()));
        out.flush();
        if (!out) {
            return "cannot write state file '" + temporary + "'";
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        return "cannot replace state file '" + path + "'";
    }
    return "";
}
