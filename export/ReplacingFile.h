#pragma once
// A file that replaces its target only once it is completely written: the
// text goes to a temporary file beside the target, which is renamed over the
// target on Commit. Until then the previous file stays as it was, and a
// file that is not committed leaves nothing behind.

#include <fstream>
#include <string>

class ReplacingFile {
  public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file (binary: line ends are written as given).
    bool Open(const std::string& target);
    std::ostream& Stream() { return out_; }
    // Flushes, closes and renames over the target; false when any write or
    // the rename failed, the temporary file then being removed.
    bool Commit();

  private:
    void Discard();

    std::string target_;
    std::string temp_;
    std::ofstream out_;
};
