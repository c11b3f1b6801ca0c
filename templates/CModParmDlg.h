#pragma once
// Values of the BT module parameterization dialog: a copy of the module's
// configuration words and one control value per template parameter, and the
// grid on which the dialog lays out a label and a control per parameter.
// Decoding and encoding are the parameter codec's.

#include "BtModTemplate.h"
#include "ParmCodec.h"

#include <string>
#include <vector>

class Prompter;

struct CModParmDlg {
    unsigned BtIndex = 0;
    CfgWords Words{};                  // handed back on OK
    std::vector<ParmControl> Controls; // one per counted parameter, template order
};

// Opening: the words copied, every parameter decoded into its control.
void OpenModParmDlg(CModParmDlg& dlg, const BtModTemplate& tpl, unsigned btIndex,
                    const CfgWords& words);

// OK: every control encoded into a copy of the words, which replaces them
// only when all were accepted; the first refusal is shown and keeps the
// dialog open.
bool ModParmAccept(CModParmDlg& dlg, const BtModTemplate& tpl, Prompter& prompter);

// Pixel rectangles in the dialog's client area; right and bottom exclusive.
struct ParmRect {
    int Left, Top, Right, Bottom;
    bool operator==(const ParmRect&) const = default;
};

inline constexpr int ParmColumnWidth = 250;
inline constexpr int ParmRowHeight = 20;
inline constexpr unsigned ParmEditMaxChars = 10;
inline constexpr ParmRect ParmDescLine{10, 2, 600, 22};
inline constexpr ParmRect ParmNoteLine{10, 15, 600, 27};
// The dialog's designed size in dialog units, and its buttons'.
inline constexpr int ParmDialogWidthDu = 520;
inline constexpr ParmRect ParmOkButtonDu{406, 2, 456, 16};
inline constexpr ParmRect ParmCancelButtonDu{462, 2, 512, 16};

// The label, right-aligned, left of its control in the parameter's cell.
ParmRect ParmLabelRect(const BtModParm& parm);
// The number edit, or the closed selection list.
ParmRect ParmValueRect(const BtModParm& parm);
// The selection list with its drop-down part.
ParmRect ParmListDropRect(const BtModParm& parm);
// (MaxRow + 5) rows.
int ParmDialogHeight(const BtModTemplate& tpl);
