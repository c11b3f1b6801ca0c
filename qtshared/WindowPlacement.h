#pragma once
// A main window's restored rectangle as both programs keep it in their
// settings (left, top, right, bottom in screen pixels), and the one rule
// that brings a saved one back onto the screens as they are now.

#include <QRect>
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
// window of gigapixels. The program's default (fallback) when the saved
// rectangle is narrower or lower than minEdge pixels or lies on no screen.
// Any four int values are safe: the edges are worked with in 64 bits.
WindowRect ChooseWindowRect(const WindowRect& saved, const std::vector<WindowRect>& screens,
                            int minEdge = 1, const WindowRect& fallback = DefaultWindowRect);

// The available areas of the screens as they are now: without the panels
// and docks, where a window would be hidden.
std::vector<WindowRect> ScreenAreas();

// The same rectangle as Qt gives and takes it: corner and size.
WindowRect ToWindowRect(const QRect& rect);
QRect ToQRect(const WindowRect& rect);
