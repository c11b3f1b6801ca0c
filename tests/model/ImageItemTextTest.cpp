// Which item a byte of the configuration image belongs to, at the edges of
// every table of the image; offsets from the image layout, not from the code.
#include "ImageItemText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

struct OffsetCase {
    std::size_t Offset;
    const char* Text;
};

TEST(ImageItemText, NamesTheItemOfEveryTableAndField) {
    auto cfg = std::make_unique<RioCfg>();
    std::memset(cfg.get(), 0, sizeof(RioCfg));
    // R01_G0_S1 (BtIndex 17) holds pool words 10..13; R00_G0_S0 is in Manual
    // mode with an offset that must not count.
    cfg->BtMod[17] = BtModRec{"TC8", 10, 0, 4, BtModeAuto, 10, 0, 0, 0, BtFlagPresent};
    cfg->BtMod[0] = BtModRec{"TC8", 10, 0, 4, BtModeManual, 0, 0, 0, 0, BtFlagPresent};
    const OffsetCase cases[] = {
        {0, "R00_G0_S0 Type"},
        {15, "R00_G0_S0 Type"},
        {16, "R00_G0_S0 BtrLen"},
        {17, "R00_G0_S0 BtwLen"},
        {18, "R00_G0_S0 CfgLen"},
        {19, "R00_G0_S0 Mode"},
        {21, "R00_G0_S0 CfgDataOfs"},
        {22, "R00_G0_S0 BtrTme"},
        {25, "R00_G0_S0 BtwTme"},
        {27, "R00_G0_S0 reserved word"},
        {31, "R00_G0_S0 BtFlags"},
        {32, "R00_G0_S1 Type"},
        {32255, "R76_G7_S1 BtFlags"},
        {32256, "R00_G0_S0 input mapping"},
        {32258, "R00_G0_S0 output mapping"},
        {32256 + 4 * 17 + 1, "R01_G0_S1 input mapping"},
        {36287, "R76_G7_S1 output mapping"},
        {36288, "Rack 00 input mapping"},
        {36288 + 4 * 8 + 3, "Rack 10 output mapping"},
        {36539, "Rack 76 output mapping"},
        {36540, "Rack 00 partial racks"},
        {36540 + 4 * 9 + 3, "Rack 11 partial racks"},
        {36791, "Rack 76 partial racks"},
        {36792, "configuration word count"},
        {36794, "baud"},
        {36795, "reserved byte"},
        {36796, "flags (LED debug mode)"},
        {36800, "module name"},
        {36831, "module name"},
        {36832, "reserved word"},
        {36836, "check pattern"},
        {36840, "checksum"},
        {36844, "configuration word pool, word 0"},
        {36844 + 2 * 10, "R01_G0_S1 configuration word 0"},
        {36844 + 2 * 13 + 1, "R01_G0_S1 configuration word 3"},
        {36844 + 2 * 14, "configuration word pool, word 14"},
        {RioCfgBytes - 1, "configuration word pool, word 32767"},
        {RioCfgBytes, ""},
    };
    for (const OffsetCase& c : cases) {
        EXPECT_EQ(ImageItemText(*cfg, c.Offset), c.Text) << "offset " << c.Offset;
    }
}

} // namespace
