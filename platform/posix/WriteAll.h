#pragma once
// Writing a whole buffer to a descriptor, the one loop every POSIX writer
// here shares.

#include <string_view>

// Writes all of bytes, part by part as the system takes them, past
// interruptions by signals. 0, or the errno value of the write that failed;
// what was written before it stays written.
int WriteAll(int fd, std::string_view bytes);
