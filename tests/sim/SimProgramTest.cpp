// The telva-sim program: its command log, its stored image across restarts,
// side-by-side instances, and its options (127.0.0.80 .. 127.0.0.89, 127.0.111.2).
#include "RioCfgTransfer.h"
#include "RioConfigModel.h"
#include "SimProcess.h"
#include "SimRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A path under TMPDIR, or /tmp when that is unset, suffixed with the process id so that parallel
// test runs do not share files. No file is created.
std::string TempPath(const char* name) {
    const char* base = std::getenv("TMPDIR");
    return std::string(base ? base : "/tmp") + "/" + name + "." + std::to_string(::getpid());
}

} // namespace

TEST(SimProgramTest, PrintsOneLinePerCommandInTheOrderReceived) {
    SimProcess sim({"--bind", "127.0.0.80", "--name", "Demo"});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(80)), "");
    EXPECT_EQ(ModuleNameText(connection.Info()), "Demo");
    EXPECT_EQ(connection.StartEdits(), "");
    EXPECT_EQ(connection.ClearRioConfig(), "");
    std::uint8_t heard[HeardDropConfigBytes];
    EXPECT_EQ(connection.ReadHeardDropConfig(heard), "");
    // Lines is filled only by Stop, so it must be compared after Stop.
    connection.Disconnect();
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_EQ(sim.Lines(),
              (std::vector<std::string>{"0x0101 ReadModuleInfo", "0x0123 StartEdits",
                                        "0x0124 ClearRioCfg", "0x0122 ReadHeardDrops"}));
}

TEST(SimProgramTest, TheStoredImageSurvivesARestart) {
    // Removed first so that a file left over from an earlier run is not loaded.
    const std::string state = TempPath("telva-sim-state");
    ::unlink(state.c_str());
    auto model = std::make_unique<RioConfigModel>();
    ClearModel(*model, nullptr);
    std::strcpy(model->Cfg.TelvaName, "Kept");
    // Sets one rack entry so the written image differs from a cleared model.
    model->Cfg.RackTbl[4] = SegPresent | 3;
    {
        SimProcess sim({"--bind", "127.0.0.81", "--state", state});
        ASSERT_TRUE(sim.Listening()) << sim.Err();
        ModuleConnection connection(ScannerModuleSetting);
        ASSERT_EQ(connection.CheckModule(Loopback(81)), "");
        ASSERT_EQ(connection.StartEdits(), "");
        ASSERT_EQ(connection.ClearRioConfig(), "");
        ASSERT_EQ(WriteRioCfg(connection, model->Cfg), "");
        ASSERT_EQ(connection.EndRioEdits(), "");
    }
    SimProcess sim({"--bind", "127.0.0.81", "--state", state});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(81)), "");
    auto back = std::make_unique<RioConfigModel>();
    ASSERT_EQ(ReadRioCfg(connection, back->Cfg), "");
    // The whole RioCfg is compared byte for byte, name and rack entry included.
    EXPECT_EQ(std::memcmp(&back->Cfg, &model->Cfg, sizeof(RioCfg)), 0);
    ::unlink(state.c_str());
}

TEST(SimProgramTest, InstancesRunSideBySideOnTheirOwnAddresses) {
    // Both instances listen on the same port but on different loopback addresses.
    SimProcess scanner({"--bind", "127.0.0.82", "--name", "Left"});
    SimProcess adapter({"--bind", "127.0.0.83", "--name", "Right", "--type", "adapter"});
    ASSERT_TRUE(scanner.Listening()) << scanner.Err();
    ASSERT_TRUE(adapter.Listening()) << adapter.Err();
    ModuleConnection left(ScannerModuleSetting);
    ModuleConnection right(AdapterModuleSetting);
    EXPECT_EQ(left.CheckModule(Loopback(82)), "");
    EXPECT_EQ(right.CheckModule(Loopback(83)), "");
    EXPECT_EQ(ModuleNameText(left.Info()), "Left");
    EXPECT_EQ(ModuleNameText(right.Info()), "Right");
    left.Disconnect();
    right.Disconnect();
    EXPECT_EQ(scanner.Stop(), 0);
    EXPECT_EQ(adapter.Stop(), 0);
    // Each log holds only the ReadModuleInfo that CheckModule sent.
    EXPECT_EQ(scanner.Lines().size(), 1u);
    EXPECT_EQ(adapter.Lines().size(), 1u);
}

TEST(SimProgramTest, RefusesWhatItCannotPlay) {
    // Exit status 2 for a wrong option value, 1 for a file it cannot use.
    struct Case {
        std::vector<std::string> Args;
        int Exit;
        const char* Err;
    };
    // Every case uses the same address. A process that never listens has ended before the next one
    // starts.
    const Case cases[] = {
        {{"--bind", "127.0.0.84", "--fault", "smoke"},
         2,
         "telva-sim: --fault smoke: unknown fault 'smoke'\n"},
        {{"--bind", "127.0.0.84", "--fault", "status@0x0124"},
         2,
         "telva-sim: --fault status@0x0124: fault 'status' needs a value\n"},
        {{"--bind", "127.0.0.84", "--fault", "corrupt-chunk=0"},
         2,
         "telva-sim: --fault corrupt-chunk=0: corrupt-chunk counts chunks from 1\n"},
        {{"--bind", "127.0.0.84", "--type", "router"},
         2,
         "telva-sim: --type must be scanner, adapter or a module type number\n"},
        {{"--bind", "127.0.0.84", "--name", std::string(33, 'x')},
         2,
         "telva-sim: --name is longer than 32 characters\n"},
        {{"--bind", "127.0.0.84", "--network", "/nonexistent/net.TelvaAbRioScan"},
         1,
         "telva-sim: --network: cannot open '/nonexistent/net.TelvaAbRioScan'\n"},
        {{"--bind", "localhost"}, 2, "telva-sim: 'localhost' is not an IPv4 address\n"},
    };
    // Stop sends no SIGTERM to a program that never listened. It waits for the program's own exit
    // status, and Err then holds all of stderr.
    for (const Case& c : cases) {
        SimProcess sim(c.Args);
        EXPECT_FALSE(sim.Listening());
        EXPECT_EQ(sim.Stop(), c.Exit) << c.Err;
        EXPECT_EQ(sim.Err(), c.Err);
    }
}

TEST(SimProgramTest, VersionHelpAndUsageErrors) {
    SimProcess version({"--version"});
    EXPECT_EQ(version.Stop(), 0);
    // --version prints on stdout without a log time, so Stop keeps the line as it is in Lines.
    EXPECT_EQ(version.Lines(), std::vector<std::string>{std::string("telva-sim ") + TELVA_VERSION});
    SimProcess help({"--help"});
    EXPECT_EQ(help.Stop(), 0);
    // Each usage error exits with 2 and prints something on stderr. The failure message names only
    // the first argument.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, {"--port", "many"}, {"--bind"}, {"stray"}}) {
        SimProcess sim(args);
        EXPECT_FALSE(sim.Listening());
        EXPECT_EQ(sim.Stop(), 2) << args[0];
        EXPECT_NE(sim.Err(), "") << args[0];
    }
}

// The state file is replaced through its link, with nothing left beside it.
TEST(SimProgramTest, TheStateFileIsWrittenThroughItsLink) {
    const std::string folder = TempPath("telva-sim-linked-state");
    ::mkdir(folder.c_str(), 0755);
    const std::string image = folder + "/module.img";
    const std::string link = folder + "/state";
    // The link target is relative, so it resolves inside the folder.
    ASSERT_EQ(::symlink("module.img", link.c_str()), 0);
    auto model = std::make_unique<RioConfigModel>();
    ClearModel(*model, nullptr);
    std::strcpy(model->Cfg.TelvaName, "Linked");
    {
        SimProcess sim({"--bind", "127.0.111.2", "--state", link});
        ASSERT_TRUE(sim.Listening()) << sim.Err();
        ModuleConnection connection(ScannerModuleSetting);
        ASSERT_EQ(connection.CheckModule(0x7F006F02u), "");
        ASSERT_EQ(connection.StartEdits(), "");
        ASSERT_EQ(connection.ClearRioConfig(), "");
        ASSERT_EQ(WriteRioCfg(connection, model->Cfg), "");
        ASSERT_EQ(connection.EndRioEdits(), "");
        connection.Disconnect();
        EXPECT_EQ(sim.Stop(), 0);
        // No "Unable" message on stderr means the image was saved.
        EXPECT_EQ(sim.Err().find("telva-sim: Unable"), std::string::npos) << sim.Err();
    }
    struct stat st = {};
    // lstat shows the link is still a link and was not replaced by a regular file. stat then
    // follows it to the image, which must hold exactly RioCfgBytes.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(image.c_str(), &st), 0);
    EXPECT_EQ(static_cast<std::size_t>(st.st_size), RioCfgBytes);
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            // Only dot names of one or two characters are skipped, such as "." and "..". Longer
            // names starting with a dot are listed, so a leftover file fails the comparison.
            if (entry->d_name[0] != '.' || std::strlen(entry->d_name) > 2) {
                names.push_back(entry->d_name);
            }
        }
        ::closedir(dir);
    }
    // Sorted, because readdir returns names in no set order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"module.img", "state"}));
    ::unlink(link.c_str());
    ::unlink(image.c_str());
    ::rmdir(folder.c_str());
}

TEST(SimProgramTest, AStateFileOfTheWrongSizeIsRefused) {
    const std::string state = TempPath("telva-sim-bad-state");
    // A file of a few bytes, far below RioCfgBytes.
    FILE* file = std::fopen(state.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not an image", file);
    std::fclose(file);
    SimProcess sim({"--bind", "127.0.0.85", "--state", state});
    EXPECT_FALSE(sim.Listening());
    EXPECT_EQ(sim.Stop(), 1);
    EXPECT_EQ(sim.Err(), "telva-sim: state file '" + state + "' is not a configuration image\n");
    ::unlink(state.c_str());
}

// A state or network file that is no regular file ends the program with a
// message and status 1, as any file it cannot use: at once, no abort, no
// endless read, no wait on a pipe (127.0.13.2).
TEST(SimProgramTest, StateAndNetworkFilesThatAreNoRegularFileAreRefused) {
    const std::string folder = TempPath("telva-sim-hostile");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string big = folder + "/big";
    FILE* file = std::fopen(big.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // One byte more than an image, so the size check and not the read is what refuses it.
    std::fputs(std::string(RioCfgBytes + 1, 'x').c_str(), file);
    std::fclose(file);

    struct Case {
        std::string Option;
        std::string Path;
        int Exit;
        std::string Err;
    };
    const Case cases[] = {
        {"--state", folder, 1,
         "telva-sim: state file '" + folder + "' cannot be read: Is a directory\n"},
        {"--state", fifo, 1,
         "telva-sim: state file '" + fifo + "' cannot be read: Not a regular file\n"},
        {"--state", "/dev/zero", 1,
         "telva-sim: state file '/dev/zero' cannot be read: Not a regular file\n"},
        {"--state", big, 1, "telva-sim: state file '" + big + "' is not a configuration image\n"},
        {"--network", fifo, 1, "telva-sim: --network: cannot open '" + fifo + "'\n"},
        {"--network", "/dev/zero", 1, "telva-sim: --network: cannot open '/dev/zero'\n"},
        {"--network", folder, 1, "telva-sim: --network: cannot open '" + folder + "'\n"},
    };
    // The cases share one address, since each program ends before the next starts.
    for (const Case& c : cases) {
        SimProcess sim({"--bind", "127.0.13.2", c.Option, c.Path});
        EXPECT_FALSE(sim.Listening()) << c.Path;
        EXPECT_EQ(sim.Stop(), c.Exit) << c.Path;
        EXPECT_EQ(sim.Err(), c.Err);
    }
    ::unlink(fifo.c_str());
    ::unlink(big.c_str());
    ::rmdir(folder.c_str());
}
