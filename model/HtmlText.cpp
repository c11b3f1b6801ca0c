#include "HtmlText.h"

#include "ProjectText.h"

#include <cstdint>

namespace {

// The reference that stands for a markup character, or null.
const char* Reference(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    default:
        return nullptr;
    }
}

// What a byte is to the escaping: most are plain and are copied in runs.
enum class ByteKind : std::uint8_t { Plain, Markup, NotPrintable };

struct ByteKinds {
    ByteKind Of[256];
};

constexpr ByteKinds MakeByteKinds() {
    ByteKinds kinds{};
    for (unsigned b = 0; b < 256; ++b) {
        kinds.Of[b] = b < 0x20 || b > 0x7E ? ByteKind::NotPrintable : ByteKind::Plain;
    }
    for (unsigned char markup : {'&', '<', '>', '"', '\''}) {
        kinds.Of[markup] = ByteKind::Markup;
    }
    return kinds;
}

constexpr ByteKinds Kinds = MakeByteKinds();

ByteKind KindOf(char c) {
    return Kinds.Of[static_cast<unsigned char>(c)];
}

// Escapes text as AppendHtmlEscaped does, the plain characters between two
// references appended as one piece. Stops at the first character that is not
// printable ASCII when asked to and returns false, having appended part of
// the text.
bool AppendEscapedRuns(std::string& out, std::string_view text, bool printableOnly) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const ByteKind kind = KindOf(text[i]);
        if (kind == ByteKind::Plain) {
            continue;
        }
        if (kind == ByteKind::NotPrintable) {
            if (printableOnly) {
                return false;
            }
            continue;
        }
        out.append(text.data() + run, i - run);
        out += Reference(text[i]);
        run = i + 1;
    }
    out.append(text.data() + run, text.size() - run);
    return true;
}

} // namespace

void AppendHtmlEscaped(std::string& out, std::string_view utf8) {
    AppendEscapedRuns(out, utf8, false);
}

std::string HtmlEscaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    AppendHtmlEscaped(out, utf8);
    return out;
}

void AppendProjectTextHtml(std::string& out, std::string_view text) {
    // Nearly every cell is printable ASCII, which needs no decoding; any
    // other is taken back and decoded whole.
    const std::size_t start = out.size();
    if (AppendEscapedRuns(out, text, true)) {
        return;
    }
    out.resize(start);
    AppendHtmlEscaped(out, ProjectTextForReading(text));
}

std::string ProjectTextHtml(std::string_view text) {
    std::string out;
    AppendProjectTextHtml(out, text);
    return out;
}
