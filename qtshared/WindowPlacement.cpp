#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdint>

namespace {

struct Edges {
    std::int64_t Left;
    std::int64_t Top;
    std::int64_t Right;
    std::int64_t Bottom;
};

Edges Widen(const WindowRect& r) {
    return {r.Left, r.Top, r.Right, r.Bottom};
}

// How much of the saved rectangle lies on the screen; 0 when nothing does.
// Both sides of the overlap are within the screen, so the product fits.
std::int64_t Overlap(const Edges& saved, const Edges& screen) {
    const std::int64_t width =
        std::min(saved.Right, screen.Right) - std::max(saved.Left, screen.Left);
    const std::int64_t height =
        std::min(saved.Bottom, screen.Bottom) - std::max(saved.Top, screen.Top);
    return width > 0 && height > 0 ? width * height : 0;
}

// Moves the span [start, end) into [low, high), shortened to fit.
void FitSpan(std::int64_t& start, std::int64_t& end, std::int64_t low, std::int64_t high) {
    const std::int64_t length = std::min(end - start, high - low);
    start = std::clamp(start, low, high - length);
    end = start + length;
}

} // namespace

WindowRect ChooseWindowRect(const WindowRect& saved, const std::vector<WindowRect>& screens,
                            int minEdge, const WindowRect& fallback) {
    Edges rect = Widen(saved);
    if (rect.Right - rect.Left < minEdge || rect.Bottom - rect.Top < minEdge) {
        return fallback;
    }
    std::int64_t bestOverlap = 0;
    Edges best{};
    for (const WindowRect& screen : screens) {
        const Edges area = Widen(screen);
        const std::int64_t overlap = Overlap(rect, area);
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = area;
        }
    }
    if (bestOverlap == 0) {
        return fallback;
    }
    FitSpan(rect.Left, rect.Right, best.Left, best.Right);
    FitSpan(rect.Top, rect.Bottom, best.Top, best.Bottom);
    // Inside a screen now, so every edge fits an int again.
    return {static_cast<int>(rect.Left), static_cast<int>(rect.Top), static_cast<int>(rect.Right),
            static_cast<int>(rect.Bottom)};
}

std::vector<WindowRect> ScreenAreas() {
    std::vector<WindowRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(ToWindowRect(screen->availableGeometry()));
    }
    return areas;
}

WindowRect ToWindowRect(const QRect& rect) {
    return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

QRect ToQRect(const WindowRect& rect) {
    return QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
}
