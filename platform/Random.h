#pragma once
// Random bytes from the system, for names nobody can guess.

#include <cstddef>

// Fills bytes with count random bytes. False when the system had none to
// give.
bool FillRandomBytes(unsigned char* bytes, std::size_t count);
