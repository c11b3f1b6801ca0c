// The command-line address, read like the classic dotted-address parser.

#include "DottedAddress.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    const char* Text;
    std::uint32_t Want;
};

TEST(ParseDottedAddress, AcceptsOneToFourPartsInAnyBase) {
    const AddressCase cases[] = {
        {"192.168.1.20", 0xC0A80114u},
        {"127.0.1.5", 0x7F000105u},
        {"0xC0.0250.1.024", 0xC0A80114u}, // hex, octal, decimal, octal
        {"0XC0.0Xa8.0x1.0x14", 0xC0A80114u},
        {"10.65535", 0x0A00FFFFu},   // a.b: b fills three bytes
        {"10.1.65535", 0x0A01FFFFu}, // a.b.c: c fills two bytes
        {"3232235796", 0xC0A80114u}, // a: the whole address
        {"0", 0u},
        {"255.255.255.254", 0xFFFFFFFEu},
        {"10.0.0.1 trailing words", 0x0A000001u},
        {"10.0.0.1\t", 0x0A000001u},
    };
    for (const AddressCase& c : cases) {
        EXPECT_EQ(ParseDottedAddress(c.Text), c.Want) << c.Text;
    }
}

TEST(ParseDottedAddress, RefusesWhatIsNoAddress) {
    const char* bad[] = {
        "",                  // empty command line
        "telva-module",      // a host name
        "module.local",      //
        "255.255.255.255",   // the parser's own error value
        "0xFFFFFFFF",        //
        "1.2.3.4.5",         // five parts
        "1..2.3",            // empty part
        "1.2.3.",            // trailing dot
        ".1.2.3",            //
        "256.1.1.1",         // a leading part above one byte
        "1.2.3.256",         //
        "1.2.65536",         // the last part above its two bytes
        "1.16777216",        // above three bytes
        "4294967296",        // above 32 bits
        "09.1.1.1",          // 9 is no octal digit
        "0x.1.1.1",          // hex prefix without digits
        "0xG1.1.1.1",        //
        "1.2.3.4x",          // junk right after the address
        " 10.0.0.1",         // a leading blank
        "-1.2.3.4",          //
        "99999999999999999", // runs over while reading the digits
    };
    for (const char* text : bad) {
        EXPECT_EQ(ParseDottedAddress(text), InvalidAddress) << "'" << text << "'";
    }
}

} // namespace
