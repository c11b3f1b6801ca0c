/*
 * Places each template parameter's label and value controls on rows whose spacing comes from the
 * measured control height, while the columns keep the designed rectangles. Width and height give
 * the size of the scrolling area. MakeParmGrid must supply the grid that every other function here
 * takes.
 */
#include "ParmGridLayout.h"

#include <algorithm>

ParmGrid MakeParmGrid(int controlHeight) {
    // A zero or negative measured height is raised to 1, so every control keeps some height.
    const int height = std::max(1, controlHeight);
    // With a 24-pixel control the pitch is max(ParmRowHeight, 28); a control small enough for the
    // designed row keeps ParmRowHeight.
    return ParmGrid{height, std::max(ParmRowHeight, height + ParmRowGap)};
}

namespace {
int RowTop(const ParmGrid& grid, const BtModParm& parm) {
    // Row 0 starts at the margin, and row 2 at the margin plus two pitches.
    return ParmGridMargin + parm.Row * grid.RowPitch;
}
} // namespace

ParmRect ParmGridValueRect(const ParmGrid& grid, const BtModParm& parm) {
    const ParmRect designed = ParmValueRect(parm);
    const int top = RowTop(grid, parm);
    // Only the vertical place is recomputed; left and right stay as designed.
    return ParmRect{designed.Left, top, designed.Right, top + grid.ControlHeight};
}

ParmRect ParmGridLabelRect(const ParmGrid& grid, const BtModParm& parm) {
    const ParmRect designed = ParmLabelRect(parm);
    const int top = RowTop(grid, parm);
    return ParmRect{designed.Left, top, designed.Right, top + grid.ControlHeight};
}

int ParmGridWidth(const BtModTemplate& tpl) {
    if (tpl.ParmCount == 0) {
        return 0;
    }
    BtModParm last{};
    // A parameter in the template's last used column gives the rightmost edge, and the margin
    // closes the area on the right.
    last.Col = tpl.MaxCol;
    return ParmValueRect(last).Right + ParmGridMargin;
}

int ParmGridHeight(const ParmGrid& grid, const BtModTemplate& tpl) {
    if (tpl.ParmCount == 0) {
        return 0;
    }
    // Two margins, plus MaxRow pitches to reach the last row's top, plus one control height for
    // that row: MaxRow 3, pitch 28 and height 24 give 8 + 84 + 24 = 116.
    return 2 * ParmGridMargin + tpl.MaxRow * grid.RowPitch + grid.ControlHeight;
}
