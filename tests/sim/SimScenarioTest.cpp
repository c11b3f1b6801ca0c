// Staged faults in telva-sim: the scenario file's errors with their lines,
// the events firing at their seconds and holding over the record's own
// motion, and the program's log with times, clients, connections, scenario
// events and random faults (127.0.17.10 .. 127.0.17.19).
#include "AdapterDiagFields.h"
#include "ModuleConnection.h"
#include "SimCommandTable.h"
#include "SimOptions.h"
#include "SimProcess.h"
#include "SimScenarioParser.h"
#include "SimScenarioPlay.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <regex>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Octal literals, so Rack12 is ten and Rack02 is two: the same racks that the scenario texts below
// write as 0o12 and 0o02.
constexpr unsigned Rack12 = 012; // racks are octal
constexpr unsigned Rack02 = 002;

// The record as the module would report it now.
GlobalDiagRecord Reported(SimModule& module) {
    // Calls the read-global-diag handler directly, with no socket or server, so the payload holds
    // the bytes a client would be sent, with whatever the scenario holds already laid over the
    // record.
    const SimCommand* read = FindSimCommand(CmdReadGlobalDiag);
    SimReply reply;
    read->Handler(module, SimRequest{RequestHeader(CmdReadGlobalDiag, 0), nullptr, 0}, reply);
    GlobalDiagRecord record;
    // The payload must be exactly one record, because the copy below reads sizeof record bytes
    // from it.
    EXPECT_EQ(reply.Payload.size(), sizeof record);
    std::memcpy(&record, reply.Payload.data(), sizeof record);
    return record;
}

// A second of the simulator: every registered tick, as the server runs them.
void Tick(SimModule& module) {
    // Runs each registered tick once, in registration order. One pass stands for one simulated
    // second, and the scenario tests count their seconds in these passes.
    for (SimTick tick : SimTicks()) {
        tick(module);
    }
}

// Builds an adapter module, parses the scenario into it and starts it. Each step must return an
// empty error string. With steady set, the record has no motion of its own, so only scenario
// events change what is reported.
std::unique_ptr<SimModule> Adapter(const std::string& scenario, bool steady) {
    auto module = std::make_unique<SimModule>();
    SimOptions options;
    options.Type = "adapter";
    options.Steady = steady;
    EXPECT_EQ(BuildSimModule(options, *module), "");
    EXPECT_EQ(ParseSimScenario(scenario, module->Scenario), "");
    // StartScenario plays the events that were just parsed, so it must come after parsing. The
    // tests read the 0 s events before any Tick, so starting already fires them.
    StartScenario(*module);
    return module;
}

// One request of the module-info command on a connection of its own, closed
// when the reply came or after a short while.
void AskOnce(const char* address) {
    // A fresh TCP connection for each request, so every request reaches the log with a client port
    // of its own.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(ModulePort);
    ::inet_pton(AF_INET, address, &to.sin_addr);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    std::uint8_t request[BrmHeaderBytes];
    // A module-info request with no payload: its length field is just the header size.
    WriteHeader(request, BRM_APP_CMD{BrmHeaderBytes, 0, BrmMagic, CmdReadModuleInfo, 1, 0});
    ASSERT_EQ(::send(fd, request, sizeof request, MSG_NOSIGNAL), 12);
    // A 200 ms receive timeout, so a fault that stalls or sends nothing cannot hold up the test.
    // The reply is never checked; only the server's log of the exchange matters.
    timeval wait{0, 200000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::uint8_t reply[256];
    // The result is ignored because a faulted reply may be cut short, split or closed, and any of
    // these outcomes is acceptable here.
    [[maybe_unused]] ssize_t n = ::recv(fd, reply, sizeof reply, 0);
    ::close(fd);
}

// A local time with milliseconds and a numeric UTC offset, the form each log line begins with.
const char* const TimePattern = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)";

} // namespace

TEST(SimScenario, ErrorsNameTheLine) {
    struct Case {
        const char* Text;
        const char* Error;
    };
    // Taken together the cases give the grammar: a time is a decimal whole number followed by s,
    // with or without a space. Racks are 0o octal from 0o00 to 0o76. Start groups are even, I/O
    // groups run 0 to 7 and slots are 0 or 1. Counter values are +N or = N within 0 to 65535. A
    // single repeat of at least 1 s must cover every event time.
    const Case cases[] = {
        {"at 5 s rack 0o12 faulted\nblink\n",
         "unknown word 'blink': a line is 'at TIME EVENT' or 'repeat every TIME' (line 2)"},
        {"# a comment\n\nat 5x rack 0o12 faulted\n",
         "'5x' is not a time in whole seconds, as '5 s' (line 3)"},
        {"at 5 min rack 0o12 faulted\n",
         "'5 min' is not a time in whole seconds, as '5 s' (line 1)"},
        {"at -1 s rack 0o12 faulted\n", "'-1' is not a time in whole seconds, as '5 s' (line 1)"},
        {"at 1.5 s rack 0o12 faulted\n", "'1.5' is not a time in whole seconds, as '5 s' (line 1)"},
        {"at 5 rack 0o12 faulted\n", "'5 rack' is not a time in whole seconds, as '5 s' (line 1)"},
        {"at 5 s\n", "an event must follow the time (rack, bt or counter) (line 1)"},
        {"at 5 s lamp 3 on\n", "unknown event 'lamp' (rack, bt or counter) (line 1)"},
        {"at 5 s rack 12 faulted\n", "rack '12' is not an octal rack number 0o00 to 0o76 (line 1)"},
        {"at 5 s rack 0o77 faulted\n",
         "rack '0o77' is not an octal rack number 0o00 to 0o76 (line 1)"},
        {"at 5 s rack 0o18 faulted\n",
         "rack '0o18' is not an octal rack number 0o00 to 0o76 (line 1)"},
        {"at 5 s rack 0o12 group 3 faulted\n",
         "group '3' is not a start I/O group (0, 2, 4 or 6) (line 1)"},
        {"at 5 s rack 0o12 down\n", "'down' is not ok, faulted or error (line 1)"},
        {"at 5 s rack 0o12\n", "'' is not ok, faulted or error (line 1)"},
        {"at 5 s rack 0o12 faulted now\n", "unexpected 'now' at the end of the line (line 1)"},
        {"at 5 s bt 0o02 group 8 slot 0 btr error\n",
         "group '8' is not an I/O group (0 to 7) (line 1)"},
        {"at 5 s bt 0o02 slot 0 btr error\n", "'group' expected, found 'slot' (line 1)"},
        {"at 5 s bt 0o02 group 1 slot 2 btr error\n", "slot '2' is not 0 or 1 (line 1)"},
        {"at 5 s bt 0o02 group 1 slot 0 bt error\n", "'bt' is not btr or btw (line 1)"},
        {"at 8 s counter Rx Errors +3\n",
         "unknown counter 'Rx' (Tx, RxGood, RxTout, RxBadCrc, RxNoise, RxAbort, PrtclErr, "
         "PrtclMsk, UpdAvg, UpdMin, UpdMax) (line 1)"},
        {"at 8 s counter RxBadCrc 3\n", "'3' is not +N or = N (N from 0 to 65535) (line 1)"},
        {"at 0x10 s rack 0o12 ok\n", "'0x10' is not a time in whole seconds, as '5 s' (line 1)"},
        {"at 0x10s rack 0o12 ok\n", "'0x10s' is not a time in whole seconds, as '5 s' (line 1)"},
        {"at 8 s counter Tx = 0x10\n", "'=0x10' is not +N or = N (N from 0 to 65535) (line 1)"},
        {"at 8 s counter Tx +0x1\n", "'+0x1' is not +N or = N (N from 0 to 65535) (line 1)"},
        {"at 8 s counter RxBadCrc +65536\n",
         "'+65536' is not +N or = N (N from 0 to 65535) (line 1)"},
        {"at 1 s rack 0o12 ok\nrepeat every 60 s\nrepeat every 30 s\n",
         "repeat given twice (first on line 2) (line 3)"},
        {"at 1 s rack 0o12 ok\nrepeat 60 s\n", "'repeat every TIME' expected (line 2)"},
        {"at 1 s rack 0o12 ok\nrepeat every 0 s\n",
         "the repeat period must be at least 1 s (line 2)"},
        {"at 5 s rack 0o12 ok\nat 65 s rack 0o12 faulted\nrepeat every 60 s\n",
         "at 65 s is not within the repeat period of 60 s (line 2)"},
        {"# nothing\n\n", "no events: a line is 'at TIME EVENT', as 'at 5 s rack 0o12 faulted'"},
    };
    for (const Case& c : cases) {
        SimScenario scenario;
        // A fresh scenario for every case, so nothing is carried over from an earlier text. The
        // failing text is printed beside the mismatch.
        EXPECT_EQ(ParseSimScenario(c.Text, scenario), c.Error) << c.Text;
    }
}

// A leading zero changes nothing: "010" is ten seconds or ten counts, and
// "08" is eight, as anyone typing a time reads them.
TEST(SimScenario, TimesAndCountsAreDecimalWithLeadingZeros) {
    // If these numbers were read as octal, 08 and 09 would be errors and 010 would mean eight.
    // Read as decimal they give 10, 8 and 9, and 060 gives a period of 60.
    SimScenario scenario;
    ASSERT_EQ(ParseSimScenario("at 010 s counter Tx = 010\n"
                               "at 08s counter RxGood +09\n"
                               "repeat every 060 s\n",
                               scenario),
              "");
    EXPECT_EQ(scenario.RepeatSeconds, 60u);
    ASSERT_EQ(scenario.Events.size(), 2u);
    EXPECT_EQ(scenario.Events[0].AtSecond, 10u);
    EXPECT_EQ(scenario.Events[0].Value, 10u);
    // Events keep their file order rather than time order: the 10 s event stays ahead of the 8 s
    // one.
    EXPECT_EQ(scenario.Events[1].AtSecond, 8u);
    EXPECT_EQ(scenario.Events[1].Value, 9u);
}

TEST(SimScenario, TheExampleReadsAsWritten) {
    SimScenario scenario;
    // The parser accepts capitalised keywords, lower-case counter names, CRLF line endings,
    // trailing # comments and 8s with no space before the unit.
    ASSERT_EQ(ParseSimScenario("At 5 s rack 0o12 faulted   # rack 12 drops out\r\n"
                               "at 8s counter rxbadcrc +3\r\n"
                               "at 20 s BT 0o02 group 1 slot 0 BTR error\r\n"
                               "at 21 s rack 0o12 group 4 ok\r\n"
                               "at 22 s counter PrtclMsk = 4\r\n"
                               "repeat every 60 s\r\n",
                               scenario),
              "");
    EXPECT_EQ(scenario.RepeatSeconds, 60u);
    ASSERT_EQ(scenario.Events.size(), 5u);
    const ScenarioEvent& rack = scenario.Events[0];
    EXPECT_EQ(rack.AtSecond, 5u);
    EXPECT_EQ(rack.Kind, ScenarioKind::Rack);
    EXPECT_EQ(rack.Rack, Rack12);
    // A rack event with no group covers all four start groups, mask 0xF. A named start group sets
    // bit group/2, so group 4 gives 1 << 2, as in Events[3].
    EXPECT_EQ(rack.StartGroups, 0xFu);
    EXPECT_FALSE(rack.Ok);
    // Text drops the time and the trailing comment, leaving the event that is logged when it
    // fires.
    EXPECT_EQ(rack.Text, "rack 0o12 faulted");
    const ScenarioEvent& counter = scenario.Events[1];
    EXPECT_EQ(counter.Kind, ScenarioKind::Counter);
    EXPECT_STREQ(DiagFields[counter.Field].Name, "RxBadCrc");
    EXPECT_TRUE(counter.Add);
    EXPECT_EQ(counter.Value, 3u);
    const ScenarioEvent& bt = scenario.Events[2];
    EXPECT_EQ(bt.Kind, ScenarioKind::Bt);
    EXPECT_EQ(bt.Rack, Rack02);
    // The slot bit is group * 2 + slot: group 1 slot 0 is bit 2, and group 7 slot 1 is bit 15, the
    // 0x8000 in the next test.
    EXPECT_EQ(bt.Slots, 1u << 2); // group 1, slot 0
    EXPECT_FALSE(bt.Btw);
    // Line is 1-based, so the third line of the text is 3.
    EXPECT_EQ(bt.Line, 3u);
    EXPECT_EQ(scenario.Events[3].StartGroups, 1u << 2); // start group 4
    EXPECT_TRUE(scenario.Events[3].Ok);
    // An = value sets Add to false, so the counter takes the value instead of adding it.
    EXPECT_FALSE(scenario.Events[4].Add);
    EXPECT_EQ(scenario.Events[4].Value, 4u);
}

// A steady adapter, so that only the scenario moves the record.
TEST(SimScenario, EventsFireAtTheirSecondsAndRepeat) {
    // Trace over a 5 s period. At 0 s every group is ok (0xF). At 2 s group 2 faults, clearing bit
    // 1 (0xD), and RxBadCrc gains 3. At 3 s the group 7 slot 1 btw bit sets 0x8000. At 4 s the
    // rack is all ok again. At 7 s the same events repeat and RxBadCrc reaches 6.
    auto module = Adapter("at 0 s rack 0o12 ok\n"
                          "at 2 s rack 0o12 group 2 faulted\n"
                          "at 2 s counter RxBadCrc +3\n"
                          "at 3 s bt 0o12 group 7 slot 1 btw ok\n"
                          "at 4 s rack 0o12 ok\n"
                          "repeat every 5 s\n",
                          true);
    struct Second {
        unsigned Groups;
        std::uint16_t RxBadCrc;
        std::uint16_t Btw;
    };
    // Seconds 0 to 11: the events of 0 s fire again at 5 s and 10 s.
    const Second expected[] = {
        {0xF, 0, 0},      {0xF, 0, 0},      {0xD, 3, 0},      {0xD, 3, 0x8000},
        {0xF, 3, 0x8000}, {0xF, 3, 0x8000}, {0xF, 3, 0x8000}, {0xD, 6, 0x8000},
        {0xD, 6, 0x8000}, {0xF, 6, 0x8000}, {0xF, 6, 0x8000}, {0xF, 6, 0x8000},
    };
    for (unsigned second = 0; second < std::size(expected); ++second) {
        // Second 0 is read without a tick, because StartScenario has already fired the 0 s event.
        // Every later second is one Tick.
        if (second > 0) {
            Tick(*module);
        }
        const GlobalDiagRecord r = Reported(*module);
        EXPECT_EQ(RackStartGroups(r, Rack12), expected[second].Groups) << second;
        EXPECT_EQ(r.RxBadCrc, expected[second].RxBadCrc) << second;
        EXPECT_EQ(r.Rack[Rack12].BtwBits, expected[second].Btw) << second;
    }
    // Each fired event is recorded as "scenario line N: text". The first five entries are the
    // first period, and the two 2 s events appear in file order.
    const std::vector<std::string> firstRound(module->Happenings.begin(),
                                              module->Happenings.begin() + 5);
    EXPECT_EQ(firstRound, (std::vector<std::string>{
                              "scenario line 1: rack 0o12 ok",
                              "scenario line 2: rack 0o12 group 2 faulted",
                              "scenario line 3: counter RxBadCrc +3",
                              "scenario line 4: bt 0o12 group 7 slot 1 btw ok",
                              "scenario line 5: rack 0o12 ok",
                          }));
    // Twice all five, then the event of 0 s at 10 s.
    EXPECT_EQ(module->Happenings.size(), 5u + 5u + 1u);
}

// The moving record sets rack 02's status and walks its block transfers
// every second; what the scenario holds stays held, and the counters it
// moves are still cleared by the clear command.
TEST(SimScenario, HeldStatesOutlastTheRecordsOwnMotion) {
    // Not steady, so the record moves on its own every second. There is no repeat, so each event
    // fires only once.
    auto module = Adapter("at 1 s rack 0o02 faulted\n"
                          "at 1 s bt 0o02 group 0 slot 0 btr error\n"
                          "at 1 s bt 0o02 group 0 slot 1 btr error\n"
                          "at 1 s counter RxAbort = 65535\n"
                          "at 2 s counter RxAbort +2\n",
                          false);
    // The first tick reaches second 1, so the four 1 s events have fired before the loop's first
    // read.
    Tick(*module);
    for (int second = 1; second <= 20; ++second) {
        const GlobalDiagRecord r = Reported(*module);
        EXPECT_EQ(RackStartGroups(r, Rack02), 0u) << second;
        // The two held btr errors clear bits 0 and 1, group 0 slots 0 and 1, whatever the record's
        // walk sets in them.
        EXPECT_EQ(r.Rack[Rack02].BtrBits & 0x3, 0) << second;
        if (second == 1) {
            EXPECT_EQ(r.RxAbort, 65535);
        }
        if (second == 2) {
            // 65535 + 2 wraps within 16 bits to 1.
            EXPECT_EQ(r.RxAbort, 1); // wrapped
        }
        Tick(*module);
    }
    // The record itself shows the rack up: only the report holds it down.
    GlobalDiagRecord own;
    // DiagRecord holds the module's own bytes without the scenario's holds, and there rack 02 does
    // have start groups set.
    std::memcpy(&own, module->DiagRecord.data(), sizeof own);
    EXPECT_NE(RackStartGroups(own, Rack02), 0u);

    const SimCommand* clear = FindSimCommand(CmdClearDiagCounters);
    SimReply reply;
    clear->Handler(*module, SimRequest{RequestHeader(CmdClearDiagCounters, 0), nullptr, 0}, reply);
    // The clear command zeroes the counter in the report as well, even though a scenario event set
    // it: counters are not held again after a clear.
    EXPECT_EQ(Reported(*module).RxAbort, 0);
}

// Each case runs the real program, which must refuse before it ever listens. The exit code is 1
// when the scenario file cannot be opened or parsed, and 2 for a usage error. File errors name the
// option and the path, then give the parser's message with its line number.
TEST(SimScenario, TheProgramRefusesAScenarioItCannotPlay) {
    TempFolder folder;
    folder.Write("bad.txt", "at 5 s rack 0o12 faulted\nat 6 s rack 0o12 sideways\n");
    folder.Write("good.txt", "at 5 s rack 0o12 faulted\n");
    struct Case {
        std::vector<std::string> Args;
        int Exit;
        std::string Err;
    };
    const Case cases[] = {
        {{"--bind", "127.0.17.10", "--type", "adapter", "--scenario", folder.Path() + "/bad.txt"},
         1,
         "telva-sim: --scenario " + folder.Path() +
             "/bad.txt: 'sideways' is not ok, faulted or error (line 2)\n"},
        {{"--bind", "127.0.17.10", "--type", "adapter", "--scenario", folder.Path() + "/none.txt"},
         1,
         "telva-sim: --scenario: cannot open '" + folder.Path() + "/none.txt'\n"},
        {{"--bind", "127.0.17.10", "--scenario", folder.Path() + "/good.txt"},
         2,
         "telva-sim: --scenario needs --type adapter\n"},
    };
    for (const Case& c : cases) {
        SimProcess sim(c.Args);
        EXPECT_FALSE(sim.Listening());
        // Stop returns the program's exit code, which is compared here.
        EXPECT_EQ(sim.Stop(), c.Exit) << c.Err;
        EXPECT_EQ(sim.Err(), c.Err);
    }
}

TEST(SimScenario, TheLogHasTimesClientsConnectionsAndScenarioEvents) {
    TempFolder folder;
    // Two events, rack ok at 0 s and faulted at 1 s. With --steady, the scenario alone drives the
    // log's scenario lines.
    folder.Write("drop.txt", "at 0 s rack 0o12 ok\nat 1 s rack 0o12 faulted\n");
    SimProcess sim({"--bind", "127.0.17.11", "--type", "adapter", "--steady", "--scenario",
                    folder.Path() + "/drop.txt"});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    {
        // The connection lives in its own scope, so it is gone before the wait below begins.
        ModuleConnection connection(AdapterModuleSetting);
        ASSERT_EQ(connection.CheckModule(0x7F00110Bu), "");
        std::uint8_t record[GlobalDiagBytes];
        EXPECT_EQ(connection.ReadGlobalDiag(record), "");
        connection.Disconnect();
    }
    // Until the event at 1 s has fired and the closed connection is seen.
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(sim.Stop(), 0);
    const std::string time = TimePattern;
    const std::string peer = R"(127\.0\.0\.1:\d+)";
    const std::vector<std::string> patterns = {
        time + " scenario line 1: rack 0o12 ok",      time + " " + peer + " connected",
        time + " " + peer + " 0x0101 ReadModuleInfo", time + " " + peer + " 0x012C ReadGlobalDiag",
        time + " " + peer + " disconnected",          time + " scenario line 2: rack 0o12 faulted",
    };
    std::vector<std::string> log = sim.Log();
    // The event at 1 s and the disconnection come in either order.
    if (log.size() == 6 && log[4].find("scenario") != std::string::npos) {
        std::swap(log[4], log[5]);
    }
    ASSERT_EQ(log.size(), patterns.size()) << testing::PrintToString(sim.Log());
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_TRUE(std::regex_match(log[i], std::regex(patterns[i]))) << log[i];
    }
    // Lines() is expected to list only the two commands, as code and name, with no time, peer,
    // connection or scenario entries.
    EXPECT_EQ(sim.Lines(),
              (std::vector<std::string>{"0x0101 ReadModuleInfo", "0x012C ReadGlobalDiag"}));
}

TEST(SimScenario, EachRandomFaultIsNamedAfterItsCommand) {
    // random=100 faults every reply, and --seed 17 makes the sequence of chosen faults the same on
    // every run.
    SimProcess sim({"--bind", "127.0.17.12", "--fault", "random=100", "--seed", "17"});
    ASSERT_TRUE(sim.Listening()) << sim.Err();
    constexpr int Requests = 24;
    for (int i = 0; i < Requests; ++i) {
        AskOnce("127.0.17.12");
    }
    EXPECT_EQ(sim.Stop(), 0);
    const std::regex command(std::string(TimePattern) +
                             R"( (127\.0\.0\.1:\d+) 0x0101 ReadModuleInfo)");
    const std::regex fault(
        std::string(TimePattern) +
        R"( (127\.0\.0\.1:\d+) random fault: (status=0x0500|stall|fragment=\d+|extra-message|close))");
    std::set<std::string> names;
    int faults = 0;
    const std::vector<std::string>& log = sim.Log();
    for (std::size_t i = 0; i < log.size(); ++i) {
        std::smatch asked;
        if (!std::regex_match(log[i], asked, command)) {
            continue;
        }
        std::smatch named;
        // Each command line must be followed directly by its fault line. A command on the last log
        // line fails the test.
        ASSERT_LT(i + 1, log.size());
        ASSERT_TRUE(std::regex_match(log[i + 1], named, fault)) << log[i + 1];
        EXPECT_EQ(named[1], asked[1]) << "the fault's client is the command's";
        // Cuts at '=', so status=0x0500 and fragment=N count as the kinds status and fragment.
        names.insert(named[2].str().substr(0, named[2].str().find('=')));
        ++faults;
    }
    // Every one of the 24 requests must be logged and faulted once.
    EXPECT_EQ(faults, Requests);
    // With one fault of five kinds on every reply, 24 replies show most kinds.
    EXPECT_GE(names.size(), 3u);
}
