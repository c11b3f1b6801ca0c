#pragma once
// Reading a whole file that anyone may have put in place: a template in a
// shared folder, a project picked by name, a simulator's state. It never
// blocks on a pipe, never reads a device without end, and never takes more
// than the caller's limit, so a hostile file costs an error text, not a hang.

#include <cstddef>
#include <cstdint>
#include <string>

// Stands beside the errno values for a pipe, a device or a socket: there is
// no errno that says "not a regular file".
inline constexpr int NotRegularFile = -1;

// What tells one state of a file from another without reading it: a file
// replaced, rewritten or touched differs in at least one of these.
struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Size = 0;
    std::int64_t ModifiedNs = 0; // modification time, nanoseconds since the epoch
    bool operator==(const FileIdentity&) const = default;
};

// Reads path (links followed) into contents when it is a regular file of at
// most maxBytes. Returns 0, or why not: an errno value (ENOENT, EACCES,
// EISDIR for a folder, EFBIG beyond maxBytes, ...) or NotRegularFile.
// contents is empty after a failure. identity, when given, receives the
// identity of the file read, taken from the open file.
int ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& contents,
                    FileIdentity* identity = nullptr);

// The identity of the file path names now (links followed): 0, or errno.
int ReadFileIdentity(const std::string& path, FileIdentity& identity);

// The reason in words: strerror's text, or "Not a regular file".
std::string RegularFileErrorText(int error);
