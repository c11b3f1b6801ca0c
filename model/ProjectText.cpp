/*
 * Converts project text, one byte per ISO 8859-1 character, to and from UTF-8. Each byte of 0x80
 * and up becomes a two-byte sequence, and only such sequences decode back. The reading form
 * escapes control bytes instead of converting them, and WithDeleteEscaped rewrites raw DEL in
 * finished JSON.
 */
#include "ProjectText.h"

#include <cstdio>

namespace {

void AppendUtf8(std::string& out, unsigned char byte) {
    if (byte < 0x80) {
        out += static_cast<char>(byte);
        return;
    }
    // Bytes 0x80..0xFF take two bytes, so 0xE9 (é) gives 0xC3 0xA9.
    out += static_cast<char>(0xC0 | (byte >> 6));
    out += static_cast<char>(0x80 | (byte & 0x3F));
}

bool IsControl(unsigned char byte) {
    // C0 is below 0x20, DEL is 0x7F, and C1 is 0x80..0x9F.
    return byte < 0x20 || (byte >= 0x7F && byte < 0xA0);
}

} // namespace

std::string ProjectTextToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        AppendUtf8(out, static_cast<unsigned char>(c));
    }
    return out;
}

std::string ProjectTextForReading(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControl(byte)) {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            out += code;
            continue;
        }
        AppendUtf8(out, byte);
    }
    return out;
}

bool ProjectTextFromUtf8(std::string_view utf8, std::string& text) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        // Only the two-byte forms of U+0080..U+00FF are in ISO 8859-1.
        if ((lead != 0xC2 && lead != 0xC3) || i + 1 >= utf8.size()) {
            // Leads C2 and C3 cover exactly U+0080..U+00FF. Any other lead, or a lead at the very
            // end, fails, and text keeps its old content because out is moved into it only on
            // success.
            return false;
        }
        const auto next = static_cast<unsigned char>(utf8[i + 1]);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        // The lead's low two bits are the byte's top bits, so C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        out += static_cast<char>(((lead & 0x03) << 6) | (next & 0x3F));
        ++i;
    }
    text = std::move(out);
    return true;
}

std::string NotProjectTextMessage(const std::string& field) {
    return field + " Invalid: only the characters of ISO 8859-1 (Latin-1) can be stored";
}

std::string WithDeleteEscaped(std::string json) {
    // The search resumes at the replacement, which holds no DEL, so each DEL is replaced once.
    for (std::size_t at = json.find('\x7f'); at != std::string::npos; at = json.find('\x7f', at)) {
        json.replace(at, 1, "\\u007f");
    }
    return json;
}
