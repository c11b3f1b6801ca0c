#pragma once
// The scanner's stored image in a file, so that it survives a restart of
// the simulator as the module's flash would.

#include <cstdint>
#include <string>
#include <vector>

// Fills image from path. A missing file is no error (found = false); a file
// of the wrong size is, and so is anything but a regular file (links
// followed): a folder, a pipe or a device.
std::string LoadSimState(const std::string& path, std::vector<std::uint8_t>& image, bool& found);
// Replaces path through AtomicFile, so a crash never leaves half an image
// behind; anything but a regular file (links followed) there is refused
// and left as it is. "" or the writer's text.
std::string SaveSimState(const std::string& path, const std::vector<std::uint8_t>& image);
