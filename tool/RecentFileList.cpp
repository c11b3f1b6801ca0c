/*
 * Keeps the recent project paths most recent first, with no duplicates and at most RecentFileMax
 * entries. It also shortens a path for the menu.
 */
#include "RecentFileList.h"

#include <algorithm>

void RecentFileList::Add(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // Removing first keeps each path in the list once; Add with an empty path does nothing.
    Remove(path);
    entries_.insert(entries_.begin(), path);
    // With 10 entries, adding an eleventh new path drops the oldest.
    if (entries_.size() > RecentFileMax) {
        entries_.resize(RecentFileMax);
    }
}

void RecentFileList::Remove(const std::string& path) {
    entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
}

std::string ShortenPath(const std::string& path, std::size_t maxChars) {
    if (path.size() <= maxChars) {
        return path;
    }
    // Example with maxChars 30: "/data/projects/plant/line4/main.rio" (35 characters) grows its
    // tail to "/.../plant/line4/main.rio" (25 characters). Adding "/projects" would make it 34, so
    // that step is refused.
    std::string::size_type slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > maxChars) {
        // A name longer than maxChars keeps its first maxChars - 3 characters plus "..."; for
        // example, a 40-character name becomes 27 characters plus "...".
        return maxChars > 3 ? name.substr(0, maxChars - 3) + "..." : name.substr(0, maxChars);
    }
    // Keep as many trailing folders as fit behind the root and "...".
    const std::string head = path.front() == '/' ? "/..." : "...";
    std::string tail = "/" + name;
    std::string::size_type end = slash;
    while (end != std::string::npos && end > 0) {
        std::string::size_type previous = path.rfind('/', end - 1);
        if (previous == std::string::npos) {
            break;
        }
        std::string longer = path.substr(previous, slash - previous) + "/" + name;
        if (head.size() + longer.size() > maxChars) {
            break;
        }
        tail = longer;
        end = previous;
    }
    // Even the bare "/" + name may not fit behind the head; for example, a 27-character name gives
    // 4 + 28 = 32 > 30, and then the name alone is shown.
    if (head.size() + tail.size() > maxChars) {
        return name;
    }
    return head + tail;
}
