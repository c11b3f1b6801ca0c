#include "CTelvaIP.h"

#include <gtest/gtest.h>

TEST(CTelvaIP, FieldsShowTheAddressFirstNumberFirst) {
    EXPECT_EQ(IpFieldsFromAddress(0x0A000001), (IpFields{"10", "0", "0", "1"}));
    EXPECT_EQ(IpFieldsFromAddress(0), (IpFields{"0", "0", "0", "0"}));
    EXPECT_EQ(IpFieldsFromAddress(0xC0A8FFFE), (IpFields{"192", "168", "255", "254"}));
}

TEST(CTelvaIP, ReadsFieldsWithEmptyOnesAsZeroAndRefusesAnEmptyAddress) {
    struct Case {
        IpFields fields;
        const char* message;
        std::uint32_t address;
    } cases[] = {
        {{"10", "0", "0", "1"}, "", 0x0A000001},
        {{"192", "", "7", ""}, "", 0xC0000700},
        {{"", "", "", "9"}, "", 0x00000009},
        {{"0", "0", "0", "0"}, "", 0},
        {{"255", "255", "255", "255"}, "", 0xFFFFFFFF},
        {{"", "", "", ""}, "IP Address Invalid", 0x11111111},
        {{"256", "0", "0", "1"}, "IP Address Invalid", 0x11111111},
        {{"1a", "0", "0", "1"}, "IP Address Invalid", 0x11111111},
        {{"0010", "0", "0", "1"}, "IP Address Invalid", 0x11111111},
    };
    for (const Case& c : cases) {
        std::uint32_t address = 0x11111111;
        EXPECT_EQ(ReadIpFields(c.fields, address), c.message) << c.fields[0];
        EXPECT_EQ(address, c.address) << c.fields[0];
    }
}
