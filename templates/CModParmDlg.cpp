/*
 * Opens and accepts the parameterization dialog by passing its copy of the words through the
 * parameter codec. It places each parameter's label and control in a cell of 250 by 20 pixels,
 * chosen by the parameter's Col and Row.
 */
#include "CModParmDlg.h"

#include "Prompter.h"

#include <cstring>

void OpenModParmDlg(CModParmDlg& dlg, const BtModTemplate& tpl, unsigned btIndex,
                    const CfgWords& words) {
    dlg.BtIndex = btIndex;
    std::memcpy(dlg.Words, words, sizeof dlg.Words);
    dlg.Controls = DecodeParms(tpl, dlg.Words);
}

bool ModParmAccept(CModParmDlg& dlg, const BtModTemplate& tpl, Prompter& prompter) {
    CfgWords words;
    // Encoding into a further copy means a refusal leaves dlg.Words untouched, including the
    // parameters encoded before it.
    std::memcpy(words, dlg.Words, sizeof words);
    if (!EncodeParms(tpl, dlg.Controls, words, prompter)) {
        return false;
    }
    std::memcpy(dlg.Words, words, sizeof words);
    return true;
}

namespace {
int CellX(const BtModParm& parm) {
    return parm.Col * ParmColumnWidth;
}
int CellY(const BtModParm& parm) {
    return parm.Row * ParmRowHeight;
}
} // namespace

ParmRect ParmLabelRect(const BtModParm& parm) {
    int x = CellX(parm);
    int y = CellY(parm);
    // For example, Col 1 and Row 2 give a cell at (250, 40), a label at (265, 73)-(385, 93) and a
    // control from (390, 70).
    return ParmRect{x + 15, y + 33, x + 135, y + 53};
}

ParmRect ParmValueRect(const BtModParm& parm) {
    int x = CellX(parm);
    int y = CellY(parm);
    return ParmRect{x + 140, y + 30, x + 260, y + 50};
}

ParmRect ParmListDropRect(const BtModParm& parm) {
    int x = CellX(parm);
    int y = CellY(parm);
    return ParmRect{x + 140, y + 30, x + 260, y + 170};
}

int ParmDialogHeight(const BtModTemplate& tpl) {
    // For example, MaxRow 10 gives 15 rows, which is 300 pixels.
    return (tpl.MaxRow + 5) * ParmRowHeight;
}
