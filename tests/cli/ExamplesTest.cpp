// The shipped example projects read cleanly with the shipped templates and
// are already in the writer's form.

#include "CliRun.h"

#include <gtest/gtest.h>

namespace {

TEST(CliExamples, ReadWithoutMessagesAndAreInWriterForm) {
    for (const char* name : {"Press-Line-4.TelvaAbRioScan"}) {
        std::string path = std::string(EXAMPLES) + "/" + name;
        CliResult r = RunCli({"check", path});
        EXPECT_EQ(r.Exit, 0) << name;
        EXPECT_EQ(r.Err, "") << name;
        EXPECT_NE(r.Out.find("unmapped items: 0"), std::string::npos) << name;
        r = RunCli({"format", path});
        EXPECT_EQ(r.Out, ReadFile(path)) << name;
    }
}

} // namespace
