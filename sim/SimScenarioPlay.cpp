// Firing scenario events and holding their states.
#include "SimScenarioPlay.h"

#include "AdapterDiagFields.h"

#include <cstring>

namespace {

// Sets the bit in one array and clears it in the other, so a bit is never held both on and off.
// Bit 37 is word 1, mask 1 << 5.
void Hold(std::uint32_t* on, std::uint32_t* off, unsigned bit, bool ok) {
    const unsigned word = bit / 32;
    const std::uint32_t mask = 1u << (bit % 32);
    if (ok) {
        on[word] |= mask;
        off[word] &= ~mask;
    } else {
        off[word] |= mask;
        on[word] &= ~mask;
    }
}

// The same rule for a rack's 16-bit slot masks; slots may carry several bits at once.
void HoldBt(std::uint16_t& on, std::uint16_t& off, std::uint16_t slots, bool ok) {
    const auto others = static_cast<std::uint16_t>(~slots);
    if (ok) {
        on |= slots;
        off &= others;
    } else {
        off |= slots;
        on &= others;
    }
}

void Fire(SimModule& module, const ScenarioEvent& event) {
    ScenarioOverrides& hold = module.ScenarioHold;
    switch (event.Kind) {
    case ScenarioKind::Rack:
        // Each rack owns StartGroupsPerRack consecutive status bits: start group k of rack r is
        // bit r * StartGroupsPerRack + k.
        for (unsigned k = 0; k < StartGroupsPerRack; ++k) {
            if ((event.StartGroups & (1u << k)) != 0) {
                Hold(hold.RackOn, hold.RackOff, event.Rack * StartGroupsPerRack + k, event.Ok);
            }
        }
        break;
    case ScenarioKind::Bt:
        if (event.Btw) {
            HoldBt(hold.BtOn[event.Rack].BtwBits, hold.BtOff[event.Rack].BtwBits, event.Slots,
                   event.Ok);
        } else {
            HoldBt(hold.BtOn[event.Rack].BtrBits, hold.BtOff[event.Rack].BtrBits, event.Slots,
                   event.Ok);
        }
        break;
    case ScenarioKind::Counter: {
        // The raw record is copied into a GlobalDiagRecord so the field can be reached through its
        // member pointer, then copied back.
        GlobalDiagRecord record;
        std::memcpy(&record, module.DiagRecord.data(), sizeof record);
        std::uint16_t& value = record.*DiagFields[event.Field].Member;
        // Counters wrap as the module's do.
        value = static_cast<std::uint16_t>(event.Add ? value + event.Value : event.Value);
        std::memcpy(module.DiagRecord.data(), &record, sizeof record);
        break;
    }
    }
    // Queued for the server to log, naming the scenario line and the event as written.
    module.Happenings.push_back("scenario line " + std::to_string(event.Line) + ": " + event.Text);
}

void FireAt(SimModule& module, unsigned second) {
    // Every event at that second fires, in file order, so a later event for the same bits wins.
    for (const ScenarioEvent& event : module.Scenario.Events) {
        if (event.AtSecond == second) {
            Fire(module, event);
        }
    }
}

} // namespace

void StartScenario(SimModule& module) {
    // Clears all holds and the played-seconds count, then fires the second-0 events at once.
    module.ScenarioHold = ScenarioOverrides{};
    FireAt(module, 0);
}

void ScenarioSecond(SimModule& module) {
    if (module.Scenario.Events.empty()) {
        return;
    }
    // Counting starts at 1 here, because StartScenario already fired second 0. With a period of
    // 60, second 60 maps to 0, so the second-0 events fire again.
    const unsigned played = ++module.ScenarioHold.SecondsPlayed;
    const unsigned period = module.Scenario.RepeatSeconds;
    FireAt(module, period == 0 ? played : played % period);
}

void ApplyScenario(const SimModule& module, GlobalDiagRecord& record) {
    const ScenarioOverrides& hold = module.ScenarioHold;
    for (unsigned w = 0; w < RackStatusWords; ++w) {
        // Held-on bits are forced set and held-off bits forced clear; all others keep the record's
        // own value.
        record.RackStatusBits[w] = (record.RackStatusBits[w] | hold.RackOn[w]) & ~hold.RackOff[w];
    }
    for (unsigned r = 0; r < DiagRackCount; ++r) {
        RackBtActivity& bt = record.Rack[r];
        bt.BtrBits = static_cast<std::uint16_t>((bt.BtrBits | hold.BtOn[r].BtrBits) &
                                                ~hold.BtOff[r].BtrBits);
        bt.BtwBits = static_cast<std::uint16_t>((bt.BtwBits | hold.BtOn[r].BtwBits) &
                                                ~hold.BtOff[r].BtwBits);
    }
}
