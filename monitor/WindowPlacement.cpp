/*
 * Returns the saved window rectangle when it has a size and overlaps at least one screen, and the
 * default rectangle otherwise.
 */
#include "WindowPlacement.h"

namespace {

// Strict comparisons: rectangles that only share an edge do not overlap.
bool Overlaps(const WindowRect& a, const WindowRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

} // namespace

WindowRect ChooseWindowRect(const WindowRect& saved, const std::vector<WindowRect>& screens) {
    if (saved.Right <= saved.Left || saved.Bottom <= saved.Top) {
        return DefaultWindowRect;
    }
    for (const WindowRect& screen : screens) {
        if (Overlaps(saved, screen)) {
            return saved;
        }
    }
    return DefaultWindowRect;
}
