// The nearest command to one mistyped.

#include "CliUsage.h"

#include <gtest/gtest.h>

namespace {

// Each case passes only when NearestName returns exactly the expected string. An empty expectation
// means the typed word gets no suggestion. The cases cover transposed letters, dropped letters,
// short prefixes, one extra letter and unrelated words.
TEST(NearestName, SuggestsOnlyWhatIsNear) {
    const std::vector<std::string> commands = {"check",  "format",         "map",    "tree",
                                               "info",   "export-aliases", "params", "download",
                                               "upload", "autoconfigure"};
    struct Case {
        const char* Typed;
        const char* Nearest;
    } cases[] = {
        {"chek", "check"},
        {"chekc", "check"},
        {"fromat", "format"},
        {"downlaod", "download"},
        {"uplod", "upload"},
        {"exp", "export-aliases"},
        {"auto", "autoconfigure"},
        {"param", "params"},
        {"mpa", "map"},
        {"frobnicate", ""},
        {"x", ""},
        {"", ""},
        {"autoconfigured", "autoconfigure"},
        {"tre", "tree"},
        {"diagnose", ""},
    };
    for (const Case& c : cases) {
        // Streaming the typed word names the failing case, since all cases share one test.
        EXPECT_EQ(NearestName(c.Typed, commands), c.Nearest) << c.Typed;
    }
}

} // namespace
