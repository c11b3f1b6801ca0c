// The saved window rectangle and the screens it has to be on.

#include "WindowPlacement.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const std::vector<WindowRect> TwoScreens = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};

TEST(ChooseWindowRect, KeepsARectangleOnAnyScreen) {
    WindowRect onSecond{2000, 100, 2600, 700};
    EXPECT_EQ(ChooseWindowRect(onSecond, TwoScreens), onSecond);
    WindowRect partlyOff{-200, -50, 100, 400}; // a corner still reachable: brought in whole
    EXPECT_EQ(ChooseWindowRect(partlyOff, TwoScreens), (WindowRect{0, 0, 300, 450}));
}

TEST(ChooseWindowRect, FallsBackToTheDefault) {
    const WindowRect cases[] = {
        {4000, 100, 4500, 600},                         // the screen it was on is gone
        {-900, -900, -100, -100}, {0, 1080, 400, 1400}, // touches the bottom edge only
        {300, 300, 300, 600},                           // no width
        {300, 300, 100, 600},                           // right of left
    };
    const WindowRect own{20, 20, 504, 450}; // a program's default of its own
    for (const WindowRect& r : cases) {
        EXPECT_EQ(ChooseWindowRect(r, TwoScreens), (WindowRect{20, 20, 480, 450}));
        EXPECT_EQ(ChooseWindowRect(r, TwoScreens, 16, own), own);
    }
    EXPECT_EQ(ChooseWindowRect({20, 20, 480, 450}, {}), DefaultWindowRect);
}

// Corvane refuses a window it could not be grabbed by: under 16 pixels either way.
TEST(ChooseWindowRect, TakesTheSmallestEdgeItKeeps) {
    const WindowRect narrow{100, 100, 115, 400};
    const WindowRect low{100, 100, 400, 115};
    const WindowRect sixteen{100, 100, 116, 116};
    EXPECT_EQ(ChooseWindowRect(narrow, TwoScreens), narrow);
    EXPECT_EQ(ChooseWindowRect(low, TwoScreens), low);
    EXPECT_EQ(ChooseWindowRect(narrow, TwoScreens, 16), DefaultWindowRect);
    EXPECT_EQ(ChooseWindowRect(low, TwoScreens, 16), DefaultWindowRect);
    EXPECT_EQ(ChooseWindowRect(sixteen, TwoScreens, 16), sixteen);
}

// Saved rectangles from a settings file anyone may write: each comes back
// inside the screen it overlaps most, never larger than that screen, with no
// overflow for any four values.
TEST(ChooseWindowRect, BringsAnySavedRectangleOntoAScreen) {
    const int Min = std::numeric_limits<int>::min();
    const int Max = std::numeric_limits<int>::max();
    const std::vector<WindowRect> screens = {{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}};
    struct Case {
        WindowRect Saved;
        WindowRect Window;
    };
    const Case cases[] = {
        {{100, 100, 700, 500}, {100, 100, 700, 500}},             // fits: as saved
        {{0, 0, 40000, 40000}, {0, 0, 1920, 1040}},               // the whole first screen
        {{100, 100, 1000000000, 1000000000}, {0, 0, 1920, 1040}}, // still no larger
        {{Min, Min, Max, Max}, {0, 0, 1920, 1040}},               // the screen covered most
        {{Min, 10, Min + 500, 400}, DefaultWindowRect},           // far off to the left
        {{Max - 500, Max - 500, Max, Max}, DefaultWindowRect},    // far off below
        {{Max, 10, Min, 400}, DefaultWindowRect},                 // right of left
        {{10, Max, 400, Min}, DefaultWindowRect},                 // bottom above top
        {{1800, 100, 2400, 500}, {1920, 100, 2520, 500}},         // mostly on the second
        {{2000, -100, 2500, 1500}, {2000, 0, 2500, 1024}},        // taller than the second
        {{3000, 900, 3500, 1300}, {2700, 624, 3200, 1024}},       // over its lower right
        {{-300, 1000, 200, 1100}, {0, 940, 500, 1040}},           // over the lower left
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseWindowRect(c.Saved, screens), c.Window)
            << c.Saved.Left << "," << c.Saved.Top << "," << c.Saved.Right << "," << c.Saved.Bottom;
    }
}

} // namespace
