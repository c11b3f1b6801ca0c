#pragma once
// The main window's restored rectangle as the settings keep it (left, top,
// right, bottom in screen pixels), and the rule that brings a saved one back
// onto the screens as they are now.

#include <vector>

struct WindowRect {
    int Left;
    int Top;
    int Right;
    int Bottom;
    bool operator==(const WindowRect&) const = default;
};

inline constexpr WindowRect DefaultWindowRect{20, 20, 480, 450};

// The saved rectangle, moved and if need be shrunk into the available area
// of the screen it overlaps most (screens as the available areas of the
// screens), so that the window comes back whole, reachable and no larger than
// that screen: a monitor unplugged since the last run, or a settings file
// anyone may write, must not leave the window out of reach or ask for a
// window of gigapixels. The default when the saved rectangle has no size or
// lies on no screen. Any four int values are safe: the edges are worked with
// in 64 bits.
WindowRect ChooseWindowRect(const WindowRect& saved, const std::vector<WindowRect>& screens);
