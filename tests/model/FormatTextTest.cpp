// The number appended by hand must be what the format gives it.

#include "FormatText.h"

#include <gtest/gtest.h>

namespace {

// "%*u" pads with spaces on the left up to the width and never cuts, so AppendDecimal must match
// it: 7 at width 3 gives "x  7", and 4294967295 at width 3 keeps all ten digits.
TEST(AppendDecimal, GivesWhatTheFormatGives) {
    for (unsigned value : {0u, 7u, 10u, 99u, 100u, 249u, 1000u, 65535u, 4294967295u}) {
        for (unsigned width : {0u, 1u, 3u, 5u, 12u}) {
            std::string text = "x";
            AppendDecimal(text, value, width);
            EXPECT_EQ(text, FormatText("x%*u", static_cast<int>(width), value))
                << value << " " << width;
        }
    }
}

// "%0*o" pads with zeros instead: 8 at width 3 gives "x010", and width 0 or 1 adds no padding.
TEST(AppendOctal, GivesWhatTheFormatGives) {
    for (unsigned value : {0u, 7u, 8u, 63u, 64u, 511u, 4294967295u}) {
        for (unsigned width : {0u, 1u, 2u, 3u, 12u}) {
            std::string text = "x";
            AppendOctal(text, value, width);
            EXPECT_EQ(text, FormatText("x%0*o", static_cast<int>(width), value))
                << value << " " << width;
        }
    }
}

} // namespace
