// The two panes as text: static labels, the first reading after start-up, and
// the rule that only values differing from the previous reading are put.

#include "BtScreen.h"
#include "ExpectedScreens.h"
#include "GlobScreen.h"
#include "RecordingScreen.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class DiagScreens : public testing::Test {
  protected:
    void SetUp() override {
        PutGlobStaticText(glob);
        PutBtStaticText(bt);
        // Filling prev with 0xFF bytes makes every 16-bit field start at 65535, so the first Show
        // draws each value except those equal to 65535.
        std::memset(&prev, 0xFF, sizeof prev);
    }

    // One successful reading as the main frame hands it to both panes.
    void Show(const GlobalDiagRecord& cur) {
        // Clearing the recorded puts first lets each test see only what this reading wrote; prev =
        // cur then makes the next Show compare against it.
        glob.Puts.clear();
        bt.Puts.clear();
        PutGlobalDiag(glob, cur, prev);
        PutBtActivity(bt, cur, prev);
        prev = cur;
    }

    RecordingScreen glob;
    RecordingScreen bt;
    GlobalDiagRecord prev;
};

TEST_F(DiagScreens, StaticTextBeforeAnyReading) {
    EXPECT_EQ(glob.Cols(), 66);
    EXPECT_EQ(glob.Rows(), 20);
    EXPECT_EQ(bt.Cols(), 76);
    EXPECT_EQ(bt.Rows(), 36);
    std::vector<std::string> globRows = GlobAfterFirstReading;
    // Before any reading the rack rows hold only their two-character labels and the counter rows
    // only their ten-character labels.
    for (unsigned row = 3; row <= 6; ++row) {
        globRows[row].resize(2);
    }
    for (unsigned row = 9; row <= 19; ++row) {
        globRows[row].resize(10);
    }
    ExpectScreen(glob, globRows);

    std::vector<std::string> btRows = BtAfterFirstReading;
    for (unsigned row = 4; row <= 34; ++row) {
        // Each BT row keeps its left label (columns 0 to 2) and its right label (columns 38 to
        // 40), with the 35 columns between them blank and nothing after the right label.
        btRows[row] = btRows[row].substr(0, 3) + std::string(35, ' ') + btRows[row].substr(38, 3);
    }
    btRows[35] = "37:";
    ExpectScreen(bt, btRows);
}

TEST_F(DiagScreens, FirstReadingDrawsAllButWhatEqualsTheFill) {
    Show(FirstReading());
    ExpectScreen(glob, GlobAfterFirstReading);
    ExpectScreen(bt, BtAfterFirstReading);
}

TEST_F(DiagScreens, SteadyModulePutsNothing) {
    Show(FirstReading());
    Show(FirstReading());
    EXPECT_TRUE(glob.Puts.empty());
    EXPECT_TRUE(bt.Puts.empty());
    ExpectScreen(glob, GlobAfterFirstReading);
}

TEST_F(DiagScreens, CounterFrom7To12RedrawsOnlyItsField) {
    Show(FirstReading());
    GlobalDiagRecord r = FirstReading();
    r.Tx = 12;
    Show(r);
    // Only the changed counter is put, right-aligned in six columns starting at column 11 of its
    // row.
    EXPECT_EQ(glob.Puts, (std::vector<PutCall>{{11, 9, "    12"}}));
    EXPECT_TRUE(bt.Puts.empty());
    std::vector<std::string> want = GlobAfterFirstReading;
    want[9] = "Tx       :     12";
    ExpectScreen(glob, want);
}

TEST_F(DiagScreens, ProtocolMaskInLowerCaseHex) {
    Show(FirstReading());
    GlobalDiagRecord r = FirstReading();
    r.PrtclMsk = 0x00A5;
    Show(r);
    // The mask is four lower-case hex digits with leading zeros, put at column 13: 0x00A5 becomes
    // "00a5".
    EXPECT_EQ(glob.Puts, (std::vector<PutCall>{{13, 16, "00a5"}}));
    std::vector<std::string> want = GlobAfterFirstReading;
    want[16] = "PrtclMsk :   00a5";
    ExpectScreen(glob, want);
}

TEST_F(DiagScreens, RackStatusBitsLandOnRackColumnAndGroupRow) {
    Show(FirstReading());
    GlobalDiagRecord r = FirstReading();
    // A status bit's index is word * 32 + bit, and index = rack * 4 + group / 2; its mark lands on
    // row 3 + group / 2 at column 2 + rack. Bit 4 is rack 1, group 0: row 3, column 3.
    r.RackStatusBits[0] = 1u << 4; // rack 1, start group 0
    Show(r);
    std::vector<std::string> want = GlobAfterFirstReading;
    want[3] = "0:-1" + std::string(61, '-');
    ExpectScreen(glob, want);

    r.RackStatusBits[0] = 0;
    // Bit 39 lands on row 6, column 11, and bit 250 on row 5, column 64, while clearing word 0
    // puts rack 1 back to '-'.
    r.RackStatusBits[1] = 1u << 7;  // bit 39: rack 0o11, start group 6
    r.RackStatusBits[7] = 1u << 26; // bit 250: rack 0o76, start group 4
    Show(r);
    want[3] = "0:" + D63;
    want[5] = "4:" + std::string(62, '-') + "1";
    want[6] = "6:" + std::string(9, '-') + "1" + std::string(53, '-');
    ExpectScreen(glob, want);
    EXPECT_TRUE(bt.Puts.empty());
}

TEST_F(DiagScreens, BlockTransferBitsLandOnGroupAndSlotColumns) {
    Show(FirstReading());
    GlobalDiagRecord r = FirstReading();
    // Racks 0 to 0o37 use the left half at row 4 + rack, racks from 0o40 the right half at row 4 +
    // rack - 32. BTR bits start at column 4 or 41 and BTW bits at 21 or 58, bit 0 leftmost: 0x0003
    // gives "RR" then dashes, and 0x8000 a 'W' in the last place.
    r.Rack[035].BtrBits = 0x0003;
    r.Rack[040].BtwBits = 0x8000;
    Show(r);
    EXPECT_EQ(bt.Puts,
              (std::vector<PutCall>{{4, 33, "RR--------------"}, {58, 4, "---------------W"}}));
    EXPECT_TRUE(glob.Puts.empty());
    std::vector<std::string> want = BtAfterFirstReading;
    want[33] = "35: RR-------------- " + D16 + " 75:" + D16 + " " + D16;
    want[4] = " 0: " + D16 + " " + D16 + " 40:" + D16 + " ---------------W";
    ExpectScreen(bt, want);
}

TEST_F(DiagScreens, FirstReadingOf65535ShowsOnlyOnceItChanges) {
    GlobalDiagRecord r = FirstReading();
    r.Rack[0].BtwBits = 0xFFFF;
    std::memset(r.RackStatusBits, 0xFF, sizeof r.RackStatusBits);
    // All-ones status words and 0xFFFF BTW bits equal the 0xFF fill, so they stay blank, like
    // RxAbort at 65535.
    Show(r);
    std::vector<std::string> want = GlobAfterFirstReading;
    for (unsigned row = 3; row <= 6; ++row) {
        want[row].resize(2);
    }
    ExpectScreen(glob, want);
    std::vector<std::string> btWant = BtAfterFirstReading;
    btWant[4] = " 0: " + D16 + " " + std::string(17, ' ') + "40:" + D16 + " " + D16;
    ExpectScreen(bt, btWant);

    r.RxAbort = 65534;
    r.Rack[0].BtwBits = 0x7FFF;
    // A change redraws the whole 16-slot field, not just the bit that changed; the rack words are
    // still all ones and so are not put.
    Show(r);
    EXPECT_EQ(glob.Puts, (std::vector<PutCall>{{11, 14, " 65534"}}));
    EXPECT_EQ(bt.Puts, (std::vector<PutCall>{{21, 4, "WWWWWWWWWWWWWWW-"}}));
}

TEST_F(DiagScreens, ReadingAfterClearRedrawsEveryCounterThatWasNonzero) {
    Show(FirstReading());
    GlobalDiagRecord cleared;
    std::memset(&cleared, 0, sizeof cleared);
    // Going to zero counts as a change, so each counter that was nonzero, RxAbort's 65535
    // included, is put as "     0" in row order; the rack fields were already zero and are not
    // put.
    Show(cleared);
    EXPECT_EQ(glob.Puts, (std::vector<PutCall>{{11, 9, "     0"},
                                               {11, 10, "     0"},
                                               {11, 14, "     0"},
                                               {11, 15, "     0"},
                                               {11, 17, "     0"},
                                               {11, 18, "     0"},
                                               {11, 19, "     0"}}));
    ExpectScreen(glob, {
                           "Rack Status Table (Start I/O Group Only)",
                           "          1111111122222222333333334444444455555555666666667777777",
                           "  012345670123456701234567012345670123456701234567012345670123456",
                           "0:" + D63,
                           "2:" + D63,
                           "4:" + D63,
                           "6:" + D63,
                           "",
                           "Global Diag Counters",
                           "Tx       :      0",
                           "RxGood   :      0",
                           "RxTout   :      0",
                           "RxBadCrc :      0",
                           "RxNoise  :      0",
                           "RxAbort  :      0",
                           "PrtclErr :      0",
                           "PrtclMsk :   0000",
                           "UpdAvg   :      0",
                           "UpdMin   :      0",
                           "UpdMax   :      0",
                       });
}

TEST(TextScreen, StartsBlankAt80By25AndKeepsWhatIsPut) {
    RecordingScreen s;
    // Cols and Rows report 80 by 25, yet At reaches column and row 199, so the recorded grid holds
    // more cells than the reported size.
    EXPECT_EQ(s.Cols(), 80);
    EXPECT_EQ(s.Rows(), 25);
    EXPECT_EQ(s.At(199, 199), ' ');
    // PutText formats printf-style and records the finished text with its column and row.
    s.PutText(5, 2, "%s=%03d", "ab", 7);
    EXPECT_EQ(s.Puts, (std::vector<PutCall>{{5, 2, "ab=007"}}));
    EXPECT_EQ(std::string(s.ShownRow(2).substr(4, 8)), " ab=007 ");
}

TEST(TextScreen, TextIsCutAtTheGridEdge) {
    RecordingScreen s;
    // Text starting at column 195 keeps only the five characters up to column 199; a put starting
    // at row or column 200 is dropped and not even recorded.
    s.PutText(195, 199, "%s", "0123456789");
    s.PutText(0, 200, "%s", "off the grid");
    s.PutText(200, 0, "%s", "off the grid");
    EXPECT_EQ(s.Puts, (std::vector<PutCall>{{195, 199, "01234"}}));
    EXPECT_EQ(s.At(199, 199), '4');
    // Formatted text stops at 199 characters.
    s.PutText(0, 0, "%s", std::string(250, 'x').c_str());
    EXPECT_EQ(s.Puts.back().Text.size(), 199u);
    // The 199 characters fill columns 0 to 198, leaving column 199 blank.
    EXPECT_EQ(s.At(198, 0), 'x');
    EXPECT_EQ(s.At(199, 0), ' ');
}

} // namespace
