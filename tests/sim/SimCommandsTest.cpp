// What the simulated scanner answers: the edit state, the bounds of chunk
// commands, the auto-scan, and commands of the other firmware
// (127.0.0.90 .. 127.0.0.99).
#include "ModuleConnection.h"
#include "RioCfgTransfer.h"
#include "SimRunner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Builds a read or write chunk request in a zeroed buffer with room for 4096 data bytes. The
// offset goes at byte 12. A read carries its byte count at byte 16, in an 8-byte payload. A
// write's payload is 4 + countOrBytes, and its data bytes stay zero.
std::string Chunk(ModuleConnection& connection, std::uint16_t cmd, std::uint32_t offset,
                  std::uint32_t countOrBytes) {
    std::vector<std::uint8_t> request(BrmHeaderBytes + 4 + 4096, 0);
    std::uint16_t payload = 8;
    // For example, a 16-byte write gives a payload of 20.
    if (cmd == CmdWriteRioCfg) {
        payload = static_cast<std::uint16_t>(4 + countOrBytes);
    }
    WriteHeader(request.data(), RequestHeader(cmd, payload));
    std::memcpy(request.data() + 12, &offset, 4);
    if (cmd == CmdReadRioCfg) {
        std::memcpy(request.data() + 16, &countOrBytes, 4);
    }
    // The reply buffer is sized for a read reply, which is the largest reply these commands get.
    std::vector<std::uint8_t> reply(ReplyBytesReadRioCfg);
    return connection.ExecuteCommand(request, reply, CommandTimeoutMs);
}

} // namespace

TEST(SimCommandsTest, ChangesGoToTheEditCopyAndAreTakenOnlyWhenValid) {
    SimRunner sim("127.0.0.90");
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(90)), "");
    // A copy of the image taken before any command, so the test can show later that nothing
    // reached it.
    const std::vector<std::uint8_t> before = sim.Module().Image;

    // Outside an edit nothing may change.
    EXPECT_EQ(connection.ClearRioConfig(), "Operation Failed");
    // A write chunk is refused outside an edit just as Clear is.
    EXPECT_EQ(Chunk(connection, CmdWriteRioCfg, 0, 16), "Operation Failed");
    EXPECT_EQ(connection.EndRioEdits(), "Operation Failed");

    // A cleared configuration has no check pattern: ending the edit keeps the old one.
    EXPECT_EQ(connection.StartEdits(), "");
    EXPECT_EQ(connection.ClearRioConfig(), "");
    // After a clear, EndRioEdits refuses, and the stored image still equals the copy taken at the
    // start.
    EXPECT_EQ(connection.EndRioEdits(), "Operation Failed");
    EXPECT_EQ(sim.Module().Image, before);
}

TEST(SimCommandsTest, ChunksOutsideTheImageAreBadArguments) {
    SimRunner sim("127.0.0.91");
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(91)), "");
    // A byte count of 0 or of 4097 is refused, while 8 is taken below.
    EXPECT_EQ(Chunk(connection, CmdReadRioCfg, 0, 0), "Bad Argument");
    EXPECT_EQ(Chunk(connection, CmdReadRioCfg, 0, 4097), "Bad Argument");
    // An 8-byte read at 102380 - 4 would end 4 bytes past 102380 and is refused. One at 102380 - 8
    // ends exactly there and is answered.
    EXPECT_EQ(Chunk(connection, CmdReadRioCfg, 102380 - 4, 8), "Bad Argument");
    EXPECT_EQ(Chunk(connection, CmdReadRioCfg, 102380 - 8, 8), "");
    ASSERT_EQ(connection.StartEdits(), "");
    // Writes keep the same bound: 16 bytes at 102380 - 8 overrun by 8 and are refused, while 16
    // bytes at 102380 - 16 fit.
    EXPECT_EQ(Chunk(connection, CmdWriteRioCfg, 102380 - 8, 16), "Bad Argument");
    EXPECT_EQ(Chunk(connection, CmdWriteRioCfg, 102380 - 16, 16), "");
}

TEST(SimCommandsTest, TheAutoScanRunsForItsPollsThenReportsTheNetwork) {
    SimOptions options;
    options.NetworkPath = NETWORK_PROJECT;
    // With two polls, the first read after the start shows 1 in byte 253 and no report, and the
    // second shows 2 with the network.
    options.ScanPolls = 2;
    SimRunner sim("127.0.0.92", options);
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(92)), "");
    std::uint8_t heard[HeardDropConfigBytes];
    ASSERT_EQ(connection.ReadHeardDropConfig(heard), "");
    EXPECT_EQ(heard[253], 0); // no scan yet
    ASSERT_EQ(connection.StartAutoScan(), "");
    ASSERT_EQ(connection.ReadHeardDropConfig(heard), "");
    EXPECT_EQ(heard[253], 1);
    EXPECT_EQ(heard[4], 0); // nothing reported while running
    ASSERT_EQ(connection.ReadHeardDropConfig(heard), "");
    EXPECT_EQ(heard[253], 2);
    // The example network: rack 1 whole (module groups 0..3), rack 2 as two partial racks.
    EXPECT_EQ(heard[4], 0x83);
    EXPECT_EQ(heard[8], 0x81);
    EXPECT_EQ(heard[11], 0x83);
    EXPECT_EQ(heard[252], 0);
    // The result stays readable after the scan.
    ASSERT_EQ(connection.ReadHeardDropConfig(heard), "");
    EXPECT_EQ(heard[253], 2);
}

TEST(SimCommandsTest, EachFirmwareRefusesTheOthersCommands) {
    SimOptions adapter;
    adapter.Type = "adapter";
    SimRunner sim("127.0.0.93", adapter);
    ModuleConnection connection(AdapterModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(93)), "");
    EXPECT_EQ(connection.StartEdits(), "Bad Command");
    EXPECT_EQ(connection.StartAutoScan(), "Bad Command");

    // A scanner instance on its own address, because the adapter above keeps running until the end
    // of the test.
    SimRunner scanner("127.0.0.94");
    ModuleConnection scannerConnection(ScannerModuleSetting);
    ASSERT_EQ(scannerConnection.CheckModule(Loopback(94)), "");
    EXPECT_EQ(scannerConnection.ClearDiagCounters(), "Bad Command");
    std::uint8_t request[BrmHeaderBytes];
    WriteHeader(request, RequestHeader(0x0999, 0));
    std::uint8_t reply[BrmHeaderBytes];
    EXPECT_EQ(scannerConnection.ExecuteCommand(request, reply, CommandTimeoutMs), "Bad Command");
    // The simulator logs the unknown code under the name "Unknown".
    EXPECT_EQ(scanner.Lines().back(), "0x0999 Unknown");
}

TEST(SimCommandsTest, ARequestWithAnImpossibleLengthEndsTheConnection) {
    SimRunner sim("127.0.0.95");
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(95)), "");
    // A header claiming more than any request can hold.
    std::vector<std::uint8_t> request(5000, 0);
    WriteHeader(request.data(), RequestHeader(CmdWriteRioCfg, 4900));
    std::uint8_t reply[BrmHeaderBytes];
    // The simulator sends no reply, so the client runs into its 300 ms timeout.
    EXPECT_EQ(connection.ExecuteCommand(request, reply, 300), "TELVA Command Timeout");
    EXPECT_EQ(sim.Lines().back(), "0x0127 WriteRioCfg bad length 4912");
    bool closed = false;
    // Up to 100 rounds of 5 ms, about half a second, for the close notice to arrive.
    for (int i = 0; i < 100 && !closed; ++i) {
        closed = connection.PollCloseNotification();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(closed);
}

// A chunk stored changed with the image's word sum kept: the module takes
// the edit, and only a comparison of the bytes finds the change
// (127.0.15.90).
TEST(SimCommandsTest, ACorruptedChunkKeepsItsChecksum) {
    SimOptions options;
    // Chunks count from 1, so chunk 2 is the one starting at byte 4096. That is where the expected
    // image differs below.
    options.Faults = {"corrupt-chunk=2"};
    SimRunner sim("127.0.15.90", options);
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(0x7F000F5Au), "");

    auto image = std::make_unique<RioCfg>();
    // The whole image is zeroed first. Then the fixed part gets a byte pattern of at * 7,
    // truncated to 8 bits, so that a changed word would show.
    std::memset(image.get(), 0, sizeof(RioCfg));
    auto* bytes = reinterpret_cast<std::uint8_t*>(image.get());
    for (std::size_t at = 0; at < RioCfgFixedBytes; ++at) {
        bytes[at] = static_cast<std::uint8_t>(at * 7);
    }
    // Set after the pattern, overwriting the pattern bytes that sit at this field.
    image->CfgWordCount = 0;
    // Two edits in a row show that the fault changes the chunk in every edit, not only in the
    // first.
    for (int edit = 0; edit < 2; ++edit) {
        ASSERT_EQ(connection.StartEdits(), "");
        ASSERT_EQ(connection.ClearRioConfig(), "");
        ASSERT_EQ(WriteRioCfg(connection, *image), "");
        ASSERT_EQ(connection.EndRioEdits(), "");

        std::vector<std::uint8_t> expected(bytes, bytes + RioCfgBytes);
        std::uint32_t first;
        std::uint32_t second;
        std::memcpy(&first, &expected[4096], 4);
        std::memcpy(&second, &expected[4100], 4);
        // Adding 1 to one word and subtracting 1 from the next leaves their sum unchanged, which
        // is why ImageSum still gives 0.
        ++first;
        --second;
        std::memcpy(&expected[4096], &first, 4);
        std::memcpy(&expected[4100], &second, 4);
        EXPECT_EQ(sim.Module().Image, expected) << "edit " << edit;
        EXPECT_EQ(ImageSum(sim.Module().Image), 0u);
    }
}
