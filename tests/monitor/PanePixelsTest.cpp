// What the panes show on the screen: after text is put, the pixels the
// window holds must equal a full redraw of the same grid, at every column,
// for every width of text, scrolled or not.

#include "BtScreen.h"
#include "CBrmTextView.h"
#include "ExpectedScreens.h"
#include "GlobScreen.h"
#include "ScreenPixels.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Three rounds of event processing, so repaints queued while earlier ones are handled also land
// before the pixels are grabbed.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
}

// Ink is any pixel darker than mid-gray; it guards against a comparison that passes only because
// both pictures are blank.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                return true;
            }
        }
    }
    return false;
}

// Shows a view at a fixed size and hides it again on destruction; it keeps a reference, so the
// view must be declared before it and outlive it.
class ShownView {
  public:
    ShownView(CBrmTextView& view, QSize size) : view_(view) {
        view_.resize(size);
        view_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view_));
        Settle();
    }
    ~ShownView() { view_.hide(); }

    // Puts through the step, lets the partial repaints happen and compares.
    std::string AfterPut(const std::function<void()>& put) {
        put();
        Settle();
        return ScreenVersusRedraw(view_);
    }

  private:
    CBrmTextView& view_;
};

// Before is put first and After over it in the same cell, growing, shrinking or swapping glyph
// widths.
struct PutCase {
    std::uint16_t Col;
    std::uint16_t Row;
    const char* Before;
    const char* After;
};

// Wide letters such as W and M give way to narrow ones and widths change, so a repaint covering
// only the new text would leave old ink that a full redraw lacks; each case has its own row.
const PutCase PutCases[] = {
    {0, 1, "7", "1"},   {0, 2, "WM", "12"},   {0, 3, "     7", "    12"},
    {11, 4, "7", "W"},  {11, 5, "77", "12"},  {11, 9, "     7", "    12"},
    {64, 6, "-", "1"},  {64, 7, "1-", "-1"},  {64, 8, "WWWWWW", "    12"},
    {73, 10, "-", "W"}, {73, 11, "MW", "--"}, {73, 12, "     7", "     0"},
};

// The window is the whole scroll area plus the frame on each side, so the 80 by 16 grid shows
// without scrolling.
TEST(PanePixels, PutTextMatchesAFullRedrawAtEveryColumnAndWidth) {
    CBrmTextView view;
    view.SetScreenSize(80, 16);
    view.SizeScrollArea();
    const QSize whole = view.ScrollSize() + QSize(2 * view.frameWidth(), 2 * view.frameWidth());
    ShownView shown(view, whole);
    for (const PutCase& c : PutCases) {
        SCOPED_TRACE(std::string("column ") + std::to_string(c.Col) + " '" + c.After + "'");
        EXPECT_EQ(shown.AfterPut([&] { view.PutText(c.Col, c.Row, "%s", c.Before); }), "");
        EXPECT_EQ(shown.AfterPut([&] { view.PutText(c.Col, c.Row, "%s", c.After); }), "");
    }
    EXPECT_TRUE(HasInk(OnScreen(view)));
}

// A 66-column grid in a 200 by 120 window scrolls; at the far right, the last cell, column 65,
// must be drawn whole. With CharWidth w and scroll value s, its right edge sits at 66w - s, and
// the cell cut out is the one on row 1 ending there.
TEST(PanePixels, TheLastColumnIsWholeWhenScrolledFullyRight) {
    CBrmTextView view;
    view.SetScreenSize(66, 4);
    view.SizeScrollArea();
    ShownView shown(view, QSize(200, 120));
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    Settle();
    EXPECT_EQ(shown.AfterPut([&] { view.PutText(65, 1, "%s", "W"); }), "");
    // The last cell and the margin after it lie inside the scroll area.
    const int lastCellRight = 66 * view.CharWidth() - view.horizontalScrollBar()->value();
    EXPECT_LE(lastCellRight, view.viewport()->width());
    const QImage shot = OnScreen(view);
    const QImage last = shot.copy(lastCellRight - view.CharWidth(), view.CharHeight(),
                                  view.CharWidth(), view.CharHeight());
    EXPECT_TRUE(HasInk(last));
}

// All 0xFF, the same as the monitor's previous reading before anything is read.
GlobalDiagRecord Blank() {
    GlobalDiagRecord r;
    std::memset(&r, 0xFF, sizeof r);
    return r;
}

// Readings in the order Tessick would meet them, each with what it changes.
struct Reading {
    const char* What;
    std::function<void(GlobalDiagRecord&)> Change;
};

// Each change applies on top of the ones before. Rack labels are octal: index 32 is rack 40, 29 is
// rack 35 and 62 is rack 76.
std::vector<Reading> Readings() {
    return {
        {"the first reading", [](GlobalDiagRecord& r) { r = FirstReading(); }},
        {"Tx from 7 to 12", [](GlobalDiagRecord& r) { r.Tx = 12; }},
        {"rack status bit on row 6", [](GlobalDiagRecord& r) { r.RackStatusBits[0] = 1u << 3; }},
        {"rack status bit moved to row 4",
         [](GlobalDiagRecord& r) { r.RackStatusBits[0] = 1u << 1; }},
        {"rack 76 in the last column",
         [](GlobalDiagRecord& r) { r.RackStatusBits[7] = 0x0FFFFFFFu; }},
        {"BTW bit 15 of rack 40", [](GlobalDiagRecord& r) { r.Rack[32].BtwBits = 0x8000; }},
        {"BTR bits of rack 35", [](GlobalDiagRecord& r) { r.Rack[29].BtrBits = 0x0003; }},
        {"BTW bits of rack 76", [](GlobalDiagRecord& r) { r.Rack[62].BtwBits = 0xA5A5; }},
        {"PrtclMsk", [](GlobalDiagRecord& r) { r.PrtclMsk = 0x00A5; }},
        {"cleared counters",
         [](GlobalDiagRecord& r) {
             // PrtclMsk is left as it was.
             r.Tx = r.RxGood = r.RxTout = r.RxBadCrc = r.RxNoise = r.RxAbort = r.PrtclErr = 0;
             r.UpdAvg = r.UpdMin = r.UpdMax = 0;
         }},
    };
}

using PutStatic = void (*)(TextScreen&);
using PutReading = void (*)(TextScreen&, const GlobalDiagRecord&, const GlobalDiagRecord&);

struct Pane {
    const char* Name;
    PutStatic Static;
    PutReading Show;
};

const Pane Panes[] = {
    {"upper pane", &PutGlobStaticText, &PutGlobalDiag},
    {"lower pane", &PutBtStaticText, &PutBtActivity},
};

// Each reading puts only what changed; the screen must match a full redraw.
void FollowReadings(const Pane& pane, QSize size, bool scrolledRight) {
    CBrmTextView view;
    pane.Static(view);
    view.SizeScrollArea();
    ShownView shown(view, size);
    if (scrolledRight) {
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        Settle();
    }
    // Starting from all ones, as the monitor does, the first Show compares against the same
    // previous record the program uses.
    GlobalDiagRecord prev = Blank();
    for (const Reading& reading : Readings()) {
        SCOPED_TRACE(std::string(pane.Name) + ", " + reading.What);
        // cur starts as a copy of prev, so each reading changes only what its entry names.
        GlobalDiagRecord cur = prev;
        reading.Change(cur);
        EXPECT_EQ(shown.AfterPut([&] { pane.Show(view, cur, prev); }), "");
        prev = cur;
    }
}

TEST(PanePixels, BothPanesMatchAFullRedrawAfterEveryReading) {
    for (const Pane& pane : Panes) {
        CBrmTextView probe;
        // The probe only measures the full scroll size; FollowReadings builds its own view.
        pane.Static(probe);
        const QSize whole =
            probe.ScrollSize() + QSize(2 * probe.frameWidth(), 2 * probe.frameWidth());
        FollowReadings(pane, whole, false);
    }
}

TEST(PanePixels, BothPanesMatchAFullRedrawWhenScrolledFullyRight) {
    for (const Pane& pane : Panes) {
        // Scrolled to the end of both bars in a 240 by 160 window.
        FollowReadings(pane, QSize(240, 160), true);
    }
}

} // namespace
