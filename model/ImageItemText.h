#pragma once
// Which item of the project a byte of the configuration image belongs to,
// named as the tree names it: "R01_G2_S0 BtrLen", "Rack 03 input mapping",
// "module name". For a word of the packed pool, the module whose
// configuration word it is, found through the image's own offsets.

#include "RioCfg.h"

#include <cstddef>
#include <string>

std::string ImageItemText(const RioCfg& cfg, std::size_t offset);
