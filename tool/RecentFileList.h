#pragma once
// The File menu's list of recently used project files: most recent first, at
// most ten, each shown shortened to at most 30 characters. Qt-free.

#include <string>
#include <vector>

inline constexpr std::size_t RecentFileMax = 10;
inline constexpr std::size_t RecentNameMaxChars = 30;

class RecentFileList {
  public:
    // Puts the path first; an entry already in the list moves up.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    void Clear() { entries_.clear(); }

    const std::vector<std::string>& Entries() const { return entries_; }

  private:
    std::vector<std::string> entries_;
};

// The path as the menu shows it: whole when it fits, else the leading '/'
// with "..." in place of the middle folders, else the file name alone, cut
// with "..." when even that is too long.
std::string ShortenPath(const std::string& path, std::size_t maxChars = RecentNameMaxChars);
