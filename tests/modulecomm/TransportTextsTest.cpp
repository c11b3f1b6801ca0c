/*
 * Checks the text tables of the module link: socket error numbers to messages, errno values to
 * those same numbers for the connect path and for other socket calls, and module status words to
 * messages, with a fallback text for anything not in a table.
 */
#include "ModuleStatusText.h"
#include "SocketErrors.h"
#include "posix/SocketErrno.h"

#include <gtest/gtest.h>

#include <cerrno>

// Numbers with no entry, zero and negatives included, fall back to the number in signed decimal,
// so -3 gives "Unknown Socket Error -3".
TEST(SocketErrorTextTest, KnownAndUnknownNumbers) {
    struct Case {
        int Error;
        const char* Text;
    };
    const Case cases[] = {
        {10004, "Interrupted system call"},
        {10035, "Operation would block"},
        {10038, "Socket operation on nonsocket (TELVA Socket May be in use)"},
        {10056, "Socket is already connected"},
        {10061, "Connection refused"},
        {10093, "Winsock not initialized WSAEDISCON 10101 Disconnect"},
        {11004, "Valid name, no data record of requested type"},
        {10101, "Unknown Socket Error 10101"},
        {0, "Unknown Socket Error 0"},
        {-3, "Unknown Socket Error -3"},
    };
    for (const Case& c : cases) {
        // Streaming the number names the failing case, since every case goes through this one
        // assertion.
        EXPECT_EQ(SocketErrorText(c.Error), c.Text) << c.Error;
    }
}

TEST(SocketErrorTextTest, ErrnoIsMappedOntoTheMessageNumbers) {
    // A pending connect is would-block for the connect loop, whatever the platform calls it.
    EXPECT_EQ(ConnectErrorFromErrno(EINPROGRESS), 10035);
    EXPECT_EQ(ConnectErrorFromErrno(EALREADY), 10035);
    EXPECT_EQ(ConnectErrorFromErrno(EWOULDBLOCK), 10035);
    EXPECT_EQ(ConnectErrorFromErrno(EISCONN), 10056);
    EXPECT_EQ(ConnectErrorFromErrno(ECONNREFUSED), 10061);
    EXPECT_EQ(ConnectErrorFromErrno(EINVAL), 10022);
    // The general mapping turns EAGAIN into the same 10035 that the connect mapping gives
    // EWOULDBLOCK and EINPROGRESS, so both paths report the same message.
    EXPECT_EQ(SocketErrorFromErrno(EAGAIN), 10035);
    EXPECT_EQ(SocketErrorFromErrno(ECONNRESET), 10054);
    EXPECT_EQ(SocketErrorFromErrno(EPIPE), 10058);
    EXPECT_EQ(SocketErrorFromErrno(ETIMEDOUT), 10060);
    EXPECT_EQ(SocketErrorFromErrno(EHOSTUNREACH), 10065);
}

TEST(ModuleStatusTextTest, EveryWordOfTheTable) {
    EXPECT_EQ(ModuleStatusText(0x0100), "Bad Command");
    EXPECT_EQ(ModuleStatusText(0x0200), "Bad Argument");
    EXPECT_EQ(ModuleStatusText(0x0300), "Operation Not Allowed in RUN mode");
    EXPECT_EQ(ModuleStatusText(0x0400), "Operation Not Allowed in PROG mode");
    EXPECT_EQ(ModuleStatusText(0x0500), "TELVA Busy");
    EXPECT_EQ(ModuleStatusText(0x0600), "Operation Failed");
    // A status word outside the table prints as four lower-case hex digits padded with zeros:
    // 0x0701 gives "0701" and 0xBEEF gives "beef".
    EXPECT_EQ(ModuleStatusText(0x0701), "Unknown TELVA Error 0701");
    EXPECT_EQ(ModuleStatusText(0xBEEF), "Unknown TELVA Error beef");
}
