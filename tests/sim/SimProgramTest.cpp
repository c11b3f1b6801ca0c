// The telva-sim program: its command log, its stored image across restarts,
// side-by-side instances, and its options (127.0.0.80 .. 127.0.0.89).
#include "RioCfgTransfer.h"
#include "RioConfigModel.h"
#include "SimProcess.h"
#include "SimRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    connection.Disconnect();
    EXPECT_EQ(sim.Stop(), 0);
    EXPECT_EQ(sim.Lines(),
              (std::vector<std::string>{"0x0101 ReadModuleInfo", "0x0123 StartEdits",
                                        "0x0124 ClearRioCfg", "0x0122 ReadHeardDrops"}));
}

TEST(SimProgramTest, TheStoredImageSurvivesARestart) {
    const std::string state = TempPath("telva-sim-state");
    ::unlink(state.c_str());
    auto model = std::make_unique<RioConfigModel>();
    ClearModel(*model, nullptr);
    std::strcpy(model->Cfg.TelvaName, "Kept");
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
    EXPECT_EQ(std::memcmp(&back->Cfg, &model->Cfg, sizeof(RioCfg)), 0);
    ::unlink(state.c_str());
}

TEST(SimProgramTest, InstancesRunSideBySideOnTheirOwnAddresses) {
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
    EXPECT_EQ(scanner.Lines().size(), 1u);
    EXPECT_EQ(adapter.Lines().size(), 1u);
}

TEST(SimProgramTest, RefusesWhatItCannotPlay) {
    struct Case {
        std::vector<std::string> Args;
        const char* Err;
    };
    const Case cases[] = {
        {{"--bind", "127.0.0.84", "--fault", "smoke"},
         "telva-sim: --fault smoke: unknown fault 'smoke'\n"},
        {{"--bind", "127.0.0.84", "--fault", "status@0x0124"},
         "telva-sim: --fault status@0x0124: fault 'status' needs a value\n"},
        {{"--bind", "127.0.0.84", "--type", "router"},
         "telva-sim: --type must be scanner, adapter or a module type number\n"},
        {{"--bind", "127.0.0.84", "--name", std::string(33, 'x')},
         "telva-sim: --name is longer than 32 characters\n"},
        {{"--bind", "127.0.0.84", "--network", "/nonexistent/net.TelvaAbRioScan"},
         "telva-sim: --network: cannot open '/nonexistent/net.TelvaAbRioScan'\n"},
        {{"--bind", "localhost"}, "telva-sim: 'localhost' is not an IPv4 address\n"},
    };
    for (const Case& c : cases) {
        SimProcess sim(c.Args);
        EXPECT_FALSE(sim.Listening());
        EXPECT_NE(sim.Stop(), 0);
        EXPECT_EQ(sim.Err(), c.Err);
    }
}

TEST(SimProgramTest, AStateFileOfTheWrongSizeIsRefused) {
    const std::string state = TempPath("telva-sim-bad-state");
    FILE* file = std::fopen(state.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not an image", file);
    std::fclose(file);
    SimProcess sim({"--bind", "127.0.0.85", "--state", state});
    EXPECT_FALSE(sim.Listening());
    EXPECT_EQ(sim.Stop(), 2);
    EXPECT_EQ(sim.Err(), "telva-sim: state file '" + state + "' is not a configuration image\n");
    ::unlink(state.c_str());
}

// A state or network file that is no regular file ends the program with a
// message, at once: no abort, no endless read, no wait on a pipe
// (127.0.13.2).
TEST(SimProgramTest, StateAndNetworkFilesThatAreNoRegularFileAreRefused) {
    const std::string folder = TempPath("telva-sim-hostile");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string big = folder + "/big";
    FILE* file = std::fopen(big.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(std::string(RioCfgBytes + 1, 'x').c_str(), file);
    std::fclose(file);

    struct Case {
        std::string Option;
        std::string Path;
        int Exit;
        std::string Err;
    };
    const Case cases[] = {
        {"--state", folder, 2,
         "telva-sim: state file '" + folder + "' cannot be read: Is a directory\n"},
        {"--state", fifo, 2,
         "telva-sim: state file '" + fifo + "' cannot be read: Not a regular file\n"},
        {"--state", "/dev/zero", 2,
         "telva-sim: state file '/dev/zero' cannot be read: Not a regular file\n"},
        {"--state", big, 2, "telva-sim: state file '" + big + "' is not a configuration image\n"},
        {"--network", fifo, 2, "telva-sim: --network: cannot open '" + fifo + "'\n"},
        {"--network", "/dev/zero", 2, "telva-sim: --network: cannot open '/dev/zero'\n"},
        {"--network", folder, 2, "telva-sim: --network: cannot open '" + folder + "'\n"},
    };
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
