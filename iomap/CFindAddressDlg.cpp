/*
 * Reads the typed address into Read, returning ParseBlockAddress's message.
 */
#include "CFindAddressDlg.h"

std::string CheckFindAddressDlg(CFindAddressDlg& dlg) {
    return ParseBlockAddress(dlg.Address, dlg.Read);
}
