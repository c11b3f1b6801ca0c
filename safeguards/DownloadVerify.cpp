/*
 * Reads a downloaded image back from the module into a heap buffer and compares it byte by byte
 * with what was sent. Only the length that travelled is compared, and the message names the first
 * item that differs.
 */
#include "DownloadVerify.h"

#include "ImageItemText.h"
#include "RioCfgTransfer.h"

#include <memory>

std::string CompareSentImage(const RioCfg& sent, const RioCfg& back) {
    const auto* a = reinterpret_cast<const unsigned char*>(&sent);
    const auto* b = reinterpret_cast<const unsigned char*>(&back);
    // Bytes past the transferred length are not compared, so fields that never travel may differ
    // freely.
    const std::size_t count = RioCfgTransferBytes(sent);
    for (std::size_t at = 0; at < count; ++at) {
        // ImageItemText turns the offset of the first mismatch into the name of the item it lies
        // in.
        if (a[at] != b[at]) {
            return "The configuration read back from the module differs from the one "
                   "downloaded, first at " +
                   ImageItemText(sent, at) + " (byte " + std::to_string(at) + " of the image).";
        }
    }
    return "";
}

std::string VerifyDownloadedImage(ModuleConnection& connection, const RioCfg& sent) {
    // An image is too large for the stack.
    auto back = std::make_unique<RioCfg>();
    std::string error = ReadRioCfg(connection, *back);
    if (!error.empty()) {
        return "The configuration could not be read back from the module: " + error;
    }
    return CompareSentImage(sent, *back);
}
