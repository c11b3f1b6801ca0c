// The transport against telva-sim and a scripted fake, each test on its own
// loopback address (127.0.0.2 .. 127.0.0.30 here).
#include "ModuleConnection.h"
#include "ScriptedPeer.h"
#include "SimRunner.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

SimOptions WithFaults(std::vector<std::string> faults, std::string type = "scanner") {
    SimOptions options;
    options.Type = std::move(type);
    options.Name = "Line 4 Scanner";
    options.Generation = 4;
    options.Faults = std::move(faults);
    return options;
}

// A bare request as the programs build them, with a short timeout where a
// test waits for one on purpose.
std::string Bare(ModuleConnection& connection, std::uint16_t cmd, std::size_t replyBytes = 12,
                 int timeoutMs = CommandTimeoutMs) {
    // The request is a header with a payload length of 0. The size of the reply buffer sets how
    // much ExecuteCommand has room for, and the tests shrink or enlarge it to provoke timeouts.
    std::uint8_t request[BrmHeaderBytes];
    WriteHeader(request, RequestHeader(cmd, 0));
    std::vector<std::uint8_t> reply(replyBytes);
    return connection.ExecuteCommand(request, reply, timeoutMs);
}

std::vector<std::uint8_t> ScannerInfoReply() {
    // Only byte 12 of the payload is set: 25 is what Info().ModuleType reads back for a scanner.
    std::vector<std::uint8_t> info(ModuleInfoBytes, 0);
    info[12] = 25;
    return ReplyBytes(ReplyBytesModuleInfo, 0, info);
}

// Polls up to 200 times at 5 ms intervals, about one second in all, and returns as soon as a close
// is reported.
bool WaitForCloseNotification(ModuleConnection& connection) {
    for (int i = 0; i < 200; ++i) {
        if (connection.PollCloseNotification()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace

TEST(ModuleConnectionTest, CheckModuleConnectsAndReadsTheIdentity) {
    SimRunner sim("127.0.0.2", WithFaults({}));
    ModuleConnection connection(ScannerModuleSetting);

    EXPECT_EQ(connection.CheckModule(Loopback(2)), "");
    EXPECT_EQ(connection.ConnectedAddress(), Loopback(2));
    EXPECT_EQ(connection.Info().ModuleType, 25u);
    EXPECT_EQ(connection.Info().Generation, 4);
    EXPECT_EQ(ModuleNameText(connection.Info()), "Line 4 Scanner");
    EXPECT_TRUE(IsTelva2(connection.Info()));
    // CheckModule sent exactly one command, the identity read.
    EXPECT_EQ(sim.Lines(), std::vector<std::string>{"0x0101 ReadModuleInfo"});
}

// The system would connect 0.0.0.0 to this machine, where another program
// may listen; it is refused as an address not configured, before any socket.
TEST(ModuleConnectionTest, AddressZeroIsRefusedAsUnconfigured) {
    for (const ModuleTypeSetting& setting : {ScannerModuleSetting, AdapterModuleSetting}) {
        ModuleConnection connection(setting);
        // The address is refused before any socket is made, so the connected address and the
        // identity both stay zero.
        EXPECT_EQ(connection.CheckModule(0),
                  "Unable to Connect to TELVA Module (Check IP Configuration)");
        EXPECT_EQ(connection.ConnectedAddress(), 0u);
        EXPECT_EQ(connection.Info().ModuleType, 0u);
    }
}

TEST(ModuleConnectionTest, CheckModuleOnTheConnectedAddressOnlyReadsTheIdentity) {
    SimRunner sim("127.0.0.3", WithFaults({}));
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(3)), "");
    ASSERT_EQ(connection.CheckModule(Loopback(3)), "");
    // A second check on the same address reuses the open connection: one accept, two identity
    // reads.
    EXPECT_EQ(sim.Accepted(), 1u);
    EXPECT_EQ(sim.Lines().size(), 2u);
}

TEST(ModuleConnectionTest, WrongFirmwareIsRefusedButTheIdentityStays) {
    struct Case {
        unsigned Address;
        const char* SimType;
        const ModuleTypeSetting* Setting;
        const char* Text;
    };
    // A known but wrong type names the module found. Types 99 and 0 give only "Not Found".
    const Case cases[] = {
        {4, "adapter", &ScannerModuleSetting,
         "ERROR: TELVA-AB-RIO-VOZI Module Found (Expected TELVA-AB-RIO-SCAN)"},
        {5, "99", &ScannerModuleSetting, "ERROR: TELVA-AB-RIO-SCAN Module Not Found"},
        {6, "scanner", &AdapterModuleSetting,
         "ERROR: TELVA-AB-RIO-SCAN Module Found (Expected TELVA-AB-RIO-VOZI)"},
        {7, "0", &AdapterModuleSetting, "ERROR: TELVA-AB-RIO-VOZI Module Not Found"},
    };
    for (const Case& c : cases) {
        SimRunner sim(LoopbackText(c.Address), WithFaults({}, c.SimType));
        ModuleConnection connection(*c.Setting);
        EXPECT_EQ(connection.CheckModule(Loopback(c.Address)), c.Text) << c.SimType;
        // The identity read and the connection are both kept after the refusal.
        EXPECT_EQ(ModuleNameText(connection.Info()), "Line 4 Scanner") << c.SimType;
        EXPECT_EQ(connection.ConnectedAddress(), Loopback(c.Address)) << c.SimType;
    }
}

TEST(ModuleConnectionTest, AdapterSettingAcceptsAnAdapter) {
    SimRunner sim("127.0.0.8", WithFaults({}, "adapter"));
    ModuleConnection connection(AdapterModuleSetting);
    EXPECT_EQ(connection.CheckModule(Loopback(8)), "");
    EXPECT_EQ(connection.Info().ModuleType, 26u);
}

TEST(ModuleConnectionTest, StatusWordsBecomeTheirTexts) {
    SimRunner sim("127.0.0.9", WithFaults({"status@0x0123=0x0500", "status@0x0124=0x0701",
                                           "status@0x0125=0x0300"}));
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(9)), "");
    EXPECT_EQ(connection.StartEdits(), "TELVA Busy");
    // A status word with no known text is shown as "Unknown TELVA Error" followed by its hex
    // digits.
    EXPECT_EQ(connection.ClearRioConfig(), "Unknown TELVA Error 0701");
    EXPECT_EQ(connection.EndRioEdits(), "Operation Not Allowed in RUN mode");
    // A refusal is an answer: the connection stays.
    EXPECT_EQ(connection.ConnectedAddress(), Loopback(9));
}

TEST(ModuleConnectionTest, AFragmentedReplyIsAssembled) {
    // The simulator splits its reply into pieces, and the name must still come through whole.
    SimRunner sim("127.0.0.10", WithFaults({"fragment=1"}));
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(10)), "");
    EXPECT_EQ(ModuleNameText(connection.Info()), "Line 4 Scanner");
}

TEST(ModuleConnectionTest, AReplyTooLongForTheBufferTimesOutAndTheNextCommandWorks) {
    SimRunner sim("127.0.0.11", WithFaults({}));
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(11)), "");
    // The 60-byte identity reply into a 30-byte buffer.
    EXPECT_EQ(Bare(connection, CmdReadModuleInfo, 30, 300), "TELVA Command Timeout");
    EXPECT_EQ(connection.ConnectedAddress(), Loopback(11));
    // A fresh identity read succeeds after the timeout, so the overflowing bytes were not taken
    // for its reply.
    EXPECT_EQ(connection.CheckModule(Loopback(11)), "");
    EXPECT_EQ(ModuleNameText(connection.Info()), "Line 4 Scanner");
}

TEST(ModuleConnectionTest, AStalledCommandTimesOutAndTheConnectionStays) {
    // The simulator never answers 0x0123. A 300 ms timeout keeps the test short, and the
    // connection must survive it.
    SimRunner sim("127.0.0.12", WithFaults({"stall@0x0123"}));
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(12)), "");
    EXPECT_EQ(Bare(connection, CmdStartEdits, 12, 300), "TELVA Command Timeout");
    EXPECT_EQ(connection.ConnectedAddress(), Loopback(12));
    EXPECT_EQ(connection.CheckModule(Loopback(12)), "");
}

TEST(ModuleConnectionTest, AnExtraMessageBehindTheReplyIsNeverTakenForTheNextReply) {
    SimRunner sim("127.0.0.13", WithFaults({"extra-message@0x0123"}));
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(13)), "");
    // A buffer of the reply's size takes the reply and leaves the extra message behind...
    EXPECT_EQ(connection.StartEdits(), "");
    // ...which must not pass for the identity reply.
    EXPECT_EQ(connection.CheckModule(Loopback(13)), "");
    EXPECT_EQ(ModuleNameText(connection.Info()), "Line 4 Scanner");
    // A larger buffer takes both: the count overshoots Len and the reply never completes.
    EXPECT_EQ(Bare(connection, CmdStartEdits, 100, 300), "TELVA Command Timeout");
    EXPECT_EQ(connection.CheckModule(Loopback(13)), "");
    EXPECT_EQ(connection.Info().ModuleType, 25u);
}

TEST(ModuleConnectionTest, NoModuleBehindTheAddressIsRefused) {
    ModuleConnection connection(ScannerModuleSetting);
    // Nothing listens on this address, so the connect is refused. The error text, including its
    // number and trailing CRLF, is compared verbatim.
    EXPECT_EQ(connection.CheckModule(Loopback(14)),
              "TCP Connect Error=Connection refused (10061)\r\n");
    EXPECT_EQ(connection.ConnectedAddress(), 0u);
    EXPECT_EQ(connection.Info().ModuleType, 0u);
}

TEST(ModuleConnectionTest, ThePeerClosingBetweenCommandsIsNoticedBetweenThem) {
    SimRunner sim("127.0.0.15", WithFaults({"close-after=1"}));
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(15)), "");
    // close-after=1 makes the simulator close after one command. The close is noticed by polling,
    // without any command being sent.
    ASSERT_TRUE(WaitForCloseNotification(connection));
    // Noticing the close clears the connected address and the identity.
    EXPECT_EQ(connection.ConnectedAddress(), 0u);
    EXPECT_EQ(connection.Info().ModuleType, 0u);
    EXPECT_EQ(connection.StartEdits(), "TELVA TCP Connection Closed Unexpectedly");
    // The StartEdits after the close reached nothing: the simulator logged only the identity read.
    EXPECT_EQ(sim.Lines(), std::vector<std::string>{"0x0101 ReadModuleInfo"});
    // The next identity check opens a new connection.
    EXPECT_EQ(connection.CheckModule(Loopback(15)), "");
    // The second accept shows that a new connection was opened.
    EXPECT_EQ(sim.Accepted(), 2u);
}

TEST(ModuleConnectionTest, AnOpenConnectionGivesNoCloseNotification) {
    SimRunner sim("127.0.0.16", WithFaults({}));
    ModuleConnection connection(ScannerModuleSetting);
    // Before any connection there is no close to report.
    EXPECT_FALSE(connection.PollCloseNotification());
    ASSERT_EQ(connection.CheckModule(Loopback(16)), "");
    EXPECT_FALSE(connection.PollCloseNotification());
    EXPECT_EQ(connection.ConnectedAddress(), Loopback(16));
}

TEST(ModuleConnectionTest, ACommandWithoutAConnectionSendsNothing) {
    ModuleConnection connection(ScannerModuleSetting);
    std::uint16_t before = connection.Sequence();
    EXPECT_EQ(connection.StartEdits(), "TELVA TCP Connection Closed Unexpectedly");
    // An unchanged sequence shows that no request was numbered, let alone sent.
    EXPECT_EQ(connection.Sequence(), before);
}

TEST(ModuleConnectionTest, TheRequestHeaderIsFilledInAndTheSequenceWraps) {
    ScriptedPeer peer("127.0.0.17", {{{ReplyBytes(12, 0)}}, {{ReplyBytes(12, 0)}}});
    ModuleConnection connection(ScannerModuleSetting);
    // The first request goes out numbered 0xFFFF and the second wraps to 0x0000, so the counter is
    // advanced before each send.
    connection.SetSequence(0xFFFE);
    // A bare reply to the identity read: too short to hold the identity.
    ASSERT_EQ(connection.CheckModule(Loopback(17)),
              "ReadModuleInfo: Reply of 12 Bytes Too Short (Expected 60)");

    // Eight payload bytes, all zero except the first, which is 0x44.
    std::uint8_t request[BrmHeaderBytes + 8] = {};
    WriteHeader(request, RequestHeader(CmdReadRioCfg, 8));
    request[12] = 0x44;
    std::uint8_t reply[ReplyBytesReadRioCfg];
    // The 12-byte reply is accepted here even though the buffer has room for ReplyBytesReadRioCfg.
    EXPECT_EQ(connection.ExecuteCommand(request, reply, CommandTimeoutMs), "");
    EXPECT_EQ(connection.Sequence(), 0x0000);

    const auto requests = peer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Len, reserved, magic, cmd, seq, status, little-endian, then the payload.
    const std::vector<std::uint8_t> first{12, 0, 0, 0, 0x89, 0xAA, 0x01, 0x01, 0xFF, 0xFF, 0, 0};
    EXPECT_EQ(requests[0], first);
    // Len 20 is the 12-byte header plus 8 payload bytes. Cmd 0x0126 goes out as 0x26, 0x01, and
    // the payload starts at byte 12 with 0x44.
    const std::vector<std::uint8_t> second{20, 0, 0,    0, 0x89, 0xAA, 0x26, 0x01, 0, 0,
                                           0,  0, 0x44, 0, 0,    0,    0,    0,    0, 0};
    EXPECT_EQ(requests[1], second);
}

TEST(ModuleConnectionTest, AReplySpreadOverSeveralStepsCompletesExactlyAtLen) {
    // A 48-byte payload plus the 12-byte header makes the 60-byte identity reply. Byte 16 starts
    // the name.
    std::vector<std::uint8_t> info(48, 0);
    info[12] = 25;
    info[16] = 'A';
    std::vector<std::uint8_t> whole = ReplyBytes(60, 0, info);
    // The first piece holds Len but not the whole header. The rest arrives 250 ms later and must
    // be joined to it.
    std::vector<std::uint8_t> head(whole.begin(), whole.begin() + 7);
    std::vector<std::uint8_t> tail(whole.begin() + 7, whole.end());
    ScriptedPeer peer("127.0.0.18", {{{head, {}}, {tail, std::chrono::milliseconds(250)}}});
    ModuleConnection connection(ScannerModuleSetting);
    EXPECT_EQ(connection.CheckModule(Loopback(18)), "");
    EXPECT_EQ(ModuleNameText(connection.Info()), "A");
}

TEST(ModuleConnectionTest, ALenBelowTheHeaderNeverCompletes) {
    // Four bytes that claim to be the whole message: nothing past them may be read as Status.
    std::vector<std::uint8_t> bytes{4, 0, 0, 0};
    ScriptedPeer peer("127.0.0.19", {{{ScannerInfoReply()}}, {{bytes}}});
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(19)), "");
    EXPECT_EQ(Bare(connection, CmdStartEdits, 12, 300), "TELVA Command Timeout");
}

TEST(ModuleConnectionTest, StatusOfAReplyIsIgnoredWhenTheRequestCarriedOne) {
    ScriptedPeer peer("127.0.0.20", {{{ScannerInfoReply()}}, {{ReplyBytes(12, 0x0600)}}});
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(20)), "");
    std::uint8_t request[BrmHeaderBytes];
    BRM_APP_CMD header = RequestHeader(CmdStartEdits, 0);
    // The request carries a nonzero Status, and the reply's 0x0600 must then not be reported as an
    // error.
    header.Status = 1;
    WriteHeader(request, header);
    std::uint8_t reply[12];
    EXPECT_EQ(connection.ExecuteCommand(request, reply, CommandTimeoutMs), "");
    // ExecuteCommand left Status 0 in the caller's request buffer.
    EXPECT_EQ(ReadHeader(request).Status, 0);
}

TEST(ModuleConnectionTest, ANameFillingItsFieldIsCutAtTheFieldsEnd) {
    SimOptions options = WithFaults({});
    // Thirty-two characters fill the name field with no terminator, and the text must stop at the
    // field's end.
    options.Name = std::string(32, 'N');
    SimRunner sim("127.0.0.21", options);
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(21)), "");
    EXPECT_EQ(ModuleNameText(connection.Info()), std::string(32, 'N'));
}

TEST(ModuleConnectionTest, APendingConnectThatNeverCompletesRunsOutItsBudget) {
    // A listener that accepts nothing, its queue filled: the next handshake stays pending.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(ModulePort);
    ::inet_pton(AF_INET, "127.0.0.22", &address.sin_addr);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // With a backlog of 0 and nothing accepted, the three nonblocking connects below fill the
    // queue.
    ASSERT_EQ(::listen(listener, 0), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    // The wait lets the filler handshakes settle before the connection under test tries its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    ModuleConnection connection(ScannerModuleSetting);
    // The one-second budget runs out while the handshake is still pending, and the would-block
    // text is reported.
    EXPECT_EQ(connection.Connect(Loopback(22), 1000),
              "TCP Connect Timeout, Error=Operation would block (10035)\r\n");
    for (int fd : fillers) {
        ::close(fd);
    }
    ::close(listener);
}

namespace {

// The tests below use 127.0.11.102 .. 127.0.11.109 (ModuleOperationsTest has
// 127.0.11.2 .. 127.0.11.29); first octet in the top byte.
constexpr std::uint32_t Block11(unsigned last) {
    // 0x7F is 127 in the top byte, 0x0B is 11, and the last octet sits in the low byte. For
    // example, Block11(102) is 0x7F000B66.
    return 0x7F000B00u | last;
}
std::string Block11Text(unsigned last) {
    return "127.0.11." + std::to_string(last);
}

} // namespace

TEST(ModuleConnectionTest, AConnectGetsItsWholeLastStep) {
    // A connect under way is waited on for the step it was given, the last
    // one too: with a budget of one step the module's accept counts.
    SimRunner sim(Block11Text(102), WithFaults({}));
    ModuleConnection connection(ScannerModuleSetting);
    // A budget of 500 ms is a single step. The accept that comes during it must still count.
    EXPECT_EQ(connection.Connect(Block11(102), 500), "");
    EXPECT_EQ(connection.ConnectedAddress(), Block11(102));
    // An identity read with a full-size buffer succeeds on a connection made by Connect alone.
    EXPECT_EQ(Bare(connection, CmdReadModuleInfo, ReplyBytesModuleInfo), "");
}

TEST(ModuleConnectionTest, APendingConnectWaitsOutItsWholeBudget) {
    // A listener that accepts nothing, its queue filled: the next handshake stays pending.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(ModulePort);
    ::inet_pton(AF_INET, Block11Text(103).c_str(), &address.sin_addr);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    ModuleConnection connection(ScannerModuleSetting);
    // The clock starts only after the listener is set up, so the measured time covers Connect
    // alone.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(connection.Connect(Block11(103), 1000),
              "TCP Connect Timeout, Error=Operation would block (10035)\r\n");
    // Two attempts 500 ms apart, and the second one's step waited out too.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    for (int fd : fillers) {
        ::close(fd);
    }
    ::close(listener);
}

TEST(ModuleConnectionTest, AReplyShorterThanItsRecordIsRefused) {
    struct Case {
        unsigned Address;
        std::uint16_t Cmd;
        std::uint16_t Len; // of the short reply
        const char* Text;
    };
    const Case cases[] = {
        {104, CmdReadModuleInfo, 12, "ReadModuleInfo: Reply of 12 Bytes Too Short (Expected 60)"},
        {105, CmdReadModuleInfo, 59, "ReadModuleInfo: Reply of 59 Bytes Too Short (Expected 60)"},
        {106, CmdReadHeardDrops, 12, "ReadHeardDrops: Reply of 12 Bytes Too Short (Expected 266)"},
        {107, CmdReadHeardDrops, 265,
         "ReadHeardDrops: Reply of 265 Bytes Too Short (Expected 266)"},
        {108, CmdReadGlobalDiag, 12, "ReadGlobalDiag: Reply of 12 Bytes Too Short (Expected 324)"},
        {109, CmdReadGlobalDiag, 100,
         "ReadGlobalDiag: Reply of 100 Bytes Too Short (Expected 324)"},
    };
    for (const Case& c : cases) {
        // The short reply's payload is all 0xEE, so a record taken from it would show.
        std::vector<std::uint8_t> shortReply =
            ReplyBytes(c.Len, 0, std::vector<std::uint8_t>(c.Len - BrmHeaderBytes, 0xEE));
        std::vector<std::vector<ScriptedPiece>> replies;
        // For the record readers, a full identity reply comes first so that CheckModule succeeds.
        // The short reply is then the second one on the same connection.
        if (c.Cmd != CmdReadModuleInfo) {
            replies.push_back({{ScannerInfoReply()}});
        }
        replies.push_back({{shortReply}});
        ScriptedPeer peer(Block11Text(c.Address), replies);
        ModuleConnection connection(ScannerModuleSetting);
        if (c.Cmd == CmdReadModuleInfo) {
            EXPECT_EQ(connection.CheckModule(Block11(c.Address)), c.Text);
            // A refused identity reply leaves the type and generation at zero.
            EXPECT_EQ(connection.Info().ModuleType, 0u);
            EXPECT_EQ(connection.Info().Generation, 0);
            continue;
        }
        ASSERT_EQ(connection.CheckModule(Block11(c.Address)), "");
        if (c.Cmd == CmdReadHeardDrops) {
            std::uint8_t heard[HeardDropConfigBytes] = {};
            EXPECT_EQ(connection.ReadHeardDropConfig(heard), c.Text);
            EXPECT_EQ(heard[0], 0) << "nothing taken from a refused reply";
        } else {
            std::uint8_t record[GlobalDiagBytes] = {};
            EXPECT_EQ(connection.ReadGlobalDiag(record), c.Text);
            EXPECT_EQ(record[0], 0) << "nothing taken from a refused reply";
        }
        // The reply was whole, so the connection stays usable.
        EXPECT_EQ(connection.ConnectedAddress(), Block11(c.Address));
    }
}
