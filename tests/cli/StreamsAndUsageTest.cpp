// corvane-cli's streams and command line: "-" for standard input and
// output, output that cannot be written, output files that are links,
// FIFOs, devices or read-only, text from files escaped on a terminal only,
// the global options in each command's help, and the nearest command.

#include "CliRun.h"
#include "support/AsUnprivilegedUser.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Small has unmapped items. Mapped, the aliases fixture, has none, which export-aliases needs.
const std::string Small = Fixture("small.TelvaAbRioScan");
const std::string Mapped = Fixture("aliases.TelvaAbRioScan");

// Every occurrence of from is replaced. The search resumes after the inserted text, so a to that
// contains from is not replaced again. For example, ESC in "a<ESC>b" becomes the four characters
// \x1b.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(CliStreams, DashIsStandardInputAndStandardOutput) {
    const std::string lenient = ReadFile(Fixture("small-lenient.TelvaAbRioScan"));
    // Each case gives the arguments, the bytes fed on standard input, and the expected standard
    // output.
    struct Case {
        std::vector<std::string> Args;
        std::string Input;
        std::string Out;
    } cases[] = {
        {{"format", "-"}, lenient, ReadFile(Small)},
        {{"format", "-", "-o", "-"}, lenient, ReadFile(Small)},
        {{"tree", "-"}, ReadFile(Small), ReadFile(Fixture("small-tree.expected"))},
        {{"map", "-", "--output=-"}, ReadFile(Small), ReadFile(Fixture("small-mapped.expected"))},
        // Nothing on standard input is an empty project, as an empty file is.
        {{"check", "-"}, "", "racks: 0, partial racks: 0, BT modules: 0, unmapped items: 0\n"},
        {{"export-aliases", Mapped, "-o", "-", "--no-diagnostics", "--input-only"},
         "",
         "0.1\r\nTYPE,SCOPE,NAME,DESCRIPTION,DATATYPE,SPECIFIER\r\n\r\n"
         "ALIAS,\"\",\"RIO_R02_STS\",\"Rack-02 Status\",\"\",\"NoName:0:I.Data[0]\"\r\n"},
    };
    for (const Case& c : cases) {
        CliSetup setup;
        setup.Input = c.Input;
        CliResult r = RunCli(c.Args, setup);
        EXPECT_EQ(r.Exit, 0) << c.Args[0];
        EXPECT_EQ(r.Err, "") << c.Args[0];
        if (c.Args[0] == "export-aliases") {
            // rfind with position 0 can match only at the very start, so this checks that Out
            // begins with the expected text.
            EXPECT_EQ(r.Out.rfind(c.Out, 0), 0u) << r.Out;
        } else {
            EXPECT_EQ(r.Out, c.Out) << c.Args[0];
        }
    }
}

TEST(CliStreams, AliasFileOnStandardOutputIsTheFileWritten) {
    std::string folder = MakeTempFolder();
    std::string out = folder + "/aliases.csv";
    // Writing the same export once to a file and once to "-" must give identical bytes.
    CliResult toFile = RunCli({"export-aliases", Mapped, "-o", out, "--base-tag", "Press4"});
    CliResult toOut = RunCli({"export-aliases", Mapped, "-o", "-", "--base-tag", "Press4"});
    EXPECT_EQ(toFile.Exit, 0);
    EXPECT_EQ(toOut.Exit, 0);
    EXPECT_EQ(toOut.Out, ReadFile(out));
    ::unlink(out.c_str());
    ::rmdir(folder.c_str());

    // The refusal of an unmapped project holds for "-" too.
    CliResult r = RunCli({"export-aliases", Small, "-o", "-"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, "");
    // The check stops at the first unmapped item, so only Rack 10 Input is named. It appears under
    // the caption of the step that refused.
    EXPECT_EQ(r.Err, "Check Scheduled Addresses: Rack 10 Input Not Mapped\n");
}

TEST(CliStreams, StandardInputBeyondAProjectsSizeIsRefusedUnread) {
    CliSetup setup;
    // 16 MiB plus one byte, that is 16777217 spaces. The expected reply is "File too large", not a
    // parse error about the spaces.
    setup.Input = std::string(16 * 1024 * 1024 + 1, ' ');
    CliResult r = RunCli({"check", "-"}, setup);
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "corvane-cli: Unable to read standard input: File too large\n");
}

// Every write to /dev/full fails with ENOSPC. Each command, including check and tree, must report
// the failed write and exit 1, not end as if its output had gone out. Systems without a writable
// /dev/full skip the test.
TEST(CliStreams, OutputThatCannotBeWrittenFailsEveryCommand) {
    if (::access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    const std::vector<std::vector<std::string>> commands = {
        {"check", Mapped},
        {"tree", Small},
        {"format", Small},
        {"map", Small, "-o", "-"},
        {"params", Mapped, "--module", "02,1,0"},
        {"params", Mapped, "--module", "02,1,0", "--set", "Counter 1 Preset=12"},
        {"export-aliases", Mapped, "-o", "-"},
    };
    for (const auto& args : commands) {
        CliSetup setup;
        // Only standard output goes to /dev/full; standard error is still captured.
        setup.OutputTo = "/dev/full";
        CliResult r = RunCli(args, setup);
        EXPECT_EQ(r.Exit, 1) << args[0];
        EXPECT_EQ(r.Err,
                  "corvane-cli: Unable to write to standard output: No space left on device\n")
            << args[0];
    }
}

// Each test gets a new temporary folder, created when the member is initialized, before SetUp
// runs. TearDown removes the few names these tests create, then the folder itself. rmdir succeeds
// only if nothing else was left behind.
class CliOutputFile : public testing::Test {
  protected:
    // A world-writable folder lets the unprivileged user of the read-only test reach it, so any
    // refusal there comes from the file's own mode.
    void SetUp() override { ASSERT_EQ(::chmod(Folder.c_str(), 0777), 0); }
    void TearDown() override {
        for (const char* name : {"out", "real", "fifo", "null", "readonly"}) {
            ::unlink((Folder + "/" + name).c_str());
        }
        ::rmdir(Folder.c_str());
    }
    std::string Path(const char* name) const { return Folder + "/" + name; }
    std::string Folder = MakeTempFolder();
};

TEST_F(CliOutputFile, ALinkIsWrittenThroughAndStays) {
    WriteFile(Path("real"), "old");
    // The link's target is relative, so it resolves to the real file inside the same folder.
    ASSERT_EQ(::symlink("real", Path("out").c_str()), 0);
    CliResult r = RunCli({"format", Small, "-o", Path("out")});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    struct stat st = {};
    // lstat does not follow the link. It proves the link is still a link and was not replaced by a
    // regular file.
    ASSERT_EQ(::lstat(Path("out").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFile(Path("real")), ReadFile(Small));
}

TEST_F(CliOutputFile, AFifoIsWrittenInPlace) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    // The read end is opened non-blocking first, so the open returns at once and the FIFO already
    // has a reader when the program opens it to write.
    int reader = ::open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    CliResult toFifo = RunCli({"format", Small, "-o", Path("fifo")});
    EXPECT_EQ(toFifo.Exit, 0) << toFifo.Err;
    // A single read of up to 8192 bytes must return the whole formatted text.
    std::string got(8192, '\0');
    ssize_t n = ::read(reader, got.data(), got.size());
    ::close(reader);
    ASSERT_GT(n, 0);
    got.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(got, ReadFile(Small));
    struct stat st = {};
    ASSERT_EQ(::lstat(Path("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Nobody reading the FIFO: refused at once, not waited on for ever.
TEST_F(CliOutputFile, AFifoNobodyReadsIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    CliSetup setup;
    // The 20-second kill bounds the run in case the program waits for a reader.
    setup.KillAfterSeconds = 20;
    CliResult r = RunCli({"format", Small, "-o", Path("fifo")}, setup);
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err,
              "corvane-cli: Unable to open '" + Path("fifo") + "': No process reads from the FIFO\n");
    struct stat st = {};
    ASSERT_EQ(::lstat(Path("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Past the file-size limit (ulimit -f) the output fails as on a full disk:
// said, status 1, the old file as it was, nothing left behind.
TEST_F(CliOutputFile, PastTheFileSizeLimitTheOldFileStays) {
    WriteFile(Path("out"), "old");
    CliSetup setup;
    // A file-size limit of 100 bytes makes the write fail with "File too large", since Small's
    // formatted text runs past 100 bytes.
    setup.FileSizeLimit = 100;
    CliResult r = RunCli({"format", Small, "-o", Path("out")}, setup);
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "corvane-cli: Unable to write '" + Path("out") + "': File too large\n");
    EXPECT_EQ(ReadFile(Path("out")), "old");
    std::vector<std::string> names;
    // Only "out" may remain, so no temporary file is left behind when the write fails.
    for (const auto& entry : std::filesystem::directory_iterator(Folder)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"out"});
}

// A null device of our own stands in for /dev/null, which a wrong writer
// would replace with a file.
TEST_F(CliOutputFile, ADeviceIsWrittenInPlace) {
    // Making a device node needs privilege. Without it the test is skipped instead of failing.
    if (::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "device nodes cannot be made here";
    }
    CliResult r = RunCli({"format", Small, "-o", Path("null")});
    EXPECT_EQ(r.Exit, 0) << r.Err;
    struct stat st = {};
    ASSERT_EQ(::lstat(Path("null").c_str(), &st), 0);
    // The node must still be a character device after the write, not a regular file.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(CliOutputFile, AFileTheUserMayNotWriteIsRefused) {
    WriteFile(Path("readonly"), "old");
    // Mode 0444 forbids writing. A privileged user would not be held back by the mode bits, so the
    // run below is made as an unprivileged user.
    ASSERT_EQ(::chmod(Path("readonly").c_str(), 0444), 0);
    CliResult r;
    {
        // The user switch lasts only for this block. The checks and TearDown then run as before.
        AsUnprivilegedUser nobody;
        ASSERT_TRUE(nobody.Active());
        r = RunCli({"format", Small, "-o", Path("readonly")});
    }
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "corvane-cli: Unable to open '" + Path("readonly") + "': Permission denied\n");
    EXPECT_EQ(ReadFile(Path("readonly")), "old");
}

// A module name that would clear the screen, ring and start a CSI sequence.
const std::string Name = "A\x1b[2J\x07\x9b"
                         "B";
// Each control byte is shown as \x followed by two hex digits; the printable characters stay as
// they are. The split literal above keeps B out of the \x9b escape, since hex escapes take every
// hex digit that follows.
const std::string NameShown = "A\\x1b[2J\\x07\\x9bB";

TEST(CliTerminal, TextFromFilesIsEscapedOnATerminalOnly) {
    std::string folder = MakeTempFolder();
    std::string project = folder + "/named.TelvaAbRioScan";
    // A minimal project with CRLF lines, whose TelvaName is the control-laden Name.
    WriteFile(project, "TELVA-AB-RIO-Scanner\r\n\r\nTelvaName, \"" + Name +
                           "\"\r\n\r\nBaud,  57k\r\n\r\nRack, 0o01, 0, 7\r\n");
    std::string broken = folder + "/broken.TelvaAbRioScan";
    // The escape sits inside the rack number, so the parser's error quotes it back on standard
    // error.
    WriteFile(broken, "TELVA-AB-RIO-Scanner\r\n\r\nRack, 0o\x1b[31m1, 0, 7\r\n");
    CliSetup terminal;
    terminal.OnTerminal = true;

    // Plain output must carry Name's raw bytes. On a terminal the output must match plain except
    // for Name, so nothing else is escaped.
    for (const char* command : {"tree", "format"}) {
        CliResult plain = RunCli({command, project});
        CliResult shown = RunCli({command, project}, terminal);
        EXPECT_EQ(plain.Exit, 0);
        EXPECT_EQ(shown.Exit, 0);
        EXPECT_NE(plain.Out.find(Name), std::string::npos) << command;
        EXPECT_EQ(shown.Out, Replaced(plain.Out, Name, NameShown)) << command;
    }
    CliResult plain = RunCli({"check", broken});
    CliResult shown = RunCli({"check", broken}, terminal);
    EXPECT_EQ(plain.Exit, 1);
    EXPECT_NE(plain.Err.find("0o\x1b[31m1"), std::string::npos) << plain.Err;
    // On a terminal only the ESC in the quoted field changes, to \x1b.
    EXPECT_EQ(shown.Err, Replaced(plain.Err, "\x1b", "\\x1b"));
    ::unlink(project.c_str());
    ::unlink(broken.c_str());
    ::rmdir(folder.c_str());
}

TEST(CliUsage, CommandHelpListsTheGlobalOptionsThatApply) {
    // Listed options must appear in the help, NotListed ones must not. info lists no global
    // options, so it has no global-options heading either.
    struct Case {
        const char* Command;
        std::vector<const char*> Listed;
        std::vector<const char*> NotListed;
    } cases[] = {
        {"check", {"--templates DIR", "--strict"}, {"--yes"}},
        {"map", {"--templates DIR", "--strict", "--yes"}, {}},
        {"export-aliases", {"--templates DIR", "--strict"}, {"--yes"}},
        {"download", {"--templates DIR", "--strict"}, {"--yes"}},
        {"autoconfigure", {"--yes", "--quiet"}, {"--templates", "--strict"}},
        {"scan", {"--templates DIR", "--strict", "--quiet"}, {"--yes"}},
        {"info", {}, {"Global options", "--templates", "--yes", "--strict"}},
    };
    for (const Case& c : cases) {
        CliResult r = RunCli({c.Command, "--help"});
        EXPECT_EQ(r.Exit, 0);
        // The heading is required only where at least one option is listed.
        if (!c.Listed.empty()) {
            EXPECT_NE(r.Out.find("Global options (before or after the command):\n"),
                      std::string::npos)
                << c.Command;
        }
        for (const char* option : c.Listed) {
            // Two leading spaces and a trailing space match an option's entry in the list, not a
            // mention elsewhere.
            EXPECT_NE(r.Out.find("  " + std::string(option) + " "), std::string::npos)
                << c.Command << ": " << option;
        }
        for (const char* option : c.NotListed) {
            EXPECT_EQ(r.Out.find(option), std::string::npos) << c.Command << ": " << option;
        }
    }
}

// A script tells "different" (1) from "could not compare" (3) by the exit
// status; each comparing command says so in its help, and so in the man page.
TEST(CliUsage, CompareCommandsNameTheirExitStatuses) {
    for (const char* command : {"diff", "compare", "scan"}) {
        CliResult r = RunCli({command, "--help"});
        EXPECT_EQ(r.Exit, 0);
        // The whole sentence must appear word for word in each command's help.
        EXPECT_NE(r.Out.find("Exit status: 0 no difference, 1 differences, 2 usage error, 3 could "
                             "not compare (a project or the module could not be read, or a "
                             "template failed under --strict).\n"),
                  std::string::npos)
            << command << ":\n"
            << r.Out;
    }
}

// 0.0.0.0 names no module (the system would connect it to this machine):
// every command that talks to a module refuses it before any connect. Run
// in a network namespace of its own, so that nothing could be reached.
TEST(CliUsage, AddressZeroIsAUsageErrorOfEveryModuleCommand) {
    const std::vector<std::vector<std::string>> commands = {
        {"info"},
        {"download", Small},
        {"upload", "-o", "-"},
        {"autoconfigure", "--yes", "-o", "-"},
        {"compare", Small},
        {"scan", Small},
        {"diag"},
    };
    for (const std::vector<std::string>& command : commands) {
        // unshare -r maps the user to root in a new user namespace, and -n gives the program a
        // network namespace of its own. The program path and its command follow as unshare's
        // arguments.
        std::vector<std::string> args = {"-rn", CORVANE_CLI};
        args.insert(args.end(), command.begin(), command.end());
        // --ip comes last, after the command's other arguments.
        args.insert(args.end(), {"--ip", "0.0.0.0"});
        CliSetup setup;
        setup.Program = "/usr/bin/unshare";
        CliResult r = RunCli(args, setup);
        EXPECT_EQ(r.Exit, 2) << command[0];
        EXPECT_EQ(r.Out, "");
        // The message starts with the command's name and the option, and it must come before any
        // attempt to connect.
        EXPECT_EQ(r.Err, "corvane-cli: " + command[0] +
                             ": --ip: '0.0.0.0' names no module (A.B.C.D other than 0.0.0.0)\n");
    }
}

TEST(CliUsage, AnUnknownCommandGetsTheNearestOne) {
    struct Case {
        std::vector<std::string> Args;
        const char* Err;
    } cases[] = {
        {{"chek", Small}, "corvane-cli: unknown command 'chek'. Did you mean 'check'?\n"},
        {{"--templates", "/x", "--yes", "fromat", Small},
         "corvane-cli: unknown command 'fromat'. Did you mean 'format'?\n"},
        {{"exp", Small}, "corvane-cli: unknown command 'exp'. Did you mean 'export-aliases'?\n"},
        {{"frobnicate", Small},
         "corvane-cli: unknown command 'frobnicate'. Run with --help for the list of commands.\n"},
    };
    for (const Case& c : cases) {
        CliResult r = RunCli(c.Args);
        EXPECT_EQ(r.Exit, 2) << c.Err;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, c.Err);
    }
}

} // namespace
