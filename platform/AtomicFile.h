#pragma once
// Replaces a file so that its readers see either the old or the complete new
// content, and a failure at any point leaves the old file as it was; or
// creates a new file that never replaces one.
//
// The content goes to a temporary file beside the target, created under a
// fresh random name that never follows a link, with the target's
// permissions; it is synced, renamed over the target, and the folder synced.
// A target that is a link is written through it: the file it leads to is
// replaced and the link stays. A target that is not a regular file (a
// device, a FIFO) is written directly, since renaming over it would destroy
// it; it is opened without waiting, so a FIFO nobody reads is refused at
// once. A target the user may not write is refused, as opening it for
// writing would be. The temporary file is removed on every failure and when
// the program is ended by SIGTERM or SIGINT while it exists (unless the
// program handles or ignores that signal itself). A write past the
// file-size limit is a failed write where the program ignores SIGXFSZ, as
// every program here does (IgnoreFileSizeLimit).

#include <string>
#include <string_view>

// What a target may be besides a regular file or a name not yet taken.
enum class AtomicTargets {
    AnyFile,    // a device or a FIFO is written in place
    RegularOnly // anything but a regular file is refused
};

class AtomicFile {
  public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Gets ready to write target. "" or "Unable to open 'TARGET': REASON";
    // nothing has changed on disk after a failure.
    std::string Open(const std::string& target, AtomicTargets targets = AtomicTargets::AnyFile);
    // Gets ready to write a new file named target, which Commit creates
    // without ever replacing a file: a file of that name, there already or
    // made meanwhile, makes Open or Commit fail with NameTaken() set.
    std::string OpenNew(const std::string& target);
    // Appends bytes; a failure is kept and reported by Commit.
    void Write(std::string_view bytes);
    // Makes the written bytes the target's content. "" or "Unable to write
    // 'TARGET': REASON" / "Unable to replace 'TARGET': REASON"; the old file
    // is then as it was.
    std::string Commit();
    // Drops what was written; the target stays as it was.
    void Discard();
    // After OpenNew: the failure was that a file of that name exists.
    bool NameTaken() const { return nameTaken_; }

  private:
    std::string OpenInPlace(bool fifo, AtomicTargets targets);

    std::string target_; // as the caller named it, for the messages
    std::string final_;  // the file that gets the content, links followed
    std::string temp_;   // empty when the target is written directly
    int fd_ = -1;
    int writeError_ = 0;
    int slot_ = -1; // where the signal handlers find temp_
    bool createOnly_ = false;
    bool nameTaken_ = false;
};

// Open, Write and Commit in one call: "" or the failure's text.
std::string WriteFileAtomically(const std::string& path, std::string_view content,
                                AtomicTargets targets = AtomicTargets::AnyFile);

// OpenNew, Write and Commit in one call: "" or the failure's text, with
// nameTaken set when that was a file of that name.
std::string WriteNewFile(const std::string& path, std::string_view content, bool& nameTaken);

// For tests: how Commit after OpenNew gives the file its name, and a call
// just before it does (where another program may create the name).
enum class NewNameMethod {
    Best,         // a rename that refuses a target, else a link, else as ExclusiveOnly
    LinkOnly,     // a link, else as ExclusiveOnly
    ExclusiveOnly // the name created exclusively and the content copied into it
};
void SetNewNameTestHooks(NewNameMethod method, void (*beforeNaming)(const std::string& path));
