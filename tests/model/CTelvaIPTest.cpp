/*
 * Tests conversion between a 32-bit IPv4 address and four decimal field texts, with validation
 * that reports the bad field, and the handling of pasted text. A paste may be a whole dotted
 * address or, in one field, a single number. On any refusal, the address, the fields and the caret
 * are left as they were.
 */
#include "CTelvaIP.h"

#include <gtest/gtest.h>

TEST(CTelvaIP, FieldsShowTheAddressFirstNumberFirst) {
    // The most significant byte becomes the first field, so 0x0A000001 shows as 10.0.0.1.
    EXPECT_EQ(IpFieldsFromAddress(0x0A000001), (IpFields{"10", "0", "0", "1"}));
    EXPECT_EQ(IpFieldsFromAddress(0), (IpFields{"0", "0", "0", "0"}));
    EXPECT_EQ(IpFieldsFromAddress(0xC0A8FFFE), (IpFields{"192", "168", "255", "254"}));
}

// An empty field reads as zero unless all four are empty. Non-digits and leading zeros are
// refused. Error texts number fields from 1. On a refusal, the address keeps its starting value,
// 0x11111111.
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
        {{"256", "0", "0", "1"}, "IP Address Field 1 Value '256' Out of Range (0-255)", 0x11111111},
        {{"10", "0", "0", "999"},
         "IP Address Field 4 Value '999' Out of Range (0-255)",
         0x11111111},
        {{"1a", "0", "0", "1"}, "IP Address Invalid", 0x11111111},
        {{"0010", "0", "0", "1"}, "IP Address Invalid", 0x11111111},
    };
    for (const Case& c : cases) {
        std::uint32_t address = 0x11111111;
        EXPECT_EQ(ReadIpFields(c.fields, address), c.message) << c.fields[0];
        EXPECT_EQ(address, c.address) << c.fields[0];
    }
}

// The reported field index counts from 0, and all fields empty blame field 0. The starting value 9
// shows that the index was written.
TEST(CTelvaIP, ARefusalTellsWhichFieldIsWrong) {
    struct Case {
        IpFields fields;
        unsigned badField;
    } cases[] = {
        {{"300", "0", "0", "1"}, 0},
        {{"10", "0", "256", "1"}, 2},
        {{"10", "0", "0", "1x"}, 3},
        {{"", "", "", ""}, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t address = 0;
        unsigned badField = 9;
        EXPECT_NE(ReadIpFields(c.fields, address, &badField), "");
        EXPECT_EQ(badField, c.badField) << c.fields[0] << "." << c.fields[2];
    }
}

// A whole dotted address with whitespace around it is taken. Each part must be 1 to 3 digits.
// Values above 255 are still accepted here and refused only on OK.
TEST(CTelvaIP, APastedTextGivesFieldsOnlyWhenItIsAWholeDottedAddress) {
    struct Case {
        const char* text;
        bool taken;
        IpFields fields;
    } cases[] = {
        {"192.168.1.1", true, {"192", "168", "1", "1"}},
        {"  10.0.0.254\r\n", true, {"10", "0", "0", "254"}},
        {"300.1.2.3", true, {"300", "1", "2", "3"}}, // refused on OK, naming the field
        {"192.168.1", false, {}},
        {"192.168.1.1.5", false, {}},
        {"192..1.1", false, {}},
        {"192.168.1.", false, {}},
        {"1922.168.1.1", false, {}},
        {"192.168.x.1", false, {}},
        {"192 .168.1.1", false, {}},
        {"", false, {}},
        {"   ", false, {}},
    };
    for (const Case& c : cases) {
        IpFields fields{"a", "b", "c", "d"};
        EXPECT_EQ(IpFieldsFromText(c.text, fields), c.taken) << c.text;
        EXPECT_EQ(fields, c.taken ? c.fields : (IpFields{"a", "b", "c", "d"})) << c.text;
    }
}

// A paste takes a whole address or one field's number, and nothing of
// anything else: a part of an address taken would name another module.
TEST(CTelvaIP, APasteTakesAWholeAddressOrOneNumberAndRefusesTheRest) {
    // A whole address fills all four fields and moves the caret to the last field. A lone number
    // goes only into the target field, and the caret stays there. Anything else is refused and the
    // fields are left unchanged.
    struct Case {
        const char* text;
        unsigned field;
        const char* refusal;
        IpFields fields;
        unsigned caretField;
    } cases[] = {
        {"10.20.30.40", 0, "", {"10", "20", "30", "40"}, 3},
        {"  172.16.254.3\n", 2, "", {"172", "16", "254", "3"}, 3},
        {"7", 1, "", {"127", "7", "41", "10"}, 1},
        {" 255\t", 3, "", {"127", "0", "41", "255"}, 3},
        {"10.20.30", 0, "IP Address Invalid", {"127", "0", "41", "10"}, 0},
        {"1.2.3.4.5", 1, "IP Address Invalid", {"127", "0", "41", "10"}, 1},
        {"10.20.30.40/24", 0, "IP Address Invalid", {"127", "0", "41", "10"}, 0},
        {"box 4", 2, "IP Address Invalid", {"127", "0", "41", "10"}, 2},
        {"1234", 0, "IP Address Invalid", {"127", "0", "41", "10"}, 0},
        {"-1", 0, "IP Address Invalid", {"127", "0", "41", "10"}, 0},
        {"", 3, "IP Address Invalid", {"127", "0", "41", "10"}, 3},
    };
    for (const Case& c : cases) {
        IpFields fields{"127", "0", "41", "10"};
        const IpPaste paste = PasteIpText(c.text, c.field, fields);
        EXPECT_EQ(paste.Refusal, c.refusal) << c.text;
        EXPECT_EQ(fields, c.fields) << c.text;
        EXPECT_EQ(paste.CaretField, c.caretField) << c.text;
    }
}
