#pragma once
// Splits a text stream into lines for the readers: LF or CR LF ends a line,
// and a line longer than the reader's limit is cut there, the rest being read
// as a line of its own. Memory stays fixed whatever the input holds.

#include <cstddef>
#include <istream>

class LineReader {
  public:
    // line must hold maxChars + 1 characters; it receives each line NUL-terminated.
    LineReader(std::istream& in, char* line, std::size_t maxChars);

    // The next line without its line end; false when the input is exhausted.
    bool Next(std::size_t& length);

  private:
    bool Fill(std::size_t wanted);

    std::istream& In;
    char* Line;
    std::size_t MaxChars;
    char Buffer[16384];
    std::size_t Pos = 0;
    std::size_t Len = 0;
    bool Eof = false;
};
