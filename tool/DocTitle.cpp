/*
 * Builds the document title and the window caption, each cut to TitleMaxChars (499) characters.
 */
#include "DocTitle.h"

namespace {
std::string Cut(std::string text) {
    if (text.size() > TitleMaxChars) {
        text.resize(TitleMaxChars);
    }
    return text;
}
} // namespace

std::string FormatDocTitle(const std::string& moduleName, const std::string& name, bool modified) {
    std::string title = moduleName + " - " + (name.empty() ? std::string(UntitledName) : name);
    if (modified) {
        title += " *";
    }
    // The cut happens after " *" is appended, so a title longer than 499 characters loses its
    // mark.
    return Cut(title);
}

std::string TitleNameOfPath(const std::string& path) {
    if (path.empty()) {
        return UntitledName;
    }
    // For example, "/a/p.TelvaAbRioScan" gives "p.TelvaAbRioScan". A path ending in '/' gives "",
    // which FormatDocTitle shows as "Untitled".
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        return path;
    }
    return path.substr(slash + 1);
}

std::string FormatCaption(const std::string& docTitle) {
    return Cut(docTitle + " - " + MainWindowTitle);
}
