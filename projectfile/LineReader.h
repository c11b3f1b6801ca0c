#pragma once
// Splits a text stream into lines for the readers: LF or CR LF ends a line,
// and a line longer than the reader's limit is cut there, the rest being read
// as a line of its own. Memory stays fixed whatever the input holds.

#include <cstddef>
#include <istream>

class LineReader {
  public:
    // cutLine must hold maxChars + 1 characters (maxChars at most 16382): a
    // line cut at maxChars is copied there. Every other line is handed out
    // where it lies in the reader's buffer, with no copy: its line end is
    // overwritten with the NUL.
    LineReader(std::istream& in, char* cutLine, std::size_t maxChars);

    // The next line without its line end, NUL-terminated, which the caller
    // may change until the next call; false when the input is exhausted.
    bool Next(char*& line, std::size_t& length);

  private:
    static constexpr std::size_t BufferChars = 16384;

    void Fill(std::size_t wanted);

    std::istream& In;
    char* CutLine;
    std::size_t MaxChars;
    // One more: the NUL after a last line that has no line end.
    char Buffer[BufferChars + 1];
    std::size_t Pos = 0;
    std::size_t Len = 0;
    bool Eof = false;
};
