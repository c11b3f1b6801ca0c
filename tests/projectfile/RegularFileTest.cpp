// Reading a file someone else put in place: regular files only, links
// followed, never blocking on a pipe, never past the limit.

#include "RegularFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that claims this size without taking the disk space.
void MakeSparse(const std::string& path, off_t bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, bytes), 0);
    ::close(fd);
}

TEST(ReadRegularFile, TakesRegularFilesOnly) {
    TempFolder folder;
    const std::string dir = folder.Path() + "/";
    folder.Write("plain", "line one\r\nline two\r\n");
    folder.Write("empty", "");
    ASSERT_EQ(::symlink((dir + "plain").c_str(), (dir + "link").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir + "zero").c_str()), 0);
    ASSERT_EQ(::symlink((dir + "nowhere").c_str(), (dir + "dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir + "fifo").c_str(), 0644), 0);
    ASSERT_EQ(::mkdir((dir + "folder").c_str(), 0755), 0);
    MakeSparse(dir + "sparse", off_t{20} << 30);

    struct Case {
        const char* Name;
        int Error;
        const char* Contents;
    };
    const Case cases[] = {
        {"plain", 0, "line one\r\nline two\r\n"},
        {"empty", 0, ""},
        {"link", 0, "line one\r\nline two\r\n"},
        {"zero", NotRegularFile, ""},
        {"fifo", NotRegularFile, ""},
        {"folder", EISDIR, ""},
        {"missing", ENOENT, ""},
        {"dangling", ENOENT, ""},
        {"sparse", EFBIG, ""},
    };
    for (const Case& c : cases) {
        std::string contents = "left over";
        EXPECT_EQ(ReadRegularFile(dir + c.Name, 1024, contents), c.Error) << c.Name;
        EXPECT_EQ(contents, c.Contents) << c.Name;
    }
}

TEST(ReadRegularFile, RefusesOneByteBeyondTheLimit) {
    TempFolder folder;
    folder.Write("limit", std::string(4096, 'a'));
    folder.Write("over", std::string(4097, 'a'));
    std::string contents;
    EXPECT_EQ(ReadRegularFile(folder.Path() + "/limit", 4096, contents), 0);
    EXPECT_EQ(contents.size(), 4096u);
    EXPECT_EQ(ReadRegularFile(folder.Path() + "/over", 4096, contents), EFBIG);
    EXPECT_EQ(contents, "");
}

// Kernel files say they are empty and then deliver text: the limit holds
// while reading, not only against the size the file claims.
TEST(ReadRegularFile, TheLimitHoldsForFilesThatClaimNoSize) {
    std::string contents;
    EXPECT_EQ(ReadRegularFile("/proc/self/status", 16, contents), EFBIG);
    EXPECT_EQ(contents, "");
    ASSERT_EQ(ReadRegularFile("/proc/self/status", 1 << 20, contents), 0);
    EXPECT_EQ(contents.rfind("Name:", 0), 0u);
}

TEST(ReadRegularFile, ReasonsInWords) {
    EXPECT_EQ(RegularFileErrorText(NotRegularFile), "Not a regular file");
    EXPECT_EQ(RegularFileErrorText(EFBIG), "File too large");
    EXPECT_EQ(RegularFileErrorText(EISDIR), "Is a directory");
    EXPECT_EQ(RegularFileErrorText(ENOENT), "No such file or directory");
}

} // namespace
