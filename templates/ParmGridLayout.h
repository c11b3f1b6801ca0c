#pragma once
// The parameter editor's grid as placed for the platform's font and
// controls: the template's three columns of 250 pixels, label left of its
// value, and one row per template row, as tall as a control and apart from
// the next. Pixel rectangles in the grid's own area, which scrolls when the
// dialog does not fit the screen.

#include "BtModTemplate.h"
#include "CModParmDlg.h"

// Free pixels between one row's controls and the next row's.
inline constexpr int ParmRowGap = 4;
// Above the first row and below the last.
inline constexpr int ParmGridMargin = 4;

struct ParmGrid {
    int ControlHeight; // the tallest value control
    int RowPitch;      // at least the designed 20 pixels
};

ParmGrid MakeParmGrid(int controlHeight);

// The value control: the designed columns, at its row's place.
ParmRect ParmGridValueRect(const ParmGrid& grid, const BtModParm& parm);
// The label beside it, on the same line.
ParmRect ParmGridLabelRect(const ParmGrid& grid, const BtModParm& parm);
// The area that holds every used column and row; empty without parameters.
int ParmGridWidth(const BtModTemplate& tpl);
int ParmGridHeight(const ParmGrid& grid, const BtModTemplate& tpl);
