/*
 * Writes to a hidden ".name.partial" file beside the target and renames it over the target on
 * Commit. The order is Open, writes through Stream, then Commit; otherwise Discard removes the
 * partial file, as the destructor also does. A non-empty temp_ marks a write that is open and not
 * yet committed.
 */
#include "ReplacingFile.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

ReplacingFile::~ReplacingFile() {
    Discard();
}

bool ReplacingFile::Open(const std::string& target) {
    // Reopening drops any earlier uncommitted temporary file first.
    Discard();
    fs::path path(target);
    if (target.empty() || !path.has_filename()) {
        return false;
    }
    // A folder standing where the file should go can never be replaced.
    std::error_code error;
    if (fs::is_directory(path, error)) {
        return false;
    }
    target_ = target;
    // Target "out/a.csv" gives "out/.a.csv.partial", kept in the same folder as its target.
    temp_ = (path.parent_path() / ("." + path.filename().string() + ".partial")).string();
    out_.open(temp_, std::ios::binary | std::ios::trunc);
    if (!out_.is_open()) {
        temp_.clear();
        return false;
    }
    return true;
}

bool ReplacingFile::Commit() {
    if (temp_.empty()) {
        return false;
    }
    out_.flush();
    // good() before closing catches failed writes; fail() after close catches a final flush that
    // fails on close.
    bool written = out_.good();
    out_.close();
    written = written && !out_.fail();
    std::error_code error;
    if (written) {
        fs::rename(temp_, target_, error);
    }
    if (!written || error) {
        Discard();
        return false;
    }
    // With temp_ cleared, the destructor's Discard leaves the renamed file, now the target, in
    // place.
    temp_.clear();
    return true;
}

void ReplacingFile::Discard() {
    if (out_.is_open()) {
        out_.close();
    }
    if (!temp_.empty()) {
        std::error_code ignored;
        fs::remove(temp_, ignored);
        temp_.clear();
    }
}
