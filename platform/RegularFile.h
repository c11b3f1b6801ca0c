#pragma once
// Reading a whole file that anyone may have put in place: a template in a
// shared folder, a project picked by name, a simulator's state. It never
// blocks on a pipe, never reads a device without end, and never takes more
// than the caller's limit, so a hostile file costs an error text, not a hang.

#include <cstddef>
#include <string>

// Stands beside the errno values for a pipe, a device or a socket: there is
// no errno that says "not a regular file".
inline constexpr int NotRegularFile = -1;

// Reads path (links followed) into contents when it is a regular file of at
// most maxBytes. Returns 0, or why not: an errno value (ENOENT, EACCES,
// EISDIR for a folder, EFBIG beyond maxBytes, ...) or NotRegularFile.
// contents is empty after a failure.
int ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& contents);

// The reason in words: strerror's text, or "Not a regular file".
std::string RegularFileErrorText(int error);
