/*
 * Gives each test a directory of its own under gtest's TempDir, named from the suite, the test and
 * the process id. Any leftover directory is removed before it is created again, and the destructor
 * removes it too. Write, Read and Exists take file names relative to that directory.
 */
#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(getpid());
    // A '/', as in gtest's parameterized test names, would otherwise be taken as a subfolder.
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    path_ = (fs::path(testing::TempDir()) / name).string();
    // Clears anything left under the same name by an earlier run, so a test never sees stale
    // files.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& fileName, const std::string& bytes) const {
    std::ofstream out(fs::path(path_) / fileName, std::ios::binary | std::ios::trunc);
    out << bytes;
    // ASSERT_TRUE in a void function returns from Write only; the calling test keeps running, with
    // the failure recorded.
    ASSERT_TRUE(out.good()) << fileName;
}

std::string TempFolder::Read(const std::string& fileName) const {
    std::ifstream in(fs::path(path_) / fileName, std::ios::binary);
    // A file that cannot be opened reads back as an empty string, because both iterators then
    // compare equal.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempFolder::Exists(const std::string& fileName) const {
    return fs::exists(fs::path(path_) / fileName);
}
