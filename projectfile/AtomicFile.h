#pragma once
// Writes a file so that readers see either the old or the complete new
// content: a temporary file in the same folder, flushed to disk, then
// renamed over the target. A failed write leaves nothing behind.

#include <string>

// Returns "" or a text naming the file and the failure.
std::string WriteFileAtomically(const std::string& path, const std::string& content);
