/*
 * Reads and writes a module's kept reading as KEY=VALUE lines under a fixed first line. Writing
 * puts Time first, then every diagnostic field in decimal, then each rack status word in hex.
 * Reading takes the keys in any order and fills the matching member through the DiagFields table.
 * The first line it cannot take rejects the whole file.
 */
#include "AdapterHistory.h"

#include "AdapterDiagFields.h"
#include "AtomicFile.h"
#include "RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <sstream>

namespace {

constexpr const char* FirstLine = "TELVA-AB-RIO adapter reading";
// A history file is a few hundred bytes.
constexpr std::size_t HistoryMaxBytes = 64 * 1024;

// Only digits, lowercase hex letters and 'x' pass the filter, so signs and blanks never reach
// strtoul. Base 0 reads "0x..." as hex, a leading 0 as octal and anything else as decimal; any
// text left unparsed, or a value above max, fails.
bool ParseNumber(const std::string& text, unsigned long max, unsigned long& value) {
    if (text.empty() || text.find_first_not_of("0123456789abcdefx") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(text.c_str(), &end, 0);
    return errno == 0 && *end == '\0' && value <= max;
}

// A key that is not Time, a diagnostic field or RackStatus0 onward returns false. A key given
// twice keeps its last value.
bool TakeValue(const std::string& key, const std::string& value, AdapterHistory& history) {
    unsigned long number = 0;
    if (key == "Time") {
        history.Time = value;
        return true;
    }
    for (const DiagField& field : DiagFields) {
        if (key == field.Name) {
            if (!ParseNumber(value, 0xFFFF, number)) {
                return false;
            }
            history.Reading.*field.Member = static_cast<std::uint16_t>(number);
            return true;
        }
    }
    for (unsigned w = 0; w < RackStatusWords; ++w) {
        if (key == "RackStatus" + std::to_string(w)) {
            if (!ParseNumber(value, 0xFFFFFFFFul, number)) {
                return false;
            }
            history.Reading.RackStatusBits[w] = static_cast<std::uint32_t>(number);
            return true;
        }
    }
    return false;
}

} // namespace

std::string AdapterHistoryPath(const std::string& folder, const std::string& moduleName) {
    return folder + "/" + moduleName + ".counters";
}

std::string ReadAdapterHistory(const std::string& path, AdapterHistory& history, bool& found) {
    history = AdapterHistory{};
    found = false;
    std::string contents;
    // A missing file is no error: found stays false, so the caller starts without a history.
    if (int error = ReadRegularFile(path, HistoryMaxBytes, contents); error != 0) {
        if (error == ENOENT) {
            return "";
        }
        return "Unable to open '" + path + "': " + RegularFileErrorText(error);
    }
    std::istringstream in(contents);
    std::string line;
    if (!std::getline(in, line) || line != FirstLine) {
        return "'" + path + "' is not an adapter's reading kept by plant status";
    }
    for (unsigned number = 2; std::getline(in, line); ++number) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos ||
            !TakeValue(line.substr(0, equals), line.substr(equals + 1), history)) {
            // Cleared so that a half-read file never passes for a history.
            history = AdapterHistory{};
            return "'" + path + "': line " + std::to_string(number) + " cannot be read";
        }
    }
    found = true;
    return "";
}

std::string WriteAdapterHistory(const std::string& path, const AdapterHistory& history) {
    std::string text = std::string(FirstLine) + "\nTime=" + history.Time + "\n";
    for (const DiagField& field : DiagFields) {
        text +=
            std::string(field.Name) + "=" + std::to_string(history.Reading.*field.Member) + "\n";
    }
    for (unsigned w = 0; w < RackStatusWords; ++w) {
        char value[16];
        // Written as 0x%08x, which ParseNumber reads back through base 0.
        std::snprintf(value, sizeof value, "0x%08x", history.Reading.RackStatusBits[w]);
        text += "RackStatus" + std::to_string(w) + "=" + value + "\n";
    }
    return WriteFileAtomically(path, text);
}
