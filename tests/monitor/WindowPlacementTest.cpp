// The saved window rectangle and the screens it has to be on.

#include "WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

const std::vector<WindowRect> TwoScreens = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};

TEST(ChooseWindowRect, KeepsARectangleOnAnyScreen) {
    WindowRect onSecond{2000, 100, 2600, 700};
    EXPECT_EQ(ChooseWindowRect(onSecond, TwoScreens), onSecond);
    WindowRect partlyOff{-200, -50, 100, 400}; // a corner still reachable
    EXPECT_EQ(ChooseWindowRect(partlyOff, TwoScreens), partlyOff);
}

TEST(ChooseWindowRect, FallsBackToTheDefault) {
    const WindowRect cases[] = {
        {4000, 100, 4500, 600},                         // the screen it was on is gone
        {-900, -900, -100, -100}, {0, 1080, 400, 1400}, // touches the bottom edge only
        {300, 300, 300, 600},                           // no width
        {300, 300, 100, 600},                           // right of left
    };
    for (const WindowRect& r : cases) {
        EXPECT_EQ(ChooseWindowRect(r, TwoScreens), (WindowRect{20, 20, 480, 450}));
    }
    EXPECT_EQ(ChooseWindowRect({20, 20, 480, 450}, {}), DefaultWindowRect);
}

} // namespace
