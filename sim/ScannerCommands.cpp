// What the simulated module answers as RIO scanner: its identity, the edit
// state, the configuration image in chunks, and the auto-scan.
#include "CommFormat.h"
#include "ModuleStatusText.h"
#include "SimCommandTable.h"
#include "SimConsole.h"
#include "SimStateFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Reads a 32-bit word in host byte order through memcpy. It gives 0 when fewer than 4 bytes remain
// at that point, so a short request reads as offset 0 or count 0.
std::uint32_t PayloadU32(const SimRequest& request, std::size_t at) {
    std::uint32_t value = 0;
    if (at + 4 <= request.PayloadBytes) {
        std::memcpy(&value, request.Payload + at, 4);
    }
    return value;
}

// True when any configured fault of this kind names this command code or applies to every command.
bool HasFault(const SimModule& module, SimFaultKind kind, std::uint16_t cmd) {
    for (const SimFault& fault : module.Faults) {
        if (fault.Kind == kind && fault.AppliesTo(cmd)) {
            return true;
        }
    }
    return false;
}

void ReadModuleInfo(SimModule& module, const SimRequest&, SimReply& reply) {
    // The reply is the bytes of module.Info exactly as they are held in memory.
    reply.Payload.resize(sizeof module.Info);
    std::memcpy(reply.Payload.data(), &module.Info, sizeof module.Info);
}

// Only starts the scan; each later ReadHeardDrops counts as one poll and moves it on.
void StartAutoScan(SimModule& module, const SimRequest&, SimReply&) {
    module.Scanning = true;
    module.PollsSeen = 0;
    module.ScanState = ScanRunning;
}

void ReadHeardDrops(SimModule& module, const SimRequest& request, SimReply& reply) {
    // Example: with ScanPolls 3, the third read ends the scan and already answers with the final
    // state; with ScanPolls 0, the first read ends it.
    if (module.Scanning) {
        ++module.PollsSeen;
        if (module.PollsSeen >= module.ScanPolls) {
            module.Scanning = false;
            const bool fails =
                module.ScanFails || HasFault(module, SimFaultKind::ScanFail, request.Header.Cmd);
            module.ScanState = fails ? ScanFailed : ScanComplete;
        }
    }
    // Reply layout: SegCount rack bytes, then the baud byte, then the state byte. Racks and baud
    // stay zero unless the scan completed.
    reply.Payload.assign(HeardDropConfigBytes, 0);
    if (module.ScanState == ScanComplete) {
        std::memcpy(reply.Payload.data(), module.NetworkRackTbl, SegCount);
        // A negative ScanBaudOverride means no override, and the network's own baud is sent.
        reply.Payload[SegCount] = module.ScanBaudOverride >= 0
                                      ? static_cast<std::uint8_t>(module.ScanBaudOverride)
                                      : module.NetworkBaud;
    }
    reply.Payload[SegCount + 1] = module.ScanState;
}

void StartEdits(SimModule& module, const SimRequest&, SimReply&) {
    module.Editing = true;
    module.ChunksWritten = 0;
    // Edits go to a copy; Image stays as it is until EndRioEdits accepts the copy.
    module.EditImage = module.Image;
}

void ClearRioCfg(SimModule& module, const SimRequest&, SimReply& reply) {
    if (!module.Editing) {
        reply.Status = StatusFailed;
        return;
    }
    // Only the edit copy is zeroed, so the running image is untouched until the edit is accepted.
    std::fill(module.EditImage.begin(), module.EditImage.end(), std::uint8_t{0});
}

// The CorruptChunk value counts from 1 and is compared after ChunksWritten has been incremented,
// so value 1 hits the first chunk written in the edit.
bool IsCorruptedChunk(const SimModule& module, std::uint16_t cmd) {
    for (const SimFault& fault : module.Faults) {
        if (fault.Kind == SimFaultKind::CorruptChunk && fault.AppliesTo(cmd) &&
            fault.Value == module.ChunksWritten) {
            return true;
        }
    }
    return false;
}

// One more in the first 32-bit word, one less in the second: the image's
// word sum, its checksum, stays right, so only a comparison finds it.
void SpoilKeepingTheSum(std::uint8_t* at) {
    std::uint32_t first;
    std::uint32_t second;
    std::memcpy(&first, at, 4);
    std::memcpy(&second, at + 4, 4);
    ++first;
    --second;
    std::memcpy(at, &first, 4);
    std::memcpy(at + 4, &second, 4);
}

void WriteRioCfg(SimModule& module, const SimRequest& request, SimReply& reply) {
    if (!module.Editing) {
        reply.Status = StatusFailed;
        return;
    }
    // The payload is a 4-byte offset followed by 1 to RioCfgChunkBytes data bytes.
    if (request.PayloadBytes < 5 || request.PayloadBytes > 4 + RioCfgChunkBytes) {
        reply.Status = StatusBadArgument;
        return;
    }
    const std::size_t offset = PayloadU32(request, 0);
    const std::size_t bytes = request.PayloadBytes - 4;
    // The length is compared against the room left after the offset, so offset plus bytes cannot
    // overflow; for example, offset RioCfgBytes with 1 byte is refused.
    if (offset > RioCfgBytes || bytes > RioCfgBytes - offset) {
        reply.Status = StatusBadArgument;
        return;
    }
    std::memcpy(module.EditImage.data() + offset, request.Payload + 4, bytes);
    ++module.ChunksWritten;
    // Only a chunk of at least 8 bytes at a 4-aligned offset is changed, so both altered words lie
    // inside the chunk and line up with the image's 32-bit words.
    if (IsCorruptedChunk(module, request.Header.Cmd) && bytes >= 8 && offset % 4 == 0) {
        SpoilKeepingTheSum(module.EditImage.data() + offset);
    }
}

void EndRioEdits(SimModule& module, const SimRequest&, SimReply& reply) {
    if (!module.Editing) {
        reply.Status = StatusFailed;
        return;
    }
    // Editing ends even when the image is refused below, so another StartEdits is needed before
    // writing again.
    module.Editing = false;
    // A module keeps its old configuration rather than take a broken one.
    std::uint32_t pattern;
    std::memcpy(&pattern, module.EditImage.data() + offsetof(RioCfg, CfgCheck), 4);
    // The edited image must carry the fixed pattern at CfgCheck, and its word sum must be zero;
    // otherwise Image keeps its old contents.
    if (pattern != 0x45AB24BA || ImageSum(module.EditImage) != 0) {
        reply.Status = StatusFailed;
        return;
    }
    module.Image = module.EditImage;
    // The accepted image is saved only when a state path is set; a failed save is only noted, and
    // the image stays accepted.
    if (!module.StatePath.empty()) {
        std::string error = SaveSimState(module.StatePath, module.Image);
        if (!error.empty()) {
            SimNote(error);
        }
    }
}

// Flips the bytes of [fieldAt, fieldAt + 4) that fall into the chunk.
void SpoilField(std::vector<std::uint8_t>& chunk, std::size_t offset, std::size_t fieldAt,
                std::uint8_t mask) {
    // Example: for a chunk at offset 4096 and a field at 4094, only bytes 4096 and 4097 fall
    // inside the chunk, so only chunk[0] and chunk[1] are flipped.
    for (std::size_t at = fieldAt; at < fieldAt + 4; ++at) {
        if (at >= offset && at < offset + chunk.size()) {
            chunk[at - offset] ^= mask;
        }
    }
}

void ReadRioCfg(SimModule& module, const SimRequest& request, SimReply& reply) {
    // The request is exactly two words: offset and count.
    if (request.PayloadBytes != 8) {
        reply.Status = StatusBadArgument;
        return;
    }
    const std::size_t offset = PayloadU32(request, 0);
    std::size_t count = PayloadU32(request, 4);
    // The count must be 1 to RioCfgChunkBytes, and the range must fit in the image, checked
    // without overflow as in WriteRioCfg.
    if (count < 1 || count > RioCfgChunkBytes || offset > RioCfgBytes ||
        count > RioCfgBytes - offset) {
        reply.Status = StatusBadArgument;
        return;
    }
    const std::uint16_t cmd = request.Header.Cmd;
    if (HasFault(module, SimFaultKind::ShortRead, cmd)) {
        // A count of 1 or 2 becomes 0, which gives an empty payload.
        count = count > 2 ? count - 2 : 0;
    }
    reply.Payload.assign(module.Image.begin() + static_cast<std::ptrdiff_t>(offset),
                         module.Image.begin() + static_cast<std::ptrdiff_t>(offset + count));
    // These faults change only the reply; Image itself stays right, so a later read without the
    // fault sees the true bytes.
    if (HasFault(module, SimFaultKind::BadPattern, cmd)) {
        SpoilField(reply.Payload, offset, offsetof(RioCfg, CfgCheck), 0xFF);
    }
    if (HasFault(module, SimFaultKind::BadChecksum, cmd)) {
        SpoilField(reply.Payload, offset, offsetof(RioCfg, CfgSum), 0x01);
    }
}

// Missing words show as 0 in the log line.
std::string ReadArgs(const SimRequest& request) {
    return CommFormat("offset=%u count=%u", PayloadU32(request, 0), PayloadU32(request, 4));
}

std::string WriteArgs(const SimRequest& request) {
    // A payload shorter than the offset word shows as bytes=0.
    const std::size_t bytes = request.PayloadBytes >= 4 ? request.PayloadBytes - 4 : 0;
    return CommFormat("offset=%u bytes=%zu", PayloadU32(request, 0), bytes);
}

// Registered during static initialisation; registering a code twice aborts the simulator.
const SimCommandRegistrar registrars[] = {
    SimCommandRegistrar{{CmdReadModuleInfo, "ReadModuleInfo", SimForBoth, ReadModuleInfo, nullptr}},
    SimCommandRegistrar{{CmdStartAutoScan, "StartAutoScan", SimForScanner, StartAutoScan, nullptr}},
    SimCommandRegistrar{
        {CmdReadHeardDrops, "ReadHeardDrops", SimForScanner, ReadHeardDrops, nullptr}},
    SimCommandRegistrar{{CmdStartEdits, "StartEdits", SimForScanner, StartEdits, nullptr}},
    SimCommandRegistrar{{CmdClearRioCfg, "ClearRioCfg", SimForScanner, ClearRioCfg, nullptr}},
    SimCommandRegistrar{{CmdEndRioEdits, "EndRioEdits", SimForScanner, EndRioEdits, nullptr}},
    SimCommandRegistrar{{CmdReadRioCfg, "ReadRioCfg", SimForScanner, ReadRioCfg, ReadArgs}},
    SimCommandRegistrar{{CmdWriteRioCfg, "WriteRioCfg", SimForScanner, WriteRioCfg, WriteArgs}},
};

} // namespace
