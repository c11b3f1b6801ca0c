// corvane-cli info --json against the telva-sim program (127.0.16.2 ..
// 127.0.16.4), parsed with the library that writes it.
#include "CliRun.h"
#include "SimProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The output is compared as parsed JSON, so key order and spacing do not matter, only names and
// values; the simulator, given no type, reports type 25, generation 4 and telva2 true.
TEST(CliInfoJson, TheIdentityAsNumbersAndNames) {
    SimProcess sim({"--bind", "127.0.16.2", "--name", "Press 9"});
    ASSERT_TRUE(sim.Listening());
    CliResult r = RunCli({"info", "--ip", "127.0.16.2", "--json"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(json::parse(r.Out), json::parse(R"({"name": "Press 9", "module_type": 25,
        "module_type_name": "TELVA-AB-RIO-SCAN", "generation": 4, "telva2": true})"));
}

// The wrong firmware still names itself, as the text does, and the run fails.
TEST(CliInfoJson, AModuleOfTheWrongTypeOrAnUnknownOne) {
    // The adapter has the wrong module type for info, and the generation of 2 must come out as
    // telva2 false.
    SimProcess adapter(
        {"--bind", "127.0.16.3", "--name", "Vozi", "--type", "adapter", "--generation", "2"});
    // This module's name holds an escape byte and its type, 7, has no name in the expected output.
    SimProcess unknown({"--bind", "127.0.16.4", "--name", "X\x1b[2J", "--type", "7"});
    ASSERT_TRUE(adapter.Listening());
    ASSERT_TRUE(unknown.Listening());
    CliResult r = RunCli({"info", "--ip", "127.0.16.3", "--json"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(json::parse(r.Out), json::parse(R"({"name": "Vozi", "module_type": 26,
        "module_type_name": "TELVA-AB-RIO-VOZI", "generation": 2, "telva2": false})"));
    EXPECT_EQ(r.Err, "TELVA-IP Check: ERROR: TELVA-AB-RIO-VOZI Module Found (Expected "
                     "TELVA-AB-RIO-SCAN)\n");

    r = RunCli({"info", "--ip", "127.0.16.4", "--json"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Out.find("\"X\\u001b[2J\""), std::string::npos) << r.Out;
    json doc = json::parse(r.Out);
    EXPECT_EQ(doc["module_type"], 7);
    // On a non-const json, operator[] inserts null for a missing key, so this passes whether
    // module_type_name is null or absent.
    EXPECT_EQ(doc["module_type_name"], nullptr);
}

} // namespace
