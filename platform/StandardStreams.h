#pragma once
// The program's standard input, output and error streams as byte streams:
// whether one is a terminal, and reading and writing bytes exactly as they
// are (no line-end translation), past interruptions by signals.

#include <cstddef>
#include <string_view>

enum class StandardStream { Input, Output, Error };

bool IsTerminal(StandardStream stream);

// Reads what standard input has next, at most size bytes. 0 with got = 0 at
// its end, 0 with the bytes read, or the error number of the failed read.
int ReadFromStandardInput(char* buffer, std::size_t size, std::size_t& got);

// Writes all of bytes to standard output. 0 or the error number of the
// failed write.
int WriteToStandardOutput(std::string_view bytes);
