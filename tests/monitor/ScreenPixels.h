#pragma once
// A pane's pixels as the window shows them (from the window's backing store,
// so exactly what the partial repaints left behind) and as a full redraw of
// its grid paints them.

#include "CBrmTextView.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <string>

inline QImage OnScreen(CBrmTextView& view) {
    QWidget* viewport = view.viewport();
    const QPoint at = viewport->mapTo(viewport->window(), QPoint(0, 0));
    QPixmap shot = viewport->screen()->grabWindow(viewport->window()->winId(), at.x(), at.y(),
                                                  viewport->width(), viewport->height());
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

inline QImage FullRedraw(CBrmTextView& view) {
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// "" when the pictures are equal, else where they first differ.
inline std::string Difference(const QImage& shown, const QImage& full) {
    if (shown.size() != full.size()) {
        return "sizes differ";
    }
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x) {
            if (shown.pixel(x, y) != full.pixel(x, y)) {
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return "";
}

inline std::string ScreenVersusRedraw(CBrmTextView& view) {
    return Difference(OnScreen(view), FullRedraw(view));
}
