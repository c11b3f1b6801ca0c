// Loading and saving the stored image.
#include "SimStateFile.h"

#include "AtomicFile.h"
#include "RegularFile.h"
#include "RioCfg.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>

std::string LoadSimState(const std::string& path, std::vector<std::uint8_t>& image, bool& found) {
    found = false;
    std::string bytes;
    // Never more than an image: anything longer is refused unread.
    int error = ReadRegularFile(path, RioCfgBytes, bytes);
    if (error == ENOENT) {
        return "";
    }
    if (error == EFBIG || (error == 0 && bytes.size() != RioCfgBytes)) {
        return "state file '" + path + "' is not a configuration image";
    }
    if (error != 0) {
        return "state file '" + path + "' cannot be read: " + RegularFileErrorText(error);
    }
    image.assign(bytes.begin(), bytes.end());
    found = true;
    return "";
}

std::string SaveSimState(const std::string& path, const std::vector<std::uint8_t>& image) {
    // A FIFO or a device put in the state file's place is refused, never
    // opened: its open or write could wait for ever, and every client with it.
    return WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()),
        AtomicTargets::RegularOnly);
}
