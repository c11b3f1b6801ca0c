#pragma once
// Bytes in memory read through a C stream, for readers written for files.

#include <cstdio>
#include <string>

// A stream that reads bytes (binary, from the start), or nullptr. bytes
// must outlive the stream; close it with std::fclose.
std::FILE* OpenBytesAsFile(std::string& bytes);
