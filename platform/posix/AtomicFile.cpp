// Replacing a file on POSIX: a temporary file beside it, renamed over it;
// a new file: the temporary file named without replacing.
#include "AtomicFile.h"

#include "FileSync.h"
#include "Random.h"
#include "posix/WriteAll.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- Removal of temporary files when a signal ends the program ----------
//
// The handler may only call async-signal-safe functions, so the names live
// in a fixed table the handler reads without locks: a slot is taken with a
// compare-and-swap, filled, and only then marked as holding a name.

enum SlotState : int { SlotFree, SlotFilling, SlotHolding };

struct CleanupSlot {
    std::atomic<int> State{SlotFree};
    char Path[PATH_MAX] = {};
};

constexpr int CleanupSlotCount = 16;
CleanupSlot cleanupSlots[CleanupSlotCount];
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

// SIGXFSZ is not among them: every program ignores it, and a write past the
// file-size limit is a failed write like any other.
constexpr int CleanupSignals[] = {SIGTERM, SIGINT};

extern "C" void RemoveTemporaryFilesAndDie(int signal) {
    for (CleanupSlot& slot : cleanupSlots) {
        if (slot.State.load() == SlotHolding) {
            ::unlink(slot.Path);
        }
    }
    // The signal's own action ends the program as it would have without us.
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::raise(signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

// Only signals left at their default action are taken over: a program that
// ignores one (a background job ignores SIGINT) or handles it itself (and
// then ends through its own path, where the file is discarded) keeps it.
void InstallCleanupHandlers() {
    for (int signal : CleanupSignals) {
        struct sigaction current = {};
        if (::sigaction(signal, nullptr, &current) != 0) {
            continue;
        }
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction cleanup = {};
        cleanup.sa_handler = RemoveTemporaryFilesAndDie;
        sigemptyset(&cleanup.sa_mask);
        for (int other : CleanupSignals) {
            sigaddset(&cleanup.sa_mask, other);
        }
        ::sigaction(signal, &cleanup, nullptr);
    }
}

// -1 when the table is full: the file is then only removed on failures.
int RegisterTemporaryFile(const std::string& path) {
    if (path.size() >= PATH_MAX) {
        return -1;
    }
    for (int i = 0; i < CleanupSlotCount; ++i) {
        int expected = SlotFree;
        if (cleanupSlots[i].State.compare_exchange_strong(expected, SlotFilling)) {
            std::memcpy(cleanupSlots[i].Path, path.c_str(), path.size() + 1);
            cleanupSlots[i].State.store(SlotHolding);
            return i;
        }
    }
    return -1;
}

void ReleaseSlot(int& slot) {
    if (slot >= 0) {
        cleanupSlots[slot].State.store(SlotFree);
    }
    slot = -1;
}

// Blocks the cleanup signals while a temporary file is created and
// registered, so that none can arrive between the two.
class CleanupSignalsBlocked {
  public:
    CleanupSignalsBlocked() {
        sigset_t block;
        sigemptyset(&block);
        for (int signal : CleanupSignals) {
            sigaddset(&block, signal);
        }
        ::pthread_sigmask(SIG_BLOCK, &block, &previous_);
    }
    ~CleanupSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
    CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

  private:
    sigset_t previous_;
};

// ---- Paths ---------------------------------------------------------------

std::string Failure(const char* what, const std::string& path, const char* reason) {
    return std::string("Unable to ") + what + " '" + path + "': " + reason;
}

std::string Failure(const char* what, const std::string& path, int error) {
    return Failure(what, path, std::strerror(error));
}

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr int MaxLinkHops = 40; // as the kernel allows

// The file a write to path lands in: links followed to their end, which
// may not exist yet. 0 or an errno value.
int FollowLinks(const std::string& path, std::string& final) {
    final = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(final.c_str(), &st) != 0) {
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(st.st_mode)) {
            return 0;
        }
        char target[PATH_MAX];
        ssize_t length = ::readlink(final.c_str(), target, sizeof(target));
        if (length < 0) {
            return errno;
        }
        if (static_cast<std::size_t>(length) >= sizeof(target)) {
            return ENAMETOOLONG;
        }
        std::string next(target, static_cast<std::size_t>(length));
        final = next[0] == '/' ? next : FolderOf(final) + "/" + next;
    }
    return ELOOP;
}

// A name beside path that nobody can guess: ".NAME.XXXXXXXX".
std::string TemporaryNameBeside(const std::string& path) {
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[8] = {};
    if (!FillRandomBytes(random, sizeof(random))) {
        // Without the kernel's randomness the name is still unlikely to be
        // taken, and creating it exclusively keeps it safe if it is.
        static std::atomic<unsigned> counter{0};
        unsigned mix = static_cast<unsigned>(::getpid()) * 2654435761u + counter++;
        std::memcpy(random, &mix, sizeof(mix));
    }
    std::string suffix = ".";
    for (unsigned char byte : random) {
        suffix += Letters[byte % (sizeof(Letters) - 1)];
    }
    std::string name = NameOf(path).substr(0, NAME_MAX - 1 - suffix.size());
    return FolderOf(path) + "/." + name + suffix;
}

// Only root may give a file away; a replacement made by anyone else belongs
// to its writer, in the old file's group where the writer may use it.
void KeepOwner(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) {
        return;
    }
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        return;
    }
}

constexpr int CreateAttempts = 100;

// Creates a fresh temporary file beside final, exclusively and without
// following a link. A replacement starts private and takes the old file's
// owner and mode before anything is written; a new file gets the usual
// mode of new files (umask).
int CreateTemporary(const std::string& final, const struct stat* old, std::string& temp,
                    int& slot) {
    InstallCleanupHandlers();
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        temp = TemporaryNameBeside(final);
        int fd = -1;
        {
            CleanupSignalsBlocked blocked;
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        old ? 0600 : 0666);
            if (fd >= 0) {
                slot = RegisterTemporaryFile(temp);
            }
        }
        if (fd < 0 && errno == EEXIST) {
            continue;
        }
        if (fd >= 0 && old) {
            // The owner first: a change of owner clears the set-id bits.
            KeepOwner(fd, *old);
            ::fchmod(fd, old->st_mode & 07777);
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// The rename is durable only once the folder is synced too. Some file
// systems cannot sync a folder; the content is in place either way.
void SyncFolderOf(const std::string& path) {
    SyncFolder(FolderOf(path));
}

// ---- Naming a new file without replacing one ------------------------------

NewNameMethod newNameMethod = NewNameMethod::Best;
void (*beforeNewName)(const std::string& path) = nullptr;

// The file system cannot do it this way (a rename flag it does not know, no
// links on a network share or a FAT stick): try the next way.
bool Unsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP ||
           error == EPERM;
}

// The last way, where neither works: the name is created exclusively and
// the content copied into it. 0 or an errno value (EEXIST: taken).
int CopyToNewName(const std::string& temp, const std::string& final) {
    int in = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return errno;
    }
    int out = ::open(final.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        if ((error = WriteAll(out, std::string_view(buffer, static_cast<std::size_t>(got)))) != 0) {
            break;
        }
    }
    if (error == 0 && ::fsync(out) != 0) {
        error = errno;
    }
    if (::close(out) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    ::close(in);
    if (error != 0) {
        ::unlink(final.c_str()); // created here a moment ago: no half a file under the name
    }
    return error;
}

// Gives the complete temporary file the name final unless a file has it.
// 0 (temp is gone then) or an errno value (EEXIST: the name is taken).
int NameWithoutReplacing(const std::string& temp, const std::string& final) {
    const NewNameMethod method = newNameMethod;
    if (beforeNewName != nullptr) {
        beforeNewName(final);
    }
    if (method == NewNameMethod::Best) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, final.c_str(), RENAME_NOREPLACE) == 0) {
            return 0;
        }
        if (!Unsupported(errno)) {
            return errno;
        }
    }
    if (method != NewNameMethod::ExclusiveOnly) {
        if (::link(temp.c_str(), final.c_str()) == 0) {
            ::unlink(temp.c_str());
            return 0;
        }
        if (!Unsupported(errno)) {
            return errno;
        }
    }
    const int error = CopyToNewName(temp, final);
    if (error == 0) {
        ::unlink(temp.c_str());
    }
    return error;
}

} // namespace

void SetNewNameTestHooks(NewNameMethod method, void (*beforeNaming)(const std::string& path)) {
    newNameMethod = method;
    beforeNewName = beforeNaming;
}

AtomicFile::~AtomicFile() {
    Discard();
}

std::string AtomicFile::Open(const std::string& target, AtomicTargets targets) {
    Discard();
    target_ = target;
    writeError_ = 0;
    createOnly_ = false;
    nameTaken_ = false;
    if (target.empty()) {
        return Failure("open", target, ENOENT);
    }
    if (target.back() == '/') {
        return Failure("open", target, EISDIR);
    }
    int error = FollowLinks(target, final_);
    if (error != 0) {
        return Failure("open", target, error);
    }
    struct stat st;
    bool exists = ::stat(final_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        return Failure("open", target, errno);
    }
    if (exists && S_ISDIR(st.st_mode)) {
        return Failure("open", target, EISDIR);
    }
    if (exists && !S_ISREG(st.st_mode)) {
        return OpenInPlace(S_ISFIFO(st.st_mode), targets);
    }
    // Replacing a file the user may not write would get round its
    // protection: refuse as opening it for writing would.
    if (exists && ::faccessat(AT_FDCWD, final_.c_str(), W_OK, AT_EACCESS) != 0) {
        return Failure("open", target, errno);
    }
    fd_ = CreateTemporary(final_, exists ? &st : nullptr, temp_, slot_);
    if (fd_ < 0) {
        error = errno;
        temp_.clear();
        return Failure("open", target, error);
    }
    return "";
}

// Without waiting: a FIFO nobody reads would hold the program in open for
// as long as nobody comes. Once open, writes wait for the reader as usual.
std::string AtomicFile::OpenInPlace(bool fifo, AtomicTargets targets) {
    if (targets == AtomicTargets::RegularOnly) {
        return Failure("open", target_, "Not a regular file");
    }
    fd_ = ::open(final_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0 && errno == ENXIO && fifo) {
        return Failure("open", target_, "No process reads from the FIFO");
    }
    if (fd_ < 0) {
        return Failure("open", target_, errno);
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    }
    return "";
}

std::string AtomicFile::OpenNew(const std::string& target) {
    Discard();
    target_ = target;
    final_ = target;
    writeError_ = 0;
    createOnly_ = true;
    nameTaken_ = false;
    if (target.empty()) {
        return Failure("open", target, ENOENT);
    }
    // Looked at first, so that a taken name costs no temporary file; Commit
    // still refuses a file that takes the name meanwhile.
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0) {
        nameTaken_ = true;
        return Failure("create", target, EEXIST);
    }
    fd_ = CreateTemporary(final_, nullptr, temp_, slot_);
    if (fd_ < 0) {
        const int error = errno;
        temp_.clear();
        return Failure("open", target, error);
    }
    return "";
}

void AtomicFile::Write(std::string_view bytes) {
    if (fd_ < 0 || writeError_ != 0) {
        return;
    }
    writeError_ = WriteAll(fd_, bytes);
}

std::string AtomicFile::Commit() {
    if (fd_ < 0) {
        return Failure("write", target_, EBADF);
    }
    int error = writeError_;
    // Devices and FIFOs cannot be synced and say so; that is no failure.
    if (error == 0 && ::fsync(fd_) != 0 && (!temp_.empty() || errno != EINVAL)) {
        error = errno;
    }
    if (::close(fd_) != 0 && error == 0 && errno != EINTR) {
        error = errno;
    }
    fd_ = -1;
    if (error != 0) {
        Discard();
        return Failure("write", target_, error);
    }
    if (temp_.empty()) {
        return "";
    }
    if (createOnly_) {
        error = NameWithoutReplacing(temp_, final_);
        if (error != 0) {
            nameTaken_ = error == EEXIST;
            Discard();
            return Failure("create", target_, error);
        }
    } else if (::rename(temp_.c_str(), final_.c_str()) != 0) {
        error = errno;
        Discard();
        return Failure("replace", target_, error);
    }
    ReleaseSlot(slot_);
    temp_.clear();
    SyncFolderOf(final_);
    return "";
}

void AtomicFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    ReleaseSlot(slot_);
}

std::string WriteFileAtomically(const std::string& path, std::string_view content,
                                AtomicTargets targets) {
    AtomicFile file;
    std::string error = file.Open(path, targets);
    if (!error.empty()) {
        return error;
    }
    file.Write(content);
    return file.Commit();
}

std::string WriteNewFile(const std::string& path, std::string_view content, bool& nameTaken) {
    AtomicFile file;
    std::string error = file.OpenNew(path);
    if (error.empty()) {
        file.Write(content);
        error = file.Commit();
    }
    nameTaken = file.NameTaken();
    return error;
}
