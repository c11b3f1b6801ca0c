// The parameter editor's grid for a given control height: the designed
// columns, rows a control's height and a gap apart, the area they take.

#include "ParmGridLayout.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

BtModParm Cell(std::uint8_t col, std::uint8_t row) {
    BtModParm parm{};
    parm.Col = col;
    parm.Row = row;
    return parm;
}

// The cases show the row pitch is the control height plus 4, but never below 20: heights 12 and 16
// both give 20, 17 gives 21, 44 gives 48, and a zero height also falls back to 20.
TEST(ParmGridLayout, RowsAreAControlAndAGapApartAndNeverCloserThanDesigned) {
    struct Case {
        int controlHeight;
        int pitch;
    } cases[] = {{12, 20}, {16, 20}, {17, 21}, {20, 24}, {26, 30}, {44, 48}, {0, 20}};
    for (const Case& c : cases) {
        EXPECT_EQ(MakeParmGrid(c.controlHeight).RowPitch, c.pitch) << c.controlHeight;
    }
}

TEST(ParmGridLayout, CellsKeepTheDesignedColumnsOnTheirRowsLine) {
    // Columns are 250 wide and start at x 15: a 120-wide label, a 5-wide gap, then a 120-wide
    // value. A row's top is 4 plus row times 30 and its bottom is 26 lower, so row 63 spans 1894
    // to 1920.
    const ParmGrid grid = MakeParmGrid(26); // rows 30 apart
    struct Case {
        std::uint8_t col, row;
        ParmRect label, value;
    } cases[] = {
        {0, 0, {15, 4, 135, 30}, {140, 4, 260, 30}},
        {1, 0, {265, 4, 385, 30}, {390, 4, 510, 30}},
        {2, 3, {515, 94, 635, 120}, {640, 94, 760, 120}},
        {0, 63, {15, 1894, 135, 1920}, {140, 1894, 260, 1920}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParmGridLabelRect(grid, Cell(c.col, c.row)), c.label)
            << int(c.col) << "," << int(c.row);
        EXPECT_EQ(ParmGridValueRect(grid, Cell(c.col, c.row)), c.value)
            << int(c.col) << "," << int(c.row);
    }
}

// Width is the last value edge plus 4 (260 gives 264, 760 gives 764). Height is 8 plus MaxRow
// pitches plus one control. An empty template gives 0 for both.
TEST(ParmGridLayout, TheAreaHoldsTheUsedColumnsAndRowsWithAMargin) {
    const ParmGrid grid = MakeParmGrid(26);
    auto tpl = std::make_unique<BtModTemplate>();
    EXPECT_EQ(ParmGridWidth(*tpl), 0);
    EXPECT_EQ(ParmGridHeight(grid, *tpl), 0);
    // One parameter with MaxCol and MaxRow still zero counts as the single cell at column 0, row
    // 0.
    tpl->ParmCount = 1;
    EXPECT_EQ(ParmGridWidth(*tpl), 264);
    EXPECT_EQ(ParmGridHeight(grid, *tpl), 34);
    tpl->MaxCol = 2;
    tpl->MaxRow = 9;
    EXPECT_EQ(ParmGridWidth(*tpl), 764);
    EXPECT_EQ(ParmGridHeight(grid, *tpl), 8 + 9 * 30 + 26);
}

} // namespace
