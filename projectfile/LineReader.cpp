#include "LineReader.h"

#include <cstring>

LineReader::LineReader(std::istream& in, char* line, std::size_t maxChars)
    : In(in), Line(line), MaxChars(maxChars) {}

// Makes at least `wanted` bytes available unless the input ends first.
bool LineReader::Fill(std::size_t wanted) {
    if (Len - Pos >= wanted) {
        return true;
    }
    std::memmove(Buffer, Buffer + Pos, Len - Pos);
    Len -= Pos;
    Pos = 0;
    while (!Eof && Len < wanted) {
        In.read(Buffer + Len, static_cast<std::streamsize>(sizeof Buffer - Len));
        std::streamsize got = In.gcount();
        if (got <= 0) {
            Eof = true;
            break;
        }
        Len += static_cast<std::size_t>(got);
    }
    return Len - Pos >= wanted;
}

bool LineReader::Next(std::size_t& length) {
    std::size_t n = 0;
    bool any = false;
    for (;;) {
        if (!Fill(1)) {
            break;
        }
        any = true;
        const char* start = Buffer + Pos;
        std::size_t avail = Len - Pos;
        std::size_t room = MaxChars - n;
        std::size_t take = avail < room ? avail : room;
        const void* nl = std::memchr(start, '\n', take);
        if (nl) {
            std::size_t k = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
            std::memcpy(Line + n, start, k);
            n += k;
            Pos += k + 1;
            if (n > 0 && Line[n - 1] == '\r') {
                --n;
            }
            break;
        }
        std::memcpy(Line + n, start, take);
        n += take;
        Pos += take;
        if (n < MaxChars) {
            continue;
        }
        // The buffer is full: a line end right here still belongs to this
        // line, anything else starts the cut-off rest.
        if (Fill(1) && Buffer[Pos] == '\n') {
            ++Pos;
            if (Line[n - 1] == '\r') {
                --n;
            }
        } else if (Fill(2) && Buffer[Pos] == '\r' && Buffer[Pos + 1] == '\n') {
            Pos += 2;
        }
        break;
    }
    Line[n] = '\0';
    length = n;
    return any;
}
