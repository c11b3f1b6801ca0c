#pragma once
// How messages name a BT module: by its rack in octal, I/O group and slot,
// as "BT Module 01 2 0".

#include <string>

std::string BtLocationText(unsigned btIndex);
