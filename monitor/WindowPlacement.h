#pragma once
// The main window's restored rectangle as the settings keep it (left, top,
// right, bottom in screen pixels), and the rule that brings back a rectangle
// that lies on no screen any more.

#include <vector>

struct WindowRect {
    int Left;
    int Top;
    int Right;
    int Bottom;
    bool operator==(const WindowRect&) const = default;
};

inline constexpr WindowRect DefaultWindowRect{20, 20, 480, 450};

// The saved rectangle if it has a size and overlaps one of the screens,
// otherwise the default one: a monitor unplugged since the last run must not
// leave the window out of reach.
WindowRect ChooseWindowRect(const WindowRect& saved, const std::vector<WindowRect>& screens);
