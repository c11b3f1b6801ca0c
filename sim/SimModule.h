#pragma once
// Everything telva-sim remembers about the module it plays: identity, the
// stored configuration image and the one being edited, the auto-scan, the
// adapter's diagnostic record, and the faults it was told to show.

#include "BrmAppCmd.h"
#include "ModuleInfo.h"
#include "RioCfg.h"
#include "SimFaults.h"
#include "SimScenario.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

enum class SimMode { Scanner, Adapter };

// The scan states of the heard-drop record.
inline constexpr std::uint8_t ScanIdle = 0;
inline constexpr std::uint8_t ScanRunning = 1;
inline constexpr std::uint8_t ScanComplete = 2;
inline constexpr std::uint8_t ScanFailed = 3;

struct SimModule {
    SimMode Mode = SimMode::Scanner;
    ModuleInfo Info{};

    // Scanner: the stored image (what a read returns) and the edit copy
    // that writes go to until the edit ends.
    std::vector<std::uint8_t> Image = std::vector<std::uint8_t>(RioCfgBytes);
    std::vector<std::uint8_t> EditImage = std::vector<std::uint8_t>(RioCfgBytes);
    bool Editing = false;
    unsigned ChunksWritten = 0; // in the edit under way
    std::string StatePath;      // empty: the image lives only as long as the process

    // Scanner: the network the auto-scan hears.
    std::uint8_t NetworkRackTbl[SegCount]{};
    std::uint8_t NetworkBaud = 0;
    int ScanBaudOverride = -1; // reported instead of NetworkBaud when >= 0
    unsigned ScanPolls = 3;    // polls until the scan completes (or fails)
    bool ScanFails = false;
    bool Scanning = false;
    unsigned PollsSeen = 0;
    std::uint8_t ScanState = ScanIdle;

    // Adapter: the global diagnostic record, kept up by the adapter commands.
    std::array<std::uint8_t, GlobalDiagBytes> DiagRecord{};
    bool DiagSteady = false; // the record stays as it is instead of moving each second
    std::chrono::steady_clock::time_point Started = std::chrono::steady_clock::now();
    // Adapter: the staged faults, and where they stand.
    SimScenario Scenario;
    ScenarioOverrides ScenarioHold;

    std::vector<SimFault> Faults;
    unsigned RandomFaultPercent = 0;
    unsigned RandomFaultsShown = 0;
    std::mt19937 Random{1};

    // What happened to the module by itself (a scenario's events), for the
    // log; the server takes the lines out as it logs them.
    std::vector<std::string> Happenings;
};

// The empty configuration a module holds before anything is downloaded,
// with a valid check pattern and checksum.
void SetEmptyImage(std::vector<std::uint8_t>& image);
// Stamps check pattern and checksum into an image.
void StampImage(std::vector<std::uint8_t>& image);
// The 32-bit word sum of a whole image; 0 for a valid one.
std::uint32_t ImageSum(const std::vector<std::uint8_t>& image);
