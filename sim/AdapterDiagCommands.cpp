// What the simulated module answers as RIO adapter: its global diagnostic
// record, and the command that clears the counters in it. Once a second the
// record moves on as if a scanner were polling the adapter's racks, unless
// the module was asked to stay steady, and a scenario's events fire.
#include "AdapterDiag.h"
#include "SimCommandTable.h"
#include "SimScenarioPlay.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

static_assert(sizeof(GlobalDiagRecord) == GlobalDiagBytes);

GlobalDiagRecord LoadRecord(const SimModule& module) {
    GlobalDiagRecord record;
    std::memcpy(&record, module.DiagRecord.data(), sizeof record);
    return record;
}

void StoreRecord(SimModule& module, const GlobalDiagRecord& record) {
    std::memcpy(module.DiagRecord.data(), &record, sizeof record);
}

// The racks this adapter plays: rack 2, start groups 0 and 4, with a
// block-transfer module in each slot of group 0.
constexpr unsigned AdapterRack = 2;
constexpr unsigned StatusBitGroup0 = AdapterRack * 4 + 0;
constexpr unsigned StatusBitGroup4 = AdapterRack * 4 + 2;

std::uint16_t Add(std::uint16_t counter, unsigned amount) {
    return static_cast<std::uint16_t>(counter + amount); // counters wrap like the module's
}

void AdvanceRecord(SimModule& module) {
    if (module.Mode != SimMode::Adapter || module.DiagSteady) {
        return;
    }
    auto elapsed = std::chrono::steady_clock::now() - module.Started;
    unsigned second =
        static_cast<unsigned>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());

    GlobalDiagRecord r = LoadRecord(module);
    // About one poll of the scanner every 17 ms, each answered.
    r.Tx = Add(r.Tx, 58);
    r.RxGood = Add(r.RxGood, 58);
    if (second % 7 == 0) {
        r.RxTout = Add(r.RxTout, 1);
    }
    if (second % 13 == 0) {
        r.RxBadCrc = Add(r.RxBadCrc, 1);
        r.PrtclErr = Add(r.PrtclErr, 1);
        r.PrtclMsk |= 0x0004;
    }
    if (second % 29 == 0) {
        r.RxNoise = Add(r.RxNoise, 1);
    }
    r.UpdAvg = static_cast<std::uint16_t>(16 + second % 3);
    r.UpdMin = r.UpdMin == 0 ? 14 : std::min<std::uint16_t>(r.UpdMin, 14);
    r.UpdMax = std::max<std::uint16_t>(r.UpdMax, static_cast<std::uint16_t>(18 + second % 7));
    r.RackStatusBits[0] = (1u << StatusBitGroup0) | (1u << StatusBitGroup4);
    // Block transfers walk through the groups and slots of the rack.
    r.Rack[AdapterRack].BtrBits = static_cast<std::uint16_t>(1u << (second % 16));
    r.Rack[AdapterRack].BtwBits = static_cast<std::uint16_t>(1u << ((second + 8) % 16));
    StoreRecord(module, r);
}

// The record moves on, then a scenario's events for the second fire.
void AdapterSecond(SimModule& module) {
    AdvanceRecord(module);
    if (module.Mode == SimMode::Adapter) {
        ScenarioSecond(module);
    }
}

void ReadGlobalDiag(SimModule& module, const SimRequest&, SimReply& reply) {
    GlobalDiagRecord record = LoadRecord(module);
    ApplyScenario(module, record);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    reply.Payload.assign(bytes, bytes + sizeof record);
}

// The counters, the protocol error mask and the update-time statistics go to
// zero; rack status and block-transfer activity are live state and stay.
void ClearDiagCounters(SimModule& module, const SimRequest&, SimReply&) {
    GlobalDiagRecord r = LoadRecord(module);
    r.RxGood = r.RxTout = r.RxBadCrc = r.RxNoise = r.RxAbort = r.Tx = 0;
    r.PrtclErr = r.PrtclMsk = 0;
    r.UpdAvg = r.UpdMin = r.UpdMax = 0;
    StoreRecord(module, r);
}

const SimCommandRegistrar registrars[] = {
    SimCommandRegistrar{
        {CmdReadGlobalDiag, "ReadGlobalDiag", SimForAdapter, ReadGlobalDiag, nullptr}},
    SimCommandRegistrar{
        {CmdClearDiagCounters, "ClearDiagCounters", SimForAdapter, ClearDiagCounters, nullptr}},
};

const SimTickRegistrar tick{AdapterSecond};

} // namespace
