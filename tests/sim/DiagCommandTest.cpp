// corvane-cli diag against the telva-sim program playing an adapter, its
// record staged by scenarios (127.0.17.20 .. 127.0.17.29, 127.0.23.10,
// 127.0.25.3): one reading as text and JSON, the refusals, and --watch with
// its log until Ctrl+C or until the log cannot be written.
#include "AdapterDiagLog.h"
#include "BrmAppCmd.h"
#include "CliRun.h"
#include "ScriptedPeer.h"
#include "SimProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// corvane-cli running in the background, its output in files, until the
// test interrupts it.
class BackgroundCli {
  public:
    BackgroundCli(const std::vector<std::string>& args, const std::string& folder)
        : out_(folder + "/out.txt"), err_(folder + "/err.txt") {
        std::vector<std::string> argv = {CORVANE_CLI};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv) {
            raw.push_back(a.data());
        }
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~BackgroundCli() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // Waits (up to a generous limit) until standard output holds text.
    bool WaitForOutput(const std::string& text) {
        for (int i = 0; i < 600; ++i) {
            if (Out().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Sends signal and returns the exit status (128 + signal when it killed).
    int Signal(int signal) {
        ::kill(pid_, signal);
        return Wait();
    }
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string Out() const { return ReadAll(out_); }
    std::string Err() const { return ReadAll(err_); }

  private:
    pid_t pid_ = -1;
    std::string out_;
    std::string err_;
};

// A steady adapter whose record the scenario sets at 0 s.
const char* const Staged = "at 0 s rack 0o12 ok\n"
                           "at 0 s rack 0o02 group 4 ok\n"
                           "at 0 s counter Tx = 7\n"
                           "at 0 s counter PrtclMsk = 165\n" // 0x00a5
                           "at 0 s bt 0o02 group 1 slot 0 btr ok\n";

const char* const StagedText = "Tx       :      7\n"
                               "RxGood   :      0\n"
                               "RxTout   :      0\n"
                               "RxBadCrc :      0\n"
                               "RxNoise  :      0\n"
                               "RxAbort  :      0\n"
                               "PrtclErr :      0\n"
                               "PrtclMsk :   00a5\n"
                               "UpdAvg   :      0\n"
                               "UpdMin   :      0\n"
                               "UpdMax   :      0\n"
                               "Rack 02  : start groups 4; BTR group 1 slot 0\n"
                               "Rack 12  : start groups 0 2 4 6\n";

const std::string Time = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)";

} // namespace

TEST(Diag, OneReadingDecoded) {
    TempFolder folder;
    folder.Write("staged.txt", Staged);
    SimProcess sim({"--bind", "127.0.17.20", "--type", "adapter", "--steady", "--scenario",
                    folder.Path() + "/staged.txt"});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    CliResult r = RunCli({"diag", "--ip", "127.0.17.20"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    std::smatch time;
    ASSERT_TRUE(std::regex_search(r.Out, time, std::regex("^Time     : (" + Time + ")\n")))
        << r.Out;
    EXPECT_EQ(r.Out.substr(time.length()), StagedText);
}

TEST(Diag, OneReadingAsJson) {
    TempFolder folder;
    folder.Write("staged.txt", Staged);
    SimProcess sim({"--bind", "127.0.17.21", "--type", "adapter", "--steady", "--scenario",
                    folder.Path() + "/staged.txt"});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    CliResult r = RunCli({"diag", "--ip", "127.0.17.21", "--json"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    nlohmann::json json = nlohmann::json::parse(r.Out);
    EXPECT_TRUE(std::regex_match(json["time"].get<std::string>(), std::regex(Time)));
    json.erase("time");
    EXPECT_EQ(json, nlohmann::json::parse(R"({
        "tx": 7, "rx_good": 0, "rx_tout": 0, "rx_bad_crc": 0, "rx_noise": 0, "rx_abort": 0,
        "prtcl_err": 0, "prtcl_msk": 165, "upd_avg": 0, "upd_min": 0, "upd_max": 0,
        "racks": [
          {"rack": 2, "rack_octal": "02", "start_groups": [4], "btr": [{"group": 1, "slot": 0}],
           "btw": []},
          {"rack": 10, "rack_octal": "12", "start_groups": [0, 2, 4, 6], "btr": [], "btw": []}
        ]})"));
}

TEST(Diag, RefusesWhatTessickRefuses) {
    SimProcess scanner({"--bind", "127.0.17.22"});
    ASSERT_TRUE(scanner.Listening()) << scanner.Err();
    TempFolder folder;
    struct Case {
        std::vector<std::string> Args;
        int Exit;
        std::string Err;
    };
    const Case cases[] = {
        {{"diag", "--ip", "127.0.17.22"},
         1,
         "TELVA IP Check: ERROR: TELVA-AB-RIO-SCAN Module Found (Expected TELVA-AB-RIO-VOZI)\n"},
        {{"diag", "--ip", "127.0.17.23"},
         1,
         "TELVA IP Check: TCP Connect Error=Connection refused (10061)\n"},
        {{"diag", "--ip", "127.0.17"},
         2,
         "corvane-cli: diag: --ip: '127.0.17' is not an IPv4 address (A.B.C.D)\n"},
        {{"diag", "--ip", "127.0.17.22", "--csv", "-"},
         2,
         "corvane-cli: diag: --csv: the log is a file of its own; name one\n"},
        {{"diag", "--ip", "127.0.17.22", "--csv", folder.Path()},
         1,
         "Log to CSV: Unable to open '" + folder.Path() + "': Is a directory\n"},
    };
    for (const Case& c : cases) {
        CliResult r = RunCli(c.Args);
        EXPECT_EQ(r.Exit, c.Exit) << c.Err;
        EXPECT_EQ(r.Err, c.Err);
        EXPECT_EQ(r.Out, "");
    }
    // Only the identity was asked of the scanner.
    EXPECT_EQ(scanner.Stop(), 0);
    EXPECT_EQ(scanner.Lines(), std::vector<std::string>{"0x0101 ReadModuleInfo"});
}

TEST(Diag, WatchPrintsEachChangeWithItsTimeUntilInterrupted) {
    TempFolder folder;
    // Late enough that the first reading comes before them on a busy machine.
    folder.Write("drop.txt", "at 0 s rack 0o12 ok\n"
                             "at 3 s rack 0o12 faulted\n"
                             "at 5 s counter RxBadCrc +3\n");
    SimProcess sim({"--bind", "127.0.17.24", "--type", "adapter", "--steady", "--scenario",
                    folder.Path() + "/drop.txt"});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    const std::string csv = folder.Path() + "/watch.csv";
    BackgroundCli cli({"diag", "--ip", "127.0.17.24", "--watch", "--csv", csv}, folder.Path());
    ASSERT_TRUE(cli.WaitForOutput("RxBadCrc 0 -> 3\n")) << cli.Out() << cli.Err();
    EXPECT_EQ(cli.Signal(SIGINT), 0);
    EXPECT_EQ(cli.Err(), "");

    const std::string out = cli.Out();
    std::smatch m;
    const std::regex shape("Time     : (" + Time +
                           ")\n"
                           "Tx       :      0\n"
                           "(?:.*\n){9}"
                           "UpdMax   :      0\n"
                           "Rack 12  : start groups 0 2 4 6\n"
                           "(" +
                           Time +
                           ") Rack 12 start groups 0 2 4 6 -> none\n"
                           "(" +
                           Time + ") RxBadCrc 0 -> 3\n");
    ASSERT_TRUE(std::regex_match(out, m, shape)) << out;

    // The log has a row for each of the three readings printed, at their times.
    const std::string log = ReadAll(csv);
    const std::string header(DiagLogHeader());
    ASSERT_EQ(log.compare(0, header.size(), header), 0);
    std::vector<std::string> rows;
    for (std::size_t at = header.size(); at < log.size();) {
        std::size_t end = log.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        rows.push_back(log.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].substr(0, rows[i].find(',')), m[i + 1].str()) << i;
    }
    EXPECT_NE(rows[1].find(",none,,,"), std::string::npos) << rows[1];
    EXPECT_EQ(rows[2].substr(rows[2].find(',')).substr(0, 12), ",0,0,0,3,0,0");
}

// A read that timed out (3 s) leaves the watch behind its seconds; it reads
// again a second after that read began, never several times in a row to
// catch up (127.0.25.3).
TEST(Diag, WatchReadsAtMostOnceASecondAfterATimeout) {
    std::vector<std::uint8_t> info(ModuleInfoBytes, 0);
    info[12] = 26; // an adapter
    const std::vector<std::uint8_t> reading =
        ReplyBytes(ReplyBytesGlobalDiag, 0, std::vector<std::uint8_t>(GlobalDiagBytes));
    std::vector<std::vector<ScriptedPiece>> replies = {
        {{ReplyBytes(ReplyBytesModuleInfo, 0, info)}}, {}, // never answered: the read times out
    };
    for (int i = 0; i < 4; ++i) {
        replies.push_back({{reading}});
    }
    ScriptedPeer adapter("127.0.25.3", replies);
    TempFolder folder;
    BackgroundCli cli({"diag", "--ip", "127.0.25.3", "--watch"}, folder.Path());
    std::vector<std::chrono::steady_clock::time_point> times;
    for (int i = 0; i < 200 && times.size() < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        times = adapter.RequestTimes();
    }
    EXPECT_EQ(cli.Signal(SIGTERM), 0);
    ASSERT_EQ(times.size(), 5u);
    // The readings after the identity; the slack is for the way between the two.
    // The one after the timeout is three seconds after the first.
    for (std::size_t i = 2; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], std::chrono::milliseconds(950)) << "reading " << i;
    }
    EXPECT_EQ(cli.Err(), "Global Diag Read Error: TELVA Command Timeout\n");
}


// Past the file-size limit (ulimit -f) the log fails as on a full disk: the
// part of the row written is cut off again, the watch says so and ends with
// status 1, not by the signal (127.0.23.10).
TEST(Diag, WatchWithALogPastTheFileSizeLimitEndsWithStatus1) {
    TempFolder folder;
    SimProcess sim({"--bind", "127.0.23.10", "--type", "adapter", "--steady"});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    const std::string csv = folder.Path() + "/watch.csv";
    const std::string header(DiagLogHeader());
    CliSetup setup;
    setup.FileSizeLimit = header.size() + 100; // the header and part of the first row
    setup.KillAfterSeconds = 30;
    CliResult r = RunCli({"diag", "--ip", "127.0.23.10", "--watch", "--csv", csv}, setup);
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Err, "Log to CSV: Unable to write '" + csv + "': File too large\n");
    EXPECT_EQ(r.Out.rfind("Time     : ", 0), 0u) << r.Out;
    EXPECT_EQ(ReadAll(csv), header);
}

#ifdef TESSICK
// Tessick logging from its start past the file-size limit: the log ends,
// cut back to whole rows, and the program stays up, not ended by the signal
// (127.0.23.11).
TEST(Diag, TessickOutlivesALogPastTheFileSizeLimit) {
    TempFolder folder;
    SimProcess sim({"--bind", "127.0.23.11", "--type", "adapter", "--steady"});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    const std::string csv = folder.Path() + "/tessick.csv";
    const std::string header(DiagLogHeader());
    const std::string logTo = "TESSICK_LOG_CSV=" + csv;
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.push_back(*e);
    }
    std::string offscreen = "QT_QPA_PLATFORM=offscreen";
    env.push_back(offscreen.data());
    env.push_back(const_cast<char*>(logTo.c_str()));
    env.push_back(nullptr);
    std::string program = TESSICK;
    std::string address = "127.0.23.11";
    char* argv[] = {program.data(), address.data(), nullptr};

    pid_t pid = -1;
    // The header and part of the first row.
    const int spawned = SpawnWithFileSizeLimit(pid, argv, env.data(), nullptr, header.size() + 100);
    ASSERT_EQ(spawned, 0);

    // The first reading, and the log's failure, come within a second or two
    // of the start; the program must still be there well after.
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 120 && ended == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ended = ::waitpid(pid, &status, WNOHANG);
    }
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(ended, 0) << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exited");
    EXPECT_EQ(ReadAll(csv), header);
}
#endif

TEST(Diag, WatchEndsWhenTheModuleGoes) {
    TempFolder folder;
    auto sim = std::make_unique<SimProcess>(
        std::vector<std::string>{"--bind", "127.0.17.25", "--type", "adapter"});
    ASSERT_TRUE(sim->Listening()) << sim->Err();
    BackgroundCli cli({"diag", "--ip", "127.0.17.25", "--watch"}, folder.Path());
    ASSERT_TRUE(cli.WaitForOutput("Time     : ")) << cli.Err();
    sim.reset();
    EXPECT_EQ(cli.Wait(), 1);
    const std::string err = cli.Err();
    const std::string closed =
        "TELVA Diagnostics Update: TELVA TCP Connection Closed Unexpectedly\n";
    ASSERT_GE(err.size(), closed.size()) << err;
    EXPECT_EQ(err.substr(err.size() - closed.size()), closed);
}

TEST(Diag, WatchAsJsonIsOneObjectPerChangedReading) {
    TempFolder folder;
    folder.Write("drop.txt", "at 0 s rack 0o12 ok\nat 3 s rack 0o12 faulted\n");
    SimProcess sim({"--bind", "127.0.17.26", "--type", "adapter", "--steady", "--scenario",
                    folder.Path() + "/drop.txt"});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    BackgroundCli cli({"diag", "--ip", "127.0.17.26", "--watch", "--json"}, folder.Path());
    ASSERT_TRUE(cli.WaitForOutput("\"racks\":[]}\n")) << cli.Out() << cli.Err();
    EXPECT_EQ(cli.Signal(SIGTERM), 0);
    std::vector<nlohmann::json> objects;
    std::istringstream lines(cli.Out());
    for (std::string line; std::getline(lines, line);) {
        objects.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(objects.size(), 2u) << cli.Out();
    EXPECT_EQ(objects[0]["racks"], nlohmann::json::parse(R"([{"rack": 10, "rack_octal": "12",
        "start_groups": [0, 2, 4, 6], "btr": [], "btw": []}])"));
    EXPECT_EQ(objects[1]["racks"], nlohmann::json::array());
    EXPECT_LT(objects[0]["time"].get<std::string>(), objects[1]["time"].get<std::string>());
}
