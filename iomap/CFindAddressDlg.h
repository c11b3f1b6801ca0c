#pragma once
// Values of the "Find Address" dialog: the address the user types. Its OK
// reads the address with ParseBlockAddress and refuses with that message.

#include "AddressLookup.h"

#include <string>

struct CFindAddressDlg {
    std::string Address; // as typed, kept for the next time the dialog opens
    BlockAddress Read;   // what OK read from it
};

inline constexpr const char* FindAddressDlgTitle = "Find Address";
inline constexpr const char* FindAddressLabel = "Address :";

// "" when the typed address reads (Read is then set), else the message.
std::string CheckFindAddressDlg(CFindAddressDlg& dlg);
