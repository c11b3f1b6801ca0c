/*
 * Prepares text for printing on a terminal. Well-formed printable UTF-8 passes through, while C0
 * and C1 controls, DEL, and bytes that start no well-formed sequence are written as "\xHH".
 * TerminalSafeLines also keeps newline, tab and CR LF pairs, so multi-line text keeps its shape.
 */
#include "TerminalText.h"

#include <cstdio>

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    char code[5];
    std::snprintf(code, sizeof(code), "\\x%02x", byte);
    out += code;
}

// Length of the well-formed UTF-8 sequence at the start of text, 0 if none
// (overlong forms, surrogates and code points past U+10FFFF are not).
std::size_t Utf8SequenceLength(std::string_view text) {
    auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = at(0);
    // The lead byte gives the length: F0..F4 four bytes, E0..EF three, C2..DF two. Leads below C2
    // are continuation bytes or overlong two-byte forms.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || text.size() < length) {
        return 0;
    }
    // The second byte's range depends on the lead byte.
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    // E0 needs A0..BF and F0 needs 90..BF to rule out overlong forms. ED stops at 9F to rule out
    // surrogates, and F4 stops at 8F to stay within U+10FFFF, so ED A0 80 is rejected.
    if (at(1) < low || at(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

bool IsKeptLineControl(std::string_view rest) {
    return rest[0] == '\n' || rest[0] == '\t' ||
           (rest[0] == '\r' && rest.size() > 1 && rest[1] == '\n');
}

std::string Escape(std::string_view text, bool keepLines) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (keepLines && IsKeptLineControl(text.substr(i))) {
            // A lone CR is not kept; it falls through and is escaped as "\x0d".
            std::size_t kept = text[i] == '\r' ? 2 : 1;
            out.append(text.substr(i, kept));
            i += kept;
            continue;
        }
        if (byte < 0x20 || byte == 0x7F) {
            AppendEscaped(out, byte);
            ++i;
            continue;
        }
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        std::size_t length = Utf8SequenceLength(text.substr(i));
        // U+0080..U+009F are the C1 controls (CSI among them).
        bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (length == 0 || c1) {
            // A C1 character escapes both its bytes, so C2 9B becomes "\xc2\x9b". A malformed
            // sequence escapes only its first byte, so scanning resumes at the next byte and a
            // valid character after it still passes through.
            for (std::size_t k = 0; k < (c1 ? 2u : 1u); ++k) {
                AppendEscaped(out, static_cast<unsigned char>(text[i + k]));
            }
            i += c1 ? 2 : 1;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace

std::string TerminalSafe(std::string_view text) {
    return Escape(text, false);
}

std::string TerminalSafeLines(std::string_view text) {
    return Escape(text, true);
}
