#pragma once
// A text screen that remembers every text put on it, and helpers that compare
// a screen with one written out by hand, row by row and character by character.

#include "TextScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct PutCall {
    unsigned Col;
    unsigned Row;
    std::string Text;
    bool operator==(const PutCall&) const = default;
};

inline void PrintTo(const PutCall& call, std::ostream* os) {
    *os << "(" << call.Col << ", " << call.Row << ", \"" << call.Text << "\")";
}

class RecordingScreen : public TextScreen {
  public:
    std::vector<PutCall> Puts;

  protected:
    void TextPut(std::uint16_t col, std::uint16_t row, std::string_view text) override {
        Puts.push_back({col, row, std::string(text)});
    }
};

// Expected rows are written without their trailing blanks; the screen's rows
// are compared over their full width.
inline void ExpectScreen(const TextScreen& screen, const std::vector<std::string>& expected) {
    ASSERT_EQ(expected.size(), screen.Rows());
    for (unsigned row = 0; row < screen.Rows(); ++row) {
        std::string want = expected[row];
        ASSERT_LE(want.size(), screen.Cols()) << "expected row " << row << " is too long";
        want.resize(screen.Cols(), ' ');
        EXPECT_EQ(std::string(screen.ShownRow(row)), want) << "row " << row;
    }
}
