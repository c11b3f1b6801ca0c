// The fault list of telva-sim's help, which its man page shows: every form
// it names is one the option takes, with and without its optional parts.

#include "SimFaults.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The forms of the help's list, in its order.
std::vector<std::string> HelpForms() {
    std::istringstream lines(SimFaultHelp());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "Faults:");
    std::vector<std::string> forms;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.substr(0, 2), "  ") << line;
        forms.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return forms;
}

// The form with its placeholders filled, and its [optional] part kept or dropped.
std::string Filled(std::string form, bool withOptional) {
    const std::pair<const char*, const char*> values[] = {
        {"CMD", "0x0124"}, {"WORD", "0x0500"}, {"PERCENT", "10"}, {"MS", "100"}, {"N", "3"}};
    for (const auto& [name, value] : values) {
        for (auto at = form.find(name); at != std::string::npos; at = form.find(name)) {
            form.replace(at, std::string(name).size(), value);
        }
    }
    const auto open = form.find('[');
    if (open == std::string::npos) {
        return form;
    }
    const auto close = form.find(']', open);
    if (withOptional) {
        return form.substr(0, open) + form.substr(open + 1, close - open - 1) +
               form.substr(close + 1);
    }
    return form.substr(0, open) + form.substr(close + 1);
}

} // namespace

TEST(SimFaultsTest, EveryFormTheHelpListsIsTaken) {
    const std::vector<std::string> forms = HelpForms();
    ASSERT_EQ(forms.size(), 13u);
    for (const std::string& form : forms) {
        for (bool withOptional : {false, true}) {
            SimFault fault;
            const std::string text = Filled(form, withOptional);
            EXPECT_EQ(ParseSimFault(text, fault), "") << text;
        }
    }
}

TEST(SimFaultsTest, HelpLinesAreLaidOutAsOptionLines) {
    std::istringstream lines(SimFaultHelp());
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        // The meaning starts in the help's name column, as an option's does.
        ASSERT_GT(line.size(), 30u) << line;
        EXPECT_EQ(line[29], ' ') << line;
        EXPECT_NE(line[30], ' ') << line;
    }
}
