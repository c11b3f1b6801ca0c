#include "HtmlText.h"

#include "ProjectText.h"

namespace {

bool IsPrintableAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
            return false;
        }
    }
    return true;
}

} // namespace

void AppendHtmlEscaped(std::string& out, std::string_view utf8) {
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
}

std::string HtmlEscaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    AppendHtmlEscaped(out, utf8);
    return out;
}

void AppendProjectTextHtml(std::string& out, std::string_view text) {
    if (IsPrintableAscii(text)) {
        AppendHtmlEscaped(out, text);
        return;
    }
    AppendHtmlEscaped(out, ProjectTextForReading(text));
}

std::string ProjectTextHtml(std::string_view text) {
    std::string out;
    AppendProjectTextHtml(out, text);
    return out;
}
