// fmemopen.
#include "MemoryFile.h"

// Reads the string's own buffer, so the string must outlive the returned stream.
std::FILE* OpenBytesAsFile(std::string& bytes) {
    return ::fmemopen(bytes.data(), bytes.size(), "rb");
}
