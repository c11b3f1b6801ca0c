// Splitting a stream into lines: lines handed out in place in the reader's
// buffer and lines cut at the limit must be exactly those of the rule (LF or
// CR LF ends a line; after maxChars characters the line is cut, a line end
// right there still belonging to it), wherever the buffer's refills fall.

#include "LineReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t Max = 2048;

// The rule, one character at a time.
std::vector<std::string> SplitByTheRule(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::string line;
        bool ended = false;
        while (pos < text.size() && line.size() < Max) {
            char c = text[pos++];
            if (c == '\n') {
                ended = true;
                break;
            }
            line += c;
        }
        if (!ended && line.size() == Max) {
            if (pos < text.size() && text[pos] == '\n') {
                ++pos;
                ended = true;
            } else if (pos + 1 < text.size() && text[pos] == '\r' && text[pos + 1] == '\n') {
                pos += 2;
                lines.push_back(line);
                continue;
            }
        }
        if (ended && !line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> SplitByTheReader(const std::string& text) {
    std::istringstream in(text);
    char cutLine[Max + 1];
    LineReader reader(in, cutLine, Max);
    std::vector<std::string> lines;
    char* line = nullptr;
    std::size_t length = 0;
    while (reader.Next(line, length)) {
        EXPECT_EQ(line[length], '\0');
        lines.emplace_back(line, length);
    }
    return lines;
}

// Lines of lengths around the limit and around the buffer's size, with every
// kind of end, and the input's last line with or without one.
TEST(LineReader, GivesTheLinesOfTheRuleWhereverTheRefillsFall) {
    std::mt19937 random(24);
    const std::size_t lengths[] = {0, 1, 7, 100, Max - 2, Max - 1, Max, Max + 1, Max + 2, 5000};
    const char* const ends[] = {"\n", "\r\n", "\r", "\r\r\n", ""};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int count = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            std::size_t length = lengths[random() % std::size(lengths)];
            for (std::size_t k = 0; k < length; ++k) {
                text += static_cast<char>('a' + random() % 26);
            }
            text += ends[random() % std::size(ends)];
        }
        ASSERT_EQ(SplitByTheReader(text), SplitByTheRule(text)) << "round " << round;
    }
}

TEST(LineReader, EdgesOfTheLimit) {
    const std::string max(Max, 'x');
    const std::string cases[] = {
        "",
        "\n",
        "a",
        "a\r",
        max,
        max + "\r",
        max + "\n",
        max + "\r\n",
        max + "y\r\n",
        max.substr(1) + "\r\n",
        max.substr(1) + "\r\r\n",
        max + "\r\r\n",
        std::string("a\0b\r\n", 5),
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(SplitByTheReader(text), SplitByTheRule(text)) << text.size();
    }
}

} // namespace
