// The one writer that replaces files: whole content or none, the old file
// intact on every failure, links written through, devices and FIFOs written
// in place (a FIFO nobody reads refused at once), permissions kept, refusals
// as opening for writing would refuse, and no temporary file left behind,
// not even when a signal ends the program. And new files that never replace
// one, whatever appears at their name meanwhile.

#include "AtomicFile.h"

#include "support/AsUnprivilegedUser.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.insert(name);
            }
        }
        ::closedir(dir);
    }
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat st = {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
}

class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

  private:
    mode_t old_;
};

TEST(AtomicFile, ReplacesTheContentWholeAndKeepsTheMode) {
    ScopedUmask umask(022);
    struct Case {
        const char* Old; // nullptr: no file yet
        mode_t OldMode;
        mode_t Expected;
    } cases[] = {
        {nullptr, 0, 0644}, // a new file gets the usual mode of new files
        {"old content that is longer", 0600, 0600},
        {"old", 0640, 0640},
        {"", 0755, 0755},
        {"old", 0444, 0444}, // root may replace it, and it stays read-only
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string target = folder.Path() + "/out.txt";
        if (c.Old) {
            folder.Write("out.txt", c.Old);
            ASSERT_EQ(::chmod(target.c_str(), c.OldMode), 0);
        }
        if (c.OldMode == 0444 && ::geteuid() != 0) {
            continue; // only root can replace a read-only file
        }
        EXPECT_EQ(WriteFileAtomically(target, "new\r\ncontent\n"), "");
        EXPECT_EQ(folder.Read("out.txt"), "new\r\ncontent\n");
        EXPECT_EQ(ModeOf(target), S_IFREG | c.Expected) << c.OldMode;
        EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"out.txt"});
    }
}

TEST(AtomicFile, WritesThroughLinksAndKeepsThem) {
    struct Case {
        const char* Name;
        std::vector<std::pair<const char*, const char*>> Links; // link name, what it holds
        const char* Written;                                    // the file that gets the content
    } cases[] = {
        {"beside", {{"link", "real"}}, "real"},
        {"into a folder", {{"link", "sub/real"}}, "sub/real"},
        {"up from a folder", {{"sub/link", "../real"}}, "real"},
        {"a chain", {{"link", "sub/middle"}, {"sub/middle", "real"}}, "sub/real"},
        {"dangling", {{"link", "sub/new"}}, "sub/new"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        ::mkdir((folder.Path() + "/sub").c_str(), 0755);
        folder.Write("real", "old");
        folder.Write("sub/real", "old");
        for (const auto& [name, holds] : c.Links) {
            ASSERT_EQ(::symlink(holds, (folder.Path() + "/" + name).c_str()), 0);
        }
        const std::string first = folder.Path() + "/" + c.Links[0].first;
        EXPECT_EQ(WriteFileAtomically(first, "new"), "") << c.Name;
        EXPECT_EQ(folder.Read(c.Written), "new") << c.Name;
        for (const auto& [name, holds] : c.Links) {
            std::string path = folder.Path() + "/" + name;
            char text[256] = {};
            EXPECT_TRUE(S_ISLNK(ModeOf(path))) << c.Name << ": " << name;
            EXPECT_GT(::readlink(path.c_str(), text, sizeof(text) - 1), 0);
            EXPECT_STREQ(text, holds) << c.Name;
        }
        // Nothing else appeared, in either folder.
        std::set<std::string> top = Entries(folder.Path());
        std::set<std::string> sub = Entries(folder.Path() + "/sub");
        for (const std::string& name : top) {
            EXPECT_NE(name[0], '.') << c.Name << ": " << name;
        }
        for (const std::string& name : sub) {
            EXPECT_NE(name[0], '.') << c.Name << ": sub/" << name;
        }
    }
}

TEST(AtomicFile, WritesAFifoInPlace) {
    TempFolder folder;
    const std::string fifo = folder.Path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(WriteFileAtomically(fifo, "through the pipe"), "");
    char buffer[64] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof(buffer) - 1), 16);
    EXPECT_STREQ(buffer, "through the pipe");
    ::close(reader);
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"fifo"});
}

// Device nodes of our own (the null and the full device) stand in for the
// system's, which a wrong writer would destroy.
TEST(AtomicFile, WritesADeviceInPlace) {
    TempFolder folder;
    const std::string null = folder.Path() + "/null";
    const std::string full = folder.Path() + "/full";
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "device nodes cannot be made here";
    }
    EXPECT_EQ(WriteFileAtomically(null, "gone"), "");
    EXPECT_EQ(WriteFileAtomically(full, "no room"),
              "Unable to write '" + full + "': No space left on device");
    EXPECT_TRUE(S_ISCHR(ModeOf(null)));
    EXPECT_TRUE(S_ISCHR(ModeOf(full)));
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"full", "null"}));
}

TEST(AtomicFile, RefusesWhatCannotBeWrittenAndChangesNothing) {
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
    ::mkdir((folder.Path() + "/folder.txt").c_str(), 0755);
    ::mkdir((folder.Path() + "/locked").c_str(), 0755);
    folder.Write("locked/old.txt", "old");
    ::chmod((folder.Path() + "/locked/old.txt").c_str(), 0666);
    folder.Write("readonly.txt", "old");
    ::chmod((folder.Path() + "/readonly.txt").c_str(), 0444);
    ::symlink("loop", (folder.Path() + "/loop").c_str());
    struct Case {
        std::string Name;
        const char* Reason;
        bool Unprivileged;
    } cases[] = {
        {"folder.txt", "Is a directory", false},
        {"folder.txt/", "Is a directory", false},
        {"missing/out.txt", "No such file or directory", false},
        {"loop", "Too many levels of symbolic links", false},
        {"readonly.txt", "Permission denied", true},
        // A folder the user may not write: no file can be made beside the
        // old one, although the old one could be written.
        {"locked/old.txt", "Permission denied", true},
        {"locked/new.txt", "Permission denied", true},
    };
    const std::set<std::string> before = Entries(folder.Path());
    for (const Case& c : cases) {
        const std::string target = folder.Path() + "/" + c.Name;
        std::string result;
        if (c.Unprivileged) {
            AsUnprivilegedUser nobody;
            ASSERT_TRUE(nobody.Active());
            result = WriteFileAtomically(target, "new");
        } else {
            result = WriteFileAtomically(target, "new");
        }
        EXPECT_EQ(result, "Unable to open '" + target + "': " + c.Reason);
    }
    EXPECT_EQ(folder.Read("readonly.txt"), "old");
    EXPECT_EQ(folder.Read("locked/old.txt"), "old");
    EXPECT_EQ(Entries(folder.Path()), before);
    EXPECT_EQ(Entries(folder.Path() + "/locked"), std::set<std::string>{"old.txt"});
    EXPECT_EQ(WriteFileAtomically("", "new"), "Unable to open '': No such file or directory");
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFile) {
    TempFolder folder;
    const std::string target = folder.Path() + "/out.txt";
    folder.Write("out.txt", "old");
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    rlimit saved = {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string result = WriteFileAtomically(target, std::string(1000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_EQ(result, "Unable to write '" + target + "': File too large");
    EXPECT_EQ(folder.Read("out.txt"), "old");
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"out.txt"});
}

TEST(AtomicFile, UncommittedOrDiscardedWritesLeaveTheOldFile) {
    TempFolder folder;
    const std::string target = folder.Path() + "/out.txt";
    folder.Write("out.txt", "old");
    {
        AtomicFile file;
        ASSERT_EQ(file.Open(target), "");
        file.Write("never committed");
    }
    AtomicFile discarded;
    ASSERT_EQ(discarded.Open(target), "");
    discarded.Write("dropped");
    discarded.Discard();
    EXPECT_EQ(discarded.Commit(), "Unable to write '" + target + "': Bad file descriptor");
    EXPECT_EQ(folder.Read("out.txt"), "old");
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"out.txt"});
}

// Two writers of one file at once: each commit replaces the file whole, so
// the last one wins and nothing is mixed.
TEST(AtomicFile, WritersAtTheSameTimeNeverMix) {
    TempFolder folder;
    const std::string target = folder.Path() + "/out.txt";
    folder.Write("out.txt", "old");
    AtomicFile first, second;
    ASSERT_EQ(first.Open(target), "");
    ASSERT_EQ(second.Open(target), "");
    first.Write(std::string(10000, 'a'));
    second.Write(std::string(5000, 'b'));
    first.Write(std::string(10000, 'a'));
    EXPECT_EQ(first.Commit(), "");
    EXPECT_EQ(folder.Read("out.txt"), std::string(20000, 'a'));
    EXPECT_EQ(second.Commit(), "");
    EXPECT_EQ(folder.Read("out.txt"), std::string(5000, 'b'));
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"out.txt"});
}

enum class Before { Default, Ignored, Handled };

volatile sig_atomic_t handled = 0;
void NoteSignal(int) {
    handled = 1;
}

// In a child process: open, write, get the signal, then commit if still
// alive. Exit 0 when the commit went through.
[[noreturn]] void WriteAndGetSignal(const std::string& target, int signal, Before before) {
    struct sigaction action = {};
    action.sa_handler = before == Before::Ignored   ? SIG_IGN
                        : before == Before::Handled ? NoteSignal
                                                    : SIG_DFL;
    ::sigaction(signal, &action, nullptr);
    rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    AtomicFile file;
    if (!file.Open(target).empty()) {
        ::_exit(3);
    }
    file.Write("new part");
    if (signal == SIGXFSZ) {
        rlimit limit = {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 100;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        file.Write(std::string(1000, 'x'));
    } else {
        ::raise(signal);
    }
    ::_exit(file.Commit().empty() ? 0 : 1);
}

TEST(AtomicFile, SignalsThatEndTheProgramRemoveTheTemporaryFile) {
    struct Case {
        int Signal;
        Before Disposition;
        int Exit; // -1: ended by the signal
        const char* Content;
    } cases[] = {
        {SIGTERM, Before::Default, -1, "old"},
        {SIGINT, Before::Default, -1, "old"},
        // A program that ignores the signal or handles it itself goes on;
        // its write is whole.
        {SIGINT, Before::Ignored, 0, "new part"},
        {SIGTERM, Before::Handled, 0, "new part"},
        // Past the size limit with the signal ignored, as every program
        // here ignores it: a failed write.
        {SIGXFSZ, Before::Ignored, 1, "old"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string target = folder.Path() + "/out.txt";
        folder.Write("out.txt", "old");
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WriteAndGetSignal(target, c.Signal, c.Disposition);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (c.Exit < 0) {
            ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(c.Signal);
            EXPECT_EQ(WTERMSIG(status), c.Signal);
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << strsignal(c.Signal);
            EXPECT_EQ(WEXITSTATUS(status), c.Exit) << strsignal(c.Signal);
        }
        EXPECT_EQ(folder.Read("out.txt"), c.Content) << strsignal(c.Signal);
        EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"out.txt"}) << strsignal(c.Signal);
    }
}

// A FIFO with no reader would hold the writer in open for as long as nobody
// comes: it is refused at once; a target that must be a regular file refuses
// a FIFO and a device unopened.
TEST(AtomicFile, AFifoNobodyReadsAndPlacesThatMustBeFilesAreRefusedAtOnce) {
    TempFolder folder;
    const std::string fifo = folder.Path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    folder.Write("file", "old");
    struct Case {
        std::string Path;
        AtomicTargets Targets;
        std::string Result;
    } cases[] = {
        {fifo, AtomicTargets::AnyFile,
         "Unable to open '" + fifo + "': No process reads from the FIFO"},
        {fifo, AtomicTargets::RegularOnly, "Unable to open '" + fifo + "': Not a regular file"},
        {"/dev/null", AtomicTargets::RegularOnly, "Unable to open '/dev/null': Not a regular file"},
        {folder.Path(), AtomicTargets::RegularOnly,
         "Unable to open '" + folder.Path() + "': Is a directory"},
        {folder.Path() + "/file", AtomicTargets::RegularOnly, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteFileAtomically(c.Path, "new", c.Targets), c.Result);
    }
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
    EXPECT_EQ(folder.Read("file"), "new");
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"fifo", "file"}));
}

// ---- New files ---------------------------------------------------------------

// Another program creating the name in the moment between the complete
// temporary file and its naming.
void IntrudeOnce(const std::string& path) {
    SetNewNameTestHooks(NewNameMethod::Best, nullptr);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("intruder", file);
    std::fclose(file);
}

class NewNameHooks {
  public:
    NewNameHooks(NewNameMethod method, void (*before)(const std::string&)) {
        SetNewNameTestHooks(method, before);
    }
    ~NewNameHooks() { SetNewNameTestHooks(NewNameMethod::Best, nullptr); }
    NewNameHooks(const NewNameHooks&) = delete;
    NewNameHooks& operator=(const NewNameHooks&) = delete;
};

TEST(AtomicFile, ANewFileNeverReplacesOne) {
    struct Case {
        const char* Name;
        NewNameMethod Method;
    } cases[] = {
        {"rename", NewNameMethod::Best},
        {"link", NewNameMethod::LinkOnly},
        {"exclusive", NewNameMethod::ExclusiveOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const std::string path = folder.Path() + "/new.txt";
        bool taken = false;
        {
            NewNameHooks hooks(c.Method, nullptr);
            EXPECT_EQ(WriteNewFile(path, "first", taken), "");
            EXPECT_FALSE(taken);
            // There already: refused before anything is written.
            EXPECT_EQ(WriteNewFile(path, "second", taken),
                      "Unable to create '" + path + "': File exists");
            EXPECT_TRUE(taken);
        }
        EXPECT_EQ(folder.Read("new.txt"), "first");

        // Made by another program at the worst moment: refused as well.
        const std::string late = folder.Path() + "/late.txt";
        {
            NewNameHooks hooks(c.Method, IntrudeOnce);
            EXPECT_EQ(WriteNewFile(late, "mine", taken),
                      "Unable to create '" + late + "': File exists");
            EXPECT_TRUE(taken);
        }
        EXPECT_EQ(folder.Read("late.txt"), "intruder");
        EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"new.txt", "late.txt"}));
    }
}

// A new file is made as any new file is: the mode of new files (umask), and
// a dangling link at the name counts as taken, never followed.
TEST(AtomicFile, ANewFileHasTheModeOfNewFilesAndFollowsNoLink) {
    TempFolder folder;
    ScopedUmask mask(027);
    bool taken = false;
    EXPECT_EQ(WriteNewFile(folder.Path() + "/new.txt", "content", taken), "");
    EXPECT_EQ(ModeOf(folder.Path() + "/new.txt") & 07777, 0640u);
    ASSERT_EQ(::symlink("nowhere", (folder.Path() + "/dangling").c_str()), 0);
    EXPECT_NE(WriteNewFile(folder.Path() + "/dangling", "content", taken), "");
    EXPECT_TRUE(taken);
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"new.txt", "dangling"}));
}

} // namespace
