#pragma once
// Replaces a file so that its readers see either the old or the complete new
// content, and a failure at any point leaves the old file as it was.
//
// The content goes to a temporary file beside the target, created under a
// fresh random name that never follows a link, with the target's
// permissions; it is synced, renamed over the target, and the folder synced.
// A target that is a link is written through it: the file it leads to is
// replaced and the link stays. A target that is not a regular file (a
// device, a FIFO) is written directly, since renaming over it would destroy
// it. A target the user may not write is refused, as opening it for writing
// would be. The temporary file is removed on every failure and when the
// program is ended by SIGTERM, SIGINT or SIGXFSZ while it exists (unless
// the program handles or ignores that signal itself).

#include <string>
#include <string_view>

class AtomicFile {
  public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Gets ready to write target. "" or "Unable to open 'TARGET': REASON";
    // nothing has changed on disk after a failure. A FIFO's open waits for
    // its reader, as every writer's does.
    std::string Open(const std::string& target);
    // Appends bytes; a failure is kept and reported by Commit.
    void Write(std::string_view bytes);
    // Makes the written bytes the target's content. "" or "Unable to write
    // 'TARGET': REASON" / "Unable to replace 'TARGET': REASON"; the old file
    // is then as it was.
    std::string Commit();
    // Drops what was written; the target stays as it was.
    void Discard();

  private:
    std::string target_; // as the caller named it, for the messages
    std::string final_;  // the file that gets the content, links followed
    std::string temp_;   // empty when the target is written directly
    int fd_ = -1;
    int writeError_ = 0;
    int slot_ = -1; // where the signal handlers find temp_
};

// Open, Write and Commit in one call: "" or the failure's text.
std::string WriteFileAtomically(const std::string& path, std::string_view content);
