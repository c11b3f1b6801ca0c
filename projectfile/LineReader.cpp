#include "LineReader.h"

#include <algorithm>
#include <cstring>

LineReader::LineReader(std::istream& in, char* cutLine, std::size_t maxChars)
    : In(in), CutLine(cutLine), MaxChars(maxChars) {}

// Makes at least `wanted` bytes available unless the input ends first.
void LineReader::Fill(std::size_t wanted) {
    if (Len - Pos >= wanted || Eof) {
        return;
    }
    std::memmove(Buffer, Buffer + Pos, Len - Pos);
    Len -= Pos;
    Pos = 0;
    while (!Eof && Len < wanted) {
        In.read(Buffer + Len, static_cast<std::streamsize>(BufferChars - Len));
        std::streamsize got = In.gcount();
        if (got <= 0) {
            Eof = true;
            break;
        }
        Len += static_cast<std::size_t>(got);
    }
}

bool LineReader::Next(char*& line, std::size_t& length) {
    // The longest whole line: MaxChars characters and CR LF.
    Fill(MaxChars + 2);
    const std::size_t avail = Len - Pos;
    if (avail == 0) {
        return false;
    }
    char* const start = Buffer + Pos;
    const auto* lf =
        static_cast<const char*>(std::memchr(start, '\n', std::min(avail, MaxChars + 2)));
    if (lf) {
        const auto taken = static_cast<std::size_t>(lf - start);
        // A line end right after MaxChars characters still belongs to the line.
        if (taken <= MaxChars || start[MaxChars] == '\r') {
            length = taken > 0 && start[taken - 1] == '\r' ? taken - 1 : taken;
            start[length] = '\0';
            Pos += taken + 1;
            line = start;
            return true;
        }
    } else if (avail <= MaxChars) {
        // The input's last line, without a line end (Fill found no more).
        start[avail] = '\0';
        Pos += avail;
        line = start;
        length = avail;
        return true;
    }
    // Cut: the rest after MaxChars characters is the next line, so the NUL
    // cannot be put into the buffer.
    std::memcpy(CutLine, start, MaxChars);
    CutLine[MaxChars] = '\0';
    Pos += MaxChars;
    line = CutLine;
    length = MaxChars;
    return true;
}
