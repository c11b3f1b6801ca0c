#include "TemplateFiles.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool HasTemplateExtension(const std::string& fileName) {
    const std::string ext = TemplateExtension;
    if (fileName.size() <= ext.size()) {
        return false;
    }
    std::size_t start = fileName.size() - ext.size();
    for (std::size_t i = 0; i < ext.size(); ++i) {
        auto a = static_cast<unsigned char>(fileName[start + i]);
        auto b = static_cast<unsigned char>(ext[i]);
        if (std::tolower(a) != std::tolower(b)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string TemplatesFolder(const std::string& exeDirectory) {
    return (fs::path(exeDirectory) / "Templates").string();
}

std::string TemplateFileName(const std::string& name) {
    return name + TemplateExtension;
}

// Joined by hand: every pass over a project asks for a path per module.
// The same as std::filesystem's "/" for the names IsTemplateNameUsable lets
// through, which are never absolute.
std::string TemplateFilePath(const std::string& templatesDir, const std::string& name) {
    std::string path;
    path.reserve(templatesDir.size() + 1 + name.size() + std::strlen(TemplateExtension));
    path = templatesDir;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    path += TemplateExtension;
    return path;
}

bool IsTemplateNameUsable(const std::string& name) {
    if (name.empty() || name.size() > TemplateNameMaxChars) {
        return false;
    }
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') {
            return false;
        }
    }
    return name != "." && name != "..";
}

std::vector<std::string> ListTemplateNames(const std::string& templatesDir) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms throughout: a folder that vanishes or cannot be
    // read lists what was seen so far instead of throwing.
    for (fs::directory_iterator it(templatesDir, error), end; !error && it != end;
         it.increment(error)) {
        const fs::directory_entry& entry = *it;
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) {
            continue;
        }
        std::string fileName = entry.path().filename().string();
        if (HasTemplateExtension(fileName)) {
            names.push_back(
                fileName.substr(0, fileName.size() - std::string(TemplateExtension).size()));
        }
    }
    return names;
}
