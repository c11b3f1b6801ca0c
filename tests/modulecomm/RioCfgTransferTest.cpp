// Image transfer against telva-sim (127.0.0.31 .. 127.0.0.45) and a
// scripted fake; golden bytes written by hand from the image layout.
#include "RioCfgTransfer.h"
#include "RioConfigModel.h"
#include "ScriptedPeer.h"
#include "SimRunner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

std::unique_ptr<RioConfigModel> EmptyModel() {
    auto model = std::make_unique<RioConfigModel>();
    // A null second argument clears the model with no one to notify.
    ClearModel(*model, nullptr);
    return model;
}

// A small project with something in each region of the image.
std::unique_ptr<RioConfigModel> SampleModel() {
    auto model = EmptyModel();
    RioCfg& cfg = model->Cfg;
    cfg.BtMod[1].BtrLen = 7;
    cfg.BtMod[1].BtFlags = BtFlagPresent;
    std::memcpy(cfg.BtMod[1].Type, "1771-IFE", 8);
    cfg.BtMapTbl[1] = MapEntry{2, 10, 3, 20};
    // All zeros is a mapping to block 0 at offset 0, not an unmapped entry; the golden test shows
    // an unmapped neighbour reads 0xFF.
    cfg.RackMapTbl[5] = MapEntry{0, 0, 0, 0};
    // Per the golden test this byte goes out as 0x83, so SegPresent is the 0x80 bit and 3 fills
    // the low bits.
    cfg.RackTbl[20] = SegPresent | 3;
    cfg.BaudCode = 2;
    std::memcpy(cfg.TelvaName, "Press 7", 7);
    cfg.CfgWordCount = 3;
    cfg.PackedCfgData[0] = 0x1111;
    cfg.PackedCfgData[1] = 0x2222;
    cfg.PackedCfgData[2] = 0xABCD;
    return model;
}

// The simulator's log of a transfer of total bytes: writes cut the image in
// 4096-byte chunks from 0; reads stop once at the end of the fixed part.
std::vector<std::string> WriteLines(std::size_t total) {
    std::vector<std::string> lines;
    // For 36850 bytes this gives offsets 0 to 32768, nine lines, the last one 36850 - 32768 = 4082
    // bytes.
    for (std::size_t offset = 0; offset < total; offset += 4096) {
        lines.push_back("0x0127 WriteRioCfg offset=" + std::to_string(offset) +
                        " bytes=" + std::to_string(std::min<std::size_t>(total - offset, 4096)));
    }
    return lines;
}

std::vector<std::string> ReadLines(std::size_t total) {
    std::vector<std::string> lines;
    for (std::size_t offset = 0; offset < total;) {
        // Chunks stop exactly at the end of the fixed part and then read the pool; with a fixed
        // part of 36844 bytes the ninth read is 4076 bytes, and a pool of three words adds one
        // read of 6 bytes.
        std::size_t end = offset < RioCfgFixedBytes ? RioCfgFixedBytes : total;
        std::size_t chunk = std::min<std::size_t>(end - offset, 4096);
        lines.push_back("0x0126 ReadRioCfg offset=" + std::to_string(offset) +
                        " count=" + std::to_string(chunk));
        offset += chunk;
    }
    return lines;
}

// Reads that fail leave the image all zeros, which the failure tests check with this.
bool AllZero(const RioCfg& cfg) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&cfg);
    for (std::size_t i = 0; i < sizeof cfg; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

SimOptions Scanner(std::vector<std::string> faults = {}) {
    SimOptions options;
    // Fault names are passed on to the simulator as they are; an empty list runs it without
    // faults.
    options.Faults = std::move(faults);
    return options;
}

// Puts the sample image, stamped, into the simulator's store.
void StoreInSim(SimRunner& sim, RioCfg& cfg) {
    cfg.CfgCheck = CfgCheckPattern;
    // CfgSum is zeroed before the sum is taken so its old value does not count; storing 0 minus
    // that sum, modulo the unsigned width, makes the whole image sum to 0, which is what
    // RioCfgChecksum returns for a stamped image.
    cfg.CfgSum = 0;
    cfg.CfgSum = 0u - RioCfgChecksum(cfg);
    // Stamps the caller's model as well, so the model and the simulator's store hold the same
    // bytes.
    std::memcpy(sim.Module().Image.data(), &cfg, sizeof cfg);
}

} // namespace

TEST(RioCfgTransferTest, WriteThenReadGivesTheSameImageByteForByte) {
    SimRunner sim("127.0.0.31", Scanner());
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(31)), "");
    auto model = SampleModel();

    ASSERT_EQ(connection.StartEdits(), "");
    // Clears the log of the connection and StartEdits traffic, so only the transfer's lines are
    // compared.
    sim.ClearLines();
    ASSERT_EQ(WriteRioCfg(connection, model->Cfg), "");
    // WriteRioCfg stamps the caller's image in place before sending it.
    EXPECT_EQ(model->Cfg.CfgCheck, CfgCheckPattern);
    EXPECT_EQ(RioCfgChecksum(model->Cfg), 0u);
    // 36850 bytes: eight full chunks and one of 4082.
    EXPECT_EQ(sim.Lines(), WriteLines(36850));
    ASSERT_EQ(connection.EndRioEdits(), "");

    auto back = EmptyModel();
    // Fills the target with 0x5A so any byte the read fails to set breaks the comparison.
    std::memset(&back->Cfg, 0x5A, sizeof back->Cfg);
    sim.ClearLines();
    ASSERT_EQ(ReadRioCfg(connection, back->Cfg), "");
    EXPECT_EQ(std::memcmp(&back->Cfg, &model->Cfg, sizeof(RioCfg)), 0);
    // The last read asks for the three pool words alone.
    std::vector<std::string> reads = ReadLines(36850);
    EXPECT_EQ(sim.Lines(), reads);
    EXPECT_EQ(sim.Lines().back(), "0x0126 ReadRioCfg offset=36844 count=6");
}

TEST(RioCfgTransferTest, AnEmptyPoolTravelsInNineChunksEachWay) {
    SimRunner sim("127.0.0.32", Scanner());
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(32)), "");
    auto model = EmptyModel();
    ASSERT_EQ(connection.StartEdits(), "");
    sim.ClearLines();
    ASSERT_EQ(WriteRioCfg(connection, model->Cfg), "");
    // The empty image is just the fixed part, 36844 bytes: eight full chunks and 36844 - 32768 =
    // 4076.
    EXPECT_EQ(sim.Lines().size(), 9u);
    EXPECT_EQ(sim.Lines().back(), "0x0127 WriteRioCfg offset=32768 bytes=4076");
    ASSERT_EQ(connection.EndRioEdits(), "");
    sim.ClearLines();
    ASSERT_EQ(ReadRioCfg(connection, model->Cfg), "");
    // With CfgWordCount zero the read ends at the fixed part and asks for no pool bytes.
    EXPECT_EQ(sim.Lines(), ReadLines(RioCfgFixedBytes));
}

TEST(RioCfgTransferTest, AShortReadChunkEndsTheReadWithBothLengths) {
    SimRunner sim("127.0.0.33", Scanner({"short-read"}));
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(33)), "");
    sim.ClearLines();
    auto model = EmptyModel();
    EXPECT_EQ(ReadRioCfg(connection, model->Cfg),
              "ReadRioCfg: pRsp->Len(4106) != (sizeof(BRM_APP_CMD)+ReqLen)(4108)");
    // One line only: the read stops at the first bad chunk without retrying.
    EXPECT_EQ(sim.Lines(), std::vector<std::string>{"0x0126 ReadRioCfg offset=0 count=4096"});
}

TEST(RioCfgTransferTest, ABadPatternIsReportedBeforeAnyPoolByteIsAskedFor) {
    SimRunner sim("127.0.0.34", Scanner({"bad-pattern"}));
    auto model = SampleModel();
    StoreInSim(sim, model->Cfg);
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(34)), "");
    sim.ClearLines();
    EXPECT_EQ(ReadRioCfg(connection, model->Cfg), "RioCfg Invalid, Check Pattern Not Found");
    // The fixed part is read in full, but the pool's three words are never asked for once the
    // pattern is missing, and the target is left zeroed.
    EXPECT_EQ(sim.Lines(), ReadLines(RioCfgFixedBytes));
    EXPECT_TRUE(AllZero(model->Cfg));
}

TEST(RioCfgTransferTest, AWordCountBeyondThePoolIsRefusedBeforeAnyPoolByte) {
    SimRunner sim("127.0.0.35", Scanner());
    auto model = EmptyModel();
    // One word past the 32768 the range allows.
    model->Cfg.CfgWordCount = 32769;
    StoreInSim(sim, model->Cfg);
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(35)), "");
    sim.ClearLines();
    EXPECT_EQ(ReadRioCfg(connection, model->Cfg),
              "RioCfg Invalid, CfgWordCount '32769' Out of Range (0-32768)");
    EXPECT_EQ(sim.Lines(), ReadLines(RioCfgFixedBytes));
    EXPECT_TRUE(AllZero(model->Cfg));
}

TEST(RioCfgTransferTest, AFullPoolIsTakenWhole) {
    SimRunner sim("127.0.0.36", Scanner());
    auto model = EmptyModel();
    model->Cfg.CfgWordCount = 32768;
    for (unsigned i = 0; i < PackedCfgWords; ++i) {
        // i * 7 wraps at 16 bits, so the words vary over the whole pool and a misplaced chunk
        // shows up.
        model->Cfg.PackedCfgData[i] = static_cast<std::uint16_t>(i * 7);
    }
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(36)), "");
    ASSERT_EQ(connection.StartEdits(), "");
    ASSERT_EQ(WriteRioCfg(connection, model->Cfg), "");
    ASSERT_EQ(connection.EndRioEdits(), "");
    auto back = EmptyModel();
    ASSERT_EQ(ReadRioCfg(connection, back->Cfg), "");
    EXPECT_EQ(std::memcmp(&back->Cfg, &model->Cfg, sizeof(RioCfg)), 0);
}

TEST(RioCfgTransferTest, OneChangedByteAnywhereFailsTheChecksumAndLeavesZeros) {
    // Covers the first byte, one early in the image, one inside TelvaName, one just before the
    // pool, and the first and last bytes of the 6-byte pool.
    const std::size_t positions[] = {0, 100, 36800, 36841, 36844, 36849};
    // Each position gets its own simulator address, 37 to 42, so the next test can take 43.
    unsigned address = 37;
    for (std::size_t position : positions) {
        SimRunner sim(LoopbackText(address), Scanner());
        auto model = SampleModel();
        StoreInSim(sim, model->Cfg);
        // Flipping one bit after stamping changes the sum without changing the length, so only the
        // checksum can catch it.
        sim.Module().Image[position] ^= 0x10;
        ModuleConnection connection(ScannerModuleSetting);
        ASSERT_EQ(connection.CheckModule(Loopback(address)), "");
        EXPECT_EQ(ReadRioCfg(connection, model->Cfg), "RioCfg Invalid, CheckSum Invalid")
            << position;
        EXPECT_TRUE(AllZero(model->Cfg)) << position;
        ++address;
    }
}

TEST(RioCfgTransferTest, TheSimulatorsChecksumFaultIsCaught) {
    SimRunner sim("127.0.0.43", Scanner({"bad-checksum"}));
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(43)), "");
    auto model = EmptyModel();
    EXPECT_EQ(ReadRioCfg(connection, model->Cfg), "RioCfg Invalid, CheckSum Invalid");
    EXPECT_TRUE(AllZero(model->Cfg));
}

TEST(RioCfgTransferTest, ATransportFailureStopsTheTransferAtOnce) {
    // The read command gets status 0x0500 and the write 0x0600; these tests show them reported as
    // "TELVA Busy" and "Operation Failed".
    SimRunner sim("127.0.0.44", Scanner({"status@0x0126=0x0500", "status@0x0127=0x0600"}));
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(44)), "");
    ASSERT_EQ(connection.StartEdits(), "");
    sim.ClearLines();
    auto model = SampleModel();
    EXPECT_EQ(WriteRioCfg(connection, model->Cfg), "Operation Failed");
    EXPECT_EQ(ReadRioCfg(connection, model->Cfg), "TELVA Busy");
    // Each transfer logs only its first chunk: nothing more is sent after a failed status.
    EXPECT_EQ(sim.Lines(), (std::vector<std::string>{"0x0127 WriteRioCfg offset=0 bytes=4096",
                                                     "0x0126 ReadRioCfg offset=0 count=4096"}));
}

// The bytes on the wire, written out by hand from the header and image
// layouts rather than produced by our own codec.
TEST(RioCfgTransferTest, GoldenRequestHeadersAndImageOffsets) {
    std::vector<std::uint8_t> info(ModuleInfoBytes, 0);
    info[12] = 25;
    // The first scripted reply answers CheckModule; the nine 12-byte replies acknowledge the nine
    // write chunks.
    std::vector<std::vector<ScriptedPiece>> replies{{{ReplyBytes(60, 0, info)}}};
    for (int i = 0; i < 9; ++i) {
        replies.push_back({{ReplyBytes(12, 0)}});
    }
    ScriptedPeer peer("127.0.0.45", replies);
    ModuleConnection connection(ScannerModuleSetting);
    ASSERT_EQ(connection.CheckModule(Loopback(45)), "");
    // The first chunk carries 0x1234, so the sequence goes up by one before each request; the
    // ninth chunk carries 0x1233 + 9 = 0x123C.
    connection.SetSequence(0x1233);
    auto model = SampleModel();
    ASSERT_EQ(WriteRioCfg(connection, model->Cfg), "");

    const auto requests = peer.Requests();
    // One CheckModule request plus nine write chunks.
    ASSERT_EQ(requests.size(), 10u);
    // First chunk: Len 4112 = 0x1010, magic 0xAA89, cmd 0x0127, seq 0x1234, offset 0.
    const std::vector<std::uint8_t> firstHead{0x10, 0x10, 0x00, 0x00, 0x89, 0xAA, 0x27, 0x01,
                                              0x34, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::vector<std::uint8_t>(requests[1].begin(), requests[1].begin() + 16), firstHead);
    // Last chunk: 4082 bytes (Len 4098 = 0x1002) at offset 32768 = 0x8000, seq 0x123C.
    const std::vector<std::uint8_t> lastHead{0x02, 0x10, 0x00, 0x00, 0x89, 0xAA, 0x27, 0x01,
                                             0x3C, 0x12, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00};
    // 4082 image bytes plus a 16-byte head: the 12-byte header and a 4-byte offset; Len is the
    // size of the whole request.
    ASSERT_EQ(requests[9].size(), 4098u);
    EXPECT_EQ(std::vector<std::uint8_t>(requests[9].begin(), requests[9].begin() + 16), lastHead);

    // The image as the module receives it, put together from the chunks.
    std::vector<std::uint8_t> image;
    // Skips request 0, the CheckModule, and drops each chunk's 16-byte head, leaving the image in
    // offset order.
    for (std::size_t i = 1; i < requests.size(); ++i) {
        image.insert(image.end(), requests[i].begin() + 16, requests[i].end());
    }
    ASSERT_EQ(image.size(), 36850u);
    // BtMod[1] starts at 32: Type at +0, BtrLen at +16, BtFlags at +28.
    EXPECT_EQ(image[32], '1');
    EXPECT_EQ(image[48], 7);
    // 0x04 is the BtFlagPresent that SampleModel set.
    EXPECT_EQ(image[60], 0x04);
    // BtMapTbl[1] at 32256 + 4.
    EXPECT_EQ((std::vector<std::uint8_t>(image.begin() + 32260, image.begin() + 32264)),
              (std::vector<std::uint8_t>{2, 10, 3, 20}));
    // RackMapTbl[5] at 36288 + 20; RackMapTbl[6] still unmapped.
    EXPECT_EQ(image[36308], 0);
    // Byte 36308 lies in RackMapTbl[5], set to all zeros; byte 36312 lies in the untouched
    // RackMapTbl[6].
    EXPECT_EQ(image[36312], 0xFF);
    // RackTbl[20] at 36540 + 20.
    EXPECT_EQ(image[36560], 0x83);
    // CfgWordCount at 36792, BaudCode at 36794, TelvaName at 36800.
    EXPECT_EQ(image[36792], 3);
    // CfgWordCount is 16-bit little-endian, so the count 3 gives 3, 0.
    EXPECT_EQ(image[36793], 0);
    EXPECT_EQ(image[36794], 2);
    EXPECT_EQ(image[36800], 'P');
    EXPECT_EQ(image[36806], '7');
    // CfgCheck at 36836, little-endian 0x45AB24BA.
    EXPECT_EQ((std::vector<std::uint8_t>(image.begin() + 36836, image.begin() + 36840)),
              (std::vector<std::uint8_t>{0xBA, 0x24, 0xAB, 0x45}));
    // The pool from 36844: 0x1111, 0x2222, 0xABCD.
    EXPECT_EQ((std::vector<std::uint8_t>(image.begin() + 36844, image.end())),
              (std::vector<std::uint8_t>{0x11, 0x11, 0x22, 0x22, 0xCD, 0xAB}));
}
