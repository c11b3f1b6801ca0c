#pragma once
// The check after a download that the module holds what was sent: the image
// is read back and compared byte for byte over what travelled, so that a
// chunk the module stored wrongly is found even when its checksum holds.

#include "ModuleConnection.h"
#include "RioCfg.h"

#include <string>

inline constexpr const char* VerifyCaption = "Verify Download";

// "" when back holds sent's transferred bytes; else the message naming the
// first item that differs.
std::string CompareSentImage(const RioCfg& sent, const RioCfg& back);

// Reads the connected module's image back and compares it with sent. "" or
// the message to show with VerifyCaption.
std::string VerifyDownloadedImage(ModuleConnection& connection, const RioCfg& sent);
