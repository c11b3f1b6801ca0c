#pragma once
// Values of the manual map dialog: what it is shown with and what it gives
// back. The offset lists it offers come from FreeOffsetList.

#include <string>

struct CMapDlg {
    std::string Title;
    unsigned InpLen = 0;
    unsigned OutLen = 0;
    int InpBlk = -1; // -1: no block chosen
    int InpOfs = -1; // -1: no offset chosen
    int OutBlk = -1;
    int OutOfs = -1;
};
