// Where the shipped templates are found: beside the program, else in the
// installed data folder, which makes the program an installed one.

#include "TemplatesLocation.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>

namespace fs = std::filesystem;

namespace {

struct LocationCase {
    const char* name;
    const char* present;  // folders (ending in '/') or files made under <prefix>
    const char* expected; // under <prefix>
    bool installed;       // InstallationPrefix names <prefix>
};

// The program lies in <prefix>/bin.
const LocationCase locationCases[] = {
    {"BesideOnly", "bin/Templates/", "bin/Templates", false},
    {"InstalledOnly", "share/telva-ab-rio/Templates/", "share/telva-ab-rio/Templates", true},
    {"BothPreferBeside", "bin/Templates/ share/telva-ab-rio/Templates/", "bin/Templates", false},
    {"NeitherNamesBeside", "", "bin/Templates", false},
    {"BesideIsAFile", "bin/Templates share/telva-ab-rio/Templates/", "share/telva-ab-rio/Templates",
     true},
    {"InstalledIsAFile", "share/telva-ab-rio/Templates", "bin/Templates", false},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LocationCase& c, std::ostream* out) {
    *out << c.name;
}

class TemplatesLocation : public testing::TestWithParam<LocationCase> {};

TEST_P(TemplatesLocation, FindsTheFirstFolderThatExists) {
    const LocationCase& c = GetParam();
    TempFolder prefix;
    fs::create_directories(prefix.Path() + "/bin");
    std::string present = c.present;
    std::size_t start = 0;
    while (start < present.size()) {
        std::size_t end = present.find(' ', start);
        if (end == std::string::npos) {
            end = present.size();
        }
        std::string entry = present.substr(start, end - start);
        start = end + 1;
        if (entry.back() == '/') {
            fs::create_directories(prefix.Path() + "/" + entry);
        } else {
            fs::create_directories(fs::path(prefix.Path() + "/" + entry).parent_path());
            prefix.Write(entry, "");
        }
    }
    EXPECT_EQ(LocateTemplatesFolder(prefix.Path() + "/bin"), prefix.Path() + "/" + c.expected);
    EXPECT_EQ(InstallationPrefix(prefix.Path() + "/bin"), c.installed ? prefix.Path() : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, TemplatesLocation, testing::ValuesIn(locationCases),
                         [](const testing::TestParamInfo<LocationCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
