// corvane-cli's project commands end to end: exact output, messages and exit
// status on small hand-written projects. The default templates folder is the
// one installed beside the program (the shipped templates).

#include "CliRun.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const std::string Small = Fixture("small.TelvaAbRioScan");

const std::string ShippedTemplates = ShippedTemplatesFolder();

// Summary counts come first, then two lines per unmapped item, Input and Output. Exit status 1
// here means the project could not be downloaded as it stands.
TEST(CliCheck, PrintsTheSummaryAndWhatKeepsTheProjectFromADownload) {
    CliResult r = RunCli({"check", Small});
    EXPECT_EQ(r.Exit, 1);
    // Three unmapped items give six lines: Rack 10 and the two BT modules, each with Input and
    // then Output, in the order the project holds them.
    EXPECT_EQ(r.Out, "racks: 2, partial racks: 2, BT modules: 2, unmapped items: 3\n"
                     "Rack 10 Input Not Mapped\n"
                     "Rack 10 Output Not Mapped\n"
                     "BT Module 03 1 0 Input Not Mapped\n"
                     "BT Module 03 1 0 Output Not Mapped\n"
                     "BT Module 10 5 1 Input Not Mapped\n"
                     "BT Module 10 5 1 Output Not Mapped\n");
    EXPECT_EQ(r.Err, "");

    // Mapped, with every template found: ready.
    r = RunCli({"check", Fixture("aliases.TelvaAbRioScan")});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, "racks: 1, partial racks: 1, BT modules: 2, unmapped items: 0\n");
    EXPECT_EQ(r.Err, "");
}

// A zero-byte file passes the header check and counts as a project with nothing in it, so nothing
// is left unmapped and the status is 0.
TEST(CliCheck, EmptyFileIsAnEmptyProject) {
    CliResult r = RunCli({"check", Fixture("empty.TelvaAbRioScan")});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, "racks: 0, partial racks: 0, BT modules: 0, unmapped items: 0\n");
}

// A refused line gives two lines on standard error: the parser's caption, message and line number,
// then the program's own line naming the file. Standard output stays empty, with no partial
// summary.
TEST(CliCheck, RefusedLineIsReportedWithItsCaptionAndLine) {
    CliResult r = RunCli({"check", Fixture("bad-rack.TelvaAbRioScan")});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, "");
    // '77' is past the upper bound 0o76 shown in the message.
    EXPECT_EQ(r.Err, "Parse RIO Config File: Error: Rack Number Invalid '77' (0-0o76) - Line 3\n"
                     "corvane-cli: Unable to read '" +
                         Fixture("bad-rack.TelvaAbRioScan") + "': Unexpected file format.\n");
}

TEST(CliCheck, WrongHeader) {
    CliResult r = RunCli({"check", Fixture("small-tree.expected")});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "Parse AB-RIO Config File: Error: File is not a 'TELVA-AB-RIO-Scanner' "
                     "configuration file - Line 1\n"
                     "corvane-cli: Unable to read '" +
                         Fixture("small-tree.expected") + "': Unexpected file format.\n");
}

// A file that cannot be opened is reported as "Unable to open" with the system's error text. A
// file that opens but will not parse is reported as "Unable to read" instead.
TEST(CliCheck, MissingFile) {
    CliResult r = RunCli({"check", Fixture("no-such.TelvaAbRioScan")});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "corvane-cli: Unable to open '" + Fixture("no-such.TelvaAbRioScan") +
                         "': No such file or directory\n");
}

// A pipe, a device or a huge file named as the project is refused at once,
// with the reason, instead of hanging or reading without end.
TEST(CliCheck, OnlyARegularFileOfBoundedSizeIsAProject) {
    // Every path below is built inside this folder, so an empty name would send the files
    // elsewhere; the test stops at once in that case.
    const std::string folder = MakeTempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string fifo = folder + "/fifo.TelvaAbRioScan";
    const std::string sparse = folder + "/sparse.TelvaAbRioScan";
    // A FIFO with no writer would block a plain open-for-read. The expected result is a prompt
    // refusal, not a wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // off_t{20} << 30 is 21474836480 bytes (20 GiB). Widening to off_t before the shift keeps it
    // from overflowing a 32-bit int. ftruncate only sets the size, so the sparse file costs almost
    // no disk space but reports that size.
    ASSERT_EQ(::ftruncate(fd, off_t{20} << 30), 0);
    ::close(fd);

    // Each path is paired with the reason text expected after "Unable to open '<path>': ".
    const std::pair<std::string, std::string> cases[] = {
        {fifo, "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
        {sparse, "File too large"},
        {folder, "Is a directory"},
    };
    for (const auto& [path, reason] : cases) {
        // Streaming the path on failure shows which of the four cases went wrong.
        CliResult r = RunCli({"check", path});
        EXPECT_EQ(r.Exit, 1) << path;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "corvane-cli: Unable to open '" + path + "': " + reason + "\n");
    }
    ::unlink(fifo.c_str());
    ::unlink(sparse.c_str());
    ::rmdir(folder.c_str());
}

TEST(CliCheck, MissingTemplateIsIgnoredUnlessStrict) {
    // Two lines are expected on standard error each time the template is missing: the loader's own
    // message, then the program's line giving the full path it tried under the shipped folder.
    const std::string box =
        "BT Module Template: Unable to Open BtModule Template File NOPE.BtModTpl\n"
        "corvane-cli: Unable to load '" +
        ShippedTemplates + "/NOPE.BtModTpl'\n";
    // Without --strict the missing template only adds a report line after the unmapped items. That
    // line names the module and the folder searched. The status is 1 here because items are still
    // unmapped.
    CliResult r = RunCli({"check", Fixture("missing-template.TelvaAbRioScan")});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, "racks: 1, partial racks: 1, BT modules: 1, unmapped items: 2\n"
                     "Rack 01 Input Not Mapped\n"
                     "Rack 01 Output Not Mapped\n"
                     "BT Module 01 0 0 Input Not Mapped\n"
                     "BT Module 01 0 0 Output Not Mapped\n"
                     "BT Module 01 0 0: Unable to Open BtModule Template File NOPE.BtModTpl "
                     "(templates folder '" +
                         ShippedTemplates + "')\n");
    EXPECT_EQ(r.Err, box);

    // Common options may stand before or after the command.
    for (auto args :
         {std::vector<std::string>{"--strict", "check", Fixture("missing-template.TelvaAbRioScan")},
          std::vector<std::string>{"check", Fixture("missing-template.TelvaAbRioScan"),
                                   "--strict"}}) {
        r = RunCli(args);
        EXPECT_EQ(r.Exit, 1);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, box + "corvane-cli: Unable to read '" +
                             Fixture("missing-template.TelvaAbRioScan") +
                             "': Unexpected file format.\n");
    }
}

// The loader's message says what is wrong and on which line; the line
// under it names the template's file, which the message does not.
TEST(CliCheck, ABrokenTemplateIsNamedWithItsFile) {
    // The temporary folder serves both as the templates folder and as the home of the project that
    // uses it.
    const std::string folder = MakeTempFolder();
    WriteFile(folder + "/BAD.BtModTpl", "Desc=\"Broken\"\r\nBtrLen=99\r\n");
    const std::string project = folder + "/bad.TelvaAbRioScan";
    std::string text = ReadFile(Fixture("missing-template.TelvaAbRioScan"));
    // The six characters "NOPE" with their quotes become "BAD" with its quotes, so the copied
    // project names the broken template. If the text were missing, find would return npos and
    // replace would throw std::out_of_range.
    text.replace(text.find("\"NOPE\""), 6, "\"BAD\"");
    WriteFile(project, text);
    // format still succeeds (status 0) without --strict; the failure appears only on standard
    // error. Writing to /dev/null discards the project text.
    CliResult r = RunCli({"--templates", folder, "format", project, "-o", "/dev/null"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "BT Module Template: Error: BtrLen Invalid '99' (0-64) - Line 2\n"
                     "corvane-cli: Unable to load '" +
                         folder + "/BAD.BtModTpl'\n");
    ::unlink((folder + "/BAD.BtModTpl").c_str());
    ::unlink(project.c_str());
    ::rmdir(folder.c_str());
}

TEST(CliCheck, TemplatesFolderCanBeNamed) {
    CliResult r = RunCli({"--templates", "/nonexistent", "check", Small});
    EXPECT_EQ(r.Exit, 1);
    // Only this module's report line is checked, not the whole output.
    EXPECT_NE(r.Out.find("BT Module 10 5 1: Unable to Open BtModule Template File "
                         "BT-MODULE.BtModTpl (templates folder '/nonexistent')\n"),
              std::string::npos);
    // The pair of lines appears twice on standard error, matching Small's two BT modules.
    const std::string box =
        "BT Module Template: Unable to Open BtModule Template File BT-MODULE.BtModTpl\n"
        "corvane-cli: Unable to load '/nonexistent/BT-MODULE.BtModTpl'\n";
    EXPECT_EQ(r.Err, box + box);
}

TEST(CliFormat, WritesTheWritersFormToStandardOutput) {
    // A project written in a lenient layout comes back byte for byte as Small's file, which is the
    // form the writer produces.
    CliResult r = RunCli({"format", Fixture("small-lenient.TelvaAbRioScan")});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, ReadFile(Small));

    // The options here follow the file. This project and its templates come from the project-file
    // fixtures, and the output must equal the example file there.
    r = RunCli({"format", std::string(PROJECTFILE_FIXTURES) + "/lenient.TelvaAbRioScan",
                "--templates", std::string(PROJECTFILE_FIXTURES) + "/Templates"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, ReadFile(std::string(PROJECTFILE_FIXTURES) + "/example.TelvaAbRioScan"));
}

TEST(CliFormat, WritesToAFileAndLeavesNothingElse) {
    std::string folder = MakeTempFolder();
    std::string out = folder + "/out.TelvaAbRioScan";
    // The file starts with other content, so the test proves -o replaces it rather than appending.
    WriteFile(out, "old content");
    CliResult r = RunCli({"format", Fixture("small-lenient.TelvaAbRioScan"), "-o", out});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(ReadFile(out), ReadFile(Small));

    // A failed run leaves the earlier file as it was.
    r = RunCli({"format", Fixture("bad-rack.TelvaAbRioScan"), "--output", out});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(ReadFile(out), ReadFile(Small));

    // Afterwards the folder must hold only the output file, so no temporary file from either run
    // remains. readdir order does not matter, since exactly one name is expected.
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        ::closedir(dir);
    }
    EXPECT_EQ(names, std::vector<std::string>{"out.TelvaAbRioScan"});
    ::unlink(out.c_str());
    ::rmdir(folder.c_str());
}

TEST(CliFormat, UnwritableOutputFails) {
    // A missing parent folder fails at open with the system's error text. Nothing is printed to
    // standard output.
    CliResult r = RunCli({"format", Small, "-o", "/nonexistent/out.TelvaAbRioScan"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "corvane-cli: Unable to open '/nonexistent/out.TelvaAbRioScan': "
                     "No such file or directory\n");
}

TEST(CliMap, MapsWhatIsUnmappedAndKeepsTheRest) {
    // Without -o the mapped project goes to standard output. Mappings that already exist are kept;
    // only unmapped items get new ones.
    CliResult r = RunCli({"map", Small});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, ReadFile(Fixture("small-mapped.expected")));
}

// Without --yes the question is shown, answered No, and the refusal says
// how to answer Yes; --yes answers it without showing it.
TEST(CliMap, RemapAsksFirstAndNoIsRefused) {
    // Without --yes, the confirmation question and the refusal both go to standard error. The
    // status is 1 and nothing is written.
    CliResult r = RunCli({"map", "--remap", Small});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "Remap All: ALL existing mappings will be cleared and all data will be "
                     "re-mapped.\nAre you sure?\n"
                     "Remap All: answered No; add --yes to answer Yes\n");

    // --yes may follow the file. It answers Yes without printing the question, and every mapping
    // is rebuilt from scratch.
    r = RunCli({"map", "--remap", Small, "--yes"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Out, ReadFile(Fixture("small-remapped.expected")));
    EXPECT_EQ(r.Err, "");
}

TEST(CliMap, RunningOutOfRoomFailsAndWritesNothing) {
    std::string folder = MakeTempFolder();
    std::string out = folder + "/out.TelvaAbRioScan";
    // The allocator runs out of room while mapping this project, and the message names each nested
    // step.
    CliResult r = RunCli({"map", Fixture("too-full.TelvaAbRioScan"), "-o", out});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "Map All: Allocate BT Module: Unable to map Scheduled Input Address\n");
    // The output file must not even be created. The rmdir below succeeds only if the folder is
    // still empty.
    EXPECT_NE(::access(out.c_str(), F_OK), 0);
    ::rmdir(folder.c_str());
}

TEST(CliTree, PrintsTheLabelsInTreeOrder) {
    CliResult r = RunCli({"tree", Small});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, ReadFile(Fixture("small-tree.expected")));
}

TEST(CliUsage, ErrorsExitWithTwo) {
    // The cases are: no arguments, a command without its file, an unknown command, an unknown
    // option, an extra argument, and a global option without its value. Each must exit 2 with
    // nothing on standard output. Only the presence of a message is checked, not its text.
    for (auto args : {std::vector<std::string>{}, std::vector<std::string>{"check"},
                      std::vector<std::string>{"frobnicate", Small},
                      std::vector<std::string>{"check", Small, "--bogus"},
                      std::vector<std::string>{"tree", Small, "extra"},
                      std::vector<std::string>{"--templates"}}) {
        CliResult r = RunCli(args);
        // The empty vector has no args[0], so an empty label is streamed instead.
        EXPECT_EQ(r.Exit, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err, "");
    }
}

TEST(CliUsage, HelpAndVersion) {
    CliResult r = RunCli({"--version"});
    EXPECT_EQ(r.Exit, 0);
    // TELVA_VERSION comes from the build, so the expected line follows whatever version is
    // configured.
    EXPECT_EQ(r.Out, std::string("corvane-cli ") + TELVA_VERSION + "\n");
    r = RunCli({"--help"});
    EXPECT_EQ(r.Exit, 0);
    for (const char* word :
         {"check", "format", "map", "tree", "--templates", "--yes", "--strict"}) {
        EXPECT_NE(r.Out.find(word), std::string::npos) << word;
    }
    // Help for one command lists that command's own options, such as --remap for map.
    r = RunCli({"map", "--help"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_NE(r.Out.find("--remap"), std::string::npos);
}

} // namespace
