// The text pane widget: font, scroll size, repaint of only the cells put, and
// a full repaint from the grid.

#include "CBrmTextView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Collects the areas the viewport is asked to paint.
class PaintSpy : public QObject {
  public:
    QRegion Painted;
    int Count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            Painted += static_cast<QPaintEvent*>(event)->region();
            ++Count;
        }
        return false;
    }
};

class TextView : public testing::Test {
  protected:
    void SetUp() override {
        view.SetScreenSize(30, 10);
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QApplication::processEvents();
        view.viewport()->installEventFilter(&spy);
    }

    void Settle() {
        spy.Painted = QRegion();
        spy.Count = 0;
        QApplication::processEvents();
    }

    CBrmTextView view;
    PaintSpy spy;
};

TEST_F(TextView, UsesAFixedPitchFontAndSizesTheScrollArea) {
    EXPECT_TRUE(QFontInfo(CBrmTextView::FixedPitchFont()).fixedPitch());
    EXPECT_GT(view.CharWidth(), 0);
    EXPECT_GT(view.CharHeight(), 0);
    EXPECT_EQ(view.ScrollSize(), QSize(30 * view.CharWidth() + 5, 10 * view.CharHeight() + 5));
}

TEST_F(TextView, PuttingTextRepaintsOnlyItsCellsAndTheirNeighbours) {
    Settle();
    view.PutText(3, 2, "%6u", 12u);
    QApplication::processEvents();
    ASSERT_GE(spy.Count, 1);
    // The six cells and one on either side, where a glyph may reach.
    QRect cells(2 * view.CharWidth(), 2 * view.CharHeight(), 8 * view.CharWidth(),
                view.CharHeight());
    EXPECT_EQ(spy.Painted, QRegion(cells));
    EXPECT_EQ(std::string(view.ShownRow(2).substr(3, 6)), "    12");

    // Nothing put, nothing painted.
    Settle();
    EXPECT_EQ(spy.Count, 0);
}

TEST_F(TextView, ScrolledRepaintDrawsTheGridAtItsOffset) {
    view.SetScreenSize(150, 150);
    view.SizeScrollArea();
    view.PutText(0, 0, "%s", "origin");
    view.PutText(60, 30, "%s", "far");
    QApplication::processEvents();
    int cw = view.CharWidth();
    int ch = view.CharHeight();
    view.horizontalScrollBar()->setValue(59 * cw);
    view.verticalScrollBar()->setValue(29 * ch);
    ASSERT_EQ(view.horizontalScrollBar()->value(), 59 * cw);
    ASSERT_EQ(view.verticalScrollBar()->value(), 29 * ch);

    // What was put before scrolling is drawn from the grid: "far" lands one
    // cell right of and below the viewport's corner, in dark pixels on white.
    QImage shot = view.viewport()->grab().toImage();
    auto darkIn = [&](QRect r) {
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                dark += qGray(shot.pixel(x, y)) < 128;
            }
        }
        return dark;
    };
    EXPECT_GT(darkIn(QRect(cw, ch, 3 * cw, ch)), 0);
    EXPECT_EQ(darkIn(QRect(0, 0, cw, ch)), 0);
    EXPECT_EQ(darkIn(QRect(4 * cw, ch, 4 * cw, ch)), 0);
}

} // namespace
