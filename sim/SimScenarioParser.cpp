// Reading a scenario file, line by line.
#include "SimScenarioParser.h"

#include "AdapterDiagFields.h"
#include "RegularFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

// A scenario is a few lines typed by hand; anything near this size is not one.
constexpr std::size_t ScenarioMaxBytes = 1024 * 1024;
// Upper limit for any time or repeat period; 10,000,000 seconds fits an unsigned.
constexpr unsigned long MaxSeconds = 10'000'000;

// Each char passes through unsigned char, so tolower never gets a negative value.
std::string Lower(std::string word) {
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return word;
}

// Times and counts are decimal whatever digits lead ("010" is ten): a
// scenario is typed by people who think in seconds, not in C literals. Only
// racks are octal, and they say so with "0o".
bool ParseNumber(const std::string& text, unsigned long limit, unsigned long& value) {
    // Only digits are accepted, so signs, blanks and prefixes never reach strtoul.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long parsed = std::strtoul(text.c_str(), &end, 10);
    // errno catches a number too large for unsigned long; limit then keeps the value in range for
    // the caller's narrower type.
    if (*end != '\0' || errno != 0 || parsed > limit) {
        return false;
    }
    value = parsed;
    return true;
}

// One line's words, taken from the front.
class Words {
  public:
    // Splits on any whitespace, so runs of blanks or tabs count as one separator.
    explicit Words(const std::string& line) {
        std::istringstream in(line);
        std::string word;
        while (in >> word) {
            words_.push_back(word);
        }
    }
    bool Empty() const { return next_ >= words_.size(); }
    // Peek lowercases for comparing keywords, while Take returns the word as written, for values
    // and messages. Both give "" once the words run out.
    std::string Peek() const { return Empty() ? "" : Lower(words_[next_]); }
    std::string Take() { return Empty() ? "" : words_[next_++]; }
    // The words from the current one on, as written, one blank apart.
    std::string Rest() const {
        std::string rest;
        for (std::size_t i = next_; i < words_.size(); ++i) {
            rest += (rest.empty() ? "" : " ") + words_[i];
        }
        return rest;
    }

  private:
    std::vector<std::string> words_;
    std::size_t next_ = 0;
};

// "5 s" or "5s".
std::string ParseSeconds(Words& words, unsigned& seconds) {
    const std::string written = words.Take();
    std::string number = written;
    unsigned long value = 0;
    // A lone "s" is not stripped, so it fails as a number below.
    if (number.size() > 1 && (number.back() == 's' || number.back() == 'S')) {
        number.pop_back();
    } else if (ParseNumber(number, MaxSeconds, value)) {
        const std::string unit = words.Take();
        if (Lower(unit) != "s") {
            return "'" + written + (unit.empty() ? "" : " " + unit) +
                   "' is not a time in whole seconds, as '5 s'";
        }
    }
    if (!ParseNumber(number, MaxSeconds, value)) {
        return "'" + written + "' is not a time in whole seconds, as '5 s'";
    }
    seconds = static_cast<unsigned>(value);
    return "";
}

std::string ParseRack(Words& words, unsigned& rack) {
    const std::string text = words.Take();
    const std::string lower = Lower(text);
    // Needs "0o" and at least one octal digit, so "0o" alone or "0o8" is refused.
    const bool octal = lower.size() >= 3 && lower.compare(0, 2, "0o") == 0 &&
                       lower.find_first_not_of("01234567", 2) == std::string::npos;
    // Too many digits come back as ULONG_MAX, out of range as well.
    const unsigned long value = octal ? std::strtoul(lower.c_str() + 2, nullptr, 8) : 0;
    // value counts only when octal holds. Keeping it below DiagRackCount makes it a valid index
    // into the per-rack arrays of ScenarioOverrides.
    if (!octal || value >= DiagRackCount) {
        return "rack '" + text + "' is not an octal rack number 0o00 to 0o76";
    }
    rack = static_cast<unsigned>(value);
    return "";
}

std::string ParseState(Words& words, bool& ok) {
    const std::string text = words.Take();
    const std::string state = Lower(text);
    if (state == "ok") {
        ok = true;
        return "";
    }
    // "error" is taken as a synonym for "faulted".
    if (state == "faulted" || state == "error") {
        ok = false;
        return "";
    }
    return "'" + text + "' is not ok, faulted or error";
}

// "group G" with G in 0..highest, every step-th.
std::string ParseGroup(Words& words, unsigned step, unsigned& group) {
    // The wrong word is still taken, so it can appear in the message; the line fails anyway.
    if (words.Peek() != "group") {
        return "'group' expected, found '" + words.Take() + "'";
    }
    words.Take();
    const std::string text = words.Take();
    unsigned long value = 0;
    // Step 2 allows the start I/O groups 0, 2, 4 and 6; step 1 allows any group from 0 to 7. Group
    // 5 with step 2 fails, since 5 % 2 is 1.
    if (!ParseNumber(text, 7, value) || value % step != 0) {
        return step == 2 ? "group '" + text + "' is not a start I/O group (0, 2, 4 or 6)"
                         : "group '" + text + "' is not an I/O group (0 to 7)";
    }
    group = static_cast<unsigned>(value);
    return "";
}

std::string ParseRackEvent(Words& words, ScenarioEvent& event) {
    event.Kind = ScenarioKind::Rack;
    std::string error = ParseRack(words, event.Rack);
    if (!error.empty()) {
        return error;
    }
    // Without a group the event covers all four start I/O groups, bits 0 to 3.
    event.StartGroups = 0xF;
    if (words.Peek() == "group") {
        unsigned group = 0;
        error = ParseGroup(words, 2, group);
        if (!error.empty()) {
            return error;
        }
        // Bit k stands for start group 2k, so group 4 sets bit 2 (0x4).
        event.StartGroups = 1u << (group / 2);
    }
    return ParseState(words, event.Ok);
}

std::string ParseBtEvent(Words& words, ScenarioEvent& event) {
    event.Kind = ScenarioKind::Bt;
    std::string error = ParseRack(words, event.Rack);
    unsigned group = 0;
    if (error.empty()) {
        error = ParseGroup(words, 1, group);
    }
    if (!error.empty()) {
        return error;
    }
    if (words.Peek() != "slot") {
        return "'slot' expected, found '" + words.Take() + "'";
    }
    words.Take();
    const std::string slotText = words.Take();
    if (slotText != "0" && slotText != "1") {
        return "slot '" + slotText + "' is not 0 or 1";
    }
    // Each I/O group has two slots, at bit 2 * group + slot. Group 1 slot 0 gives bit 2 (0x0004);
    // group 7 slot 1 gives bit 15, the top of the 16 bits.
    event.Slots = static_cast<std::uint16_t>(1u << (2 * group + (slotText == "1" ? 1 : 0)));
    const std::string direction = words.Take();
    if (Lower(direction) != "btr" && Lower(direction) != "btw") {
        return "'" + direction + "' is not btr or btw";
    }
    event.Btw = Lower(direction) == "btw";
    return ParseState(words, event.Ok);
}

std::string FieldNames() {
    std::string names;
    for (const DiagField& field : DiagFields) {
        names += (names.empty() ? "" : ", ") + std::string(field.Name);
    }
    return names;
}

std::string ParseCounterEvent(Words& words, ScenarioEvent& event) {
    event.Kind = ScenarioKind::Counter;
    const std::string name = words.Take();
    bool found = false;
    // Matches case-insensitively across all fields. A later match overwrites Field, so if two
    // names lowercased alike, the last would win.
    for (unsigned i = 0; i < DiagFieldCount; ++i) {
        if (Lower(name) == Lower(DiagFields[i].Name)) {
            event.Field = i;
            found = true;
        }
    }
    if (!found) {
        return "unknown counter '" + name + "' (" + FieldNames() + ")";
    }
    // "+3", "+ 3", "=40", "= 40".
    std::string change = words.Take();
    // A lone sign is joined to the next word, so "+ 3" parses like "+3".
    if (change == "+" || change == "=") {
        change += words.Take();
    }
    unsigned long value = 0;
    // A sign with no number is refused by the size check. The number must fit the 16-bit counter,
    // 0 to 65535.
    if (change.size() < 2 || (change[0] != '+' && change[0] != '=') ||
        !ParseNumber(change.substr(1), 0xFFFF, value)) {
        return "'" + change + "' is not +N or = N (N from 0 to 65535)";
    }
    event.Add = change[0] == '+';
    event.Value = static_cast<std::uint16_t>(value);
    return "";
}

std::string ParseEvent(Words& words, ScenarioEvent& event) {
    const std::string text = words.Take();
    const std::string kind = Lower(text);
    // Empty means the line ended right after the time.
    if (kind.empty()) {
        return "an event must follow the time (rack, bt or counter)";
    }
    if (kind == "rack") {
        return ParseRackEvent(words, event);
    }
    if (kind == "bt") {
        return ParseBtEvent(words, event);
    }
    if (kind == "counter") {
        return ParseCounterEvent(words, event);
    }
    return "unknown event '" + text + "' (rack, bt or counter)";
}

std::string ParseLine(const std::string& line, unsigned lineNumber, SimScenario& scenario,
                      unsigned& repeatLine) {
    // Everything from the first "#" on is comment, even inside a word: "rack#x" reads as "rack".
    Words words(line.substr(0, line.find('#')));
    if (words.Empty()) {
        return "";
    }
    const std::string first = words.Take();
    const std::string keyword = Lower(first);
    if (keyword == "repeat") {
        // repeatLine 0 means no repeat yet; line numbers start at 1, so 0 never names a real line.
        if (repeatLine != 0) {
            return "repeat given twice (first on line " + std::to_string(repeatLine) + ")";
        }
        if (Lower(words.Take()) != "every") {
            return "'repeat every TIME' expected";
        }
        std::string error = ParseSeconds(words, scenario.RepeatSeconds);
        if (!error.empty()) {
            return error;
        }
        // RepeatSeconds 0 already means "play once", so a period of 0 s is refused.
        if (scenario.RepeatSeconds == 0) {
            return "the repeat period must be at least 1 s";
        }
        repeatLine = lineNumber;
    } else if (keyword == "at") {
        ScenarioEvent event;
        event.Line = lineNumber;
        std::string error = ParseSeconds(words, event.AtSecond);
        if (!error.empty()) {
            return error;
        }
        // Text is captured before ParseEvent takes the words, so it holds the whole event as
        // written, for the log.
        event.Text = words.Rest();
        error = ParseEvent(words, event);
        if (!error.empty()) {
            return error;
        }
        scenario.Events.push_back(event);
    } else {
        return "unknown word '" + first + "': a line is 'at TIME EVENT' or 'repeat every TIME'";
    }
    // Any word left after a complete event or repeat is an error, as "now" in "at 5 s rack 0o12 ok
    // now".
    if (!words.Empty()) {
        return "unexpected '" + words.Rest() + "' at the end of the line";
    }
    return "";
}

std::string AtLine(const std::string& text, unsigned line) {
    return text + " (line " + std::to_string(line) + ")";
}

} // namespace

std::string ParseSimScenario(std::string_view text, SimScenario& scenario) {
    // Reset first. On an error, scenario keeps whatever was parsed before the failing line.
    scenario = SimScenario{};
    unsigned lineNumber = 0;
    unsigned repeatLine = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // Splits on '\n' only. A trailing '\r' stays in the line, where Words' whitespace
        // splitting drops it.
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string line(text.substr(start, end - start));
        // A text ending in '\n' gives no extra empty line, since start then equals the size.
        start = end + 1;
        ++lineNumber;
        std::string error = ParseLine(line, lineNumber, scenario, repeatLine);
        if (!error.empty()) {
            return AtLine(error, lineNumber);
        }
    }
    if (scenario.Events.empty()) {
        return "no events: a line is 'at TIME EVENT', as 'at 5 s rack 0o12 faulted'";
    }
    if (scenario.RepeatSeconds == 0) {
        return "";
    }
    // Playback fires at played % period, so events must fall inside the period: with 60 s, an
    // event at 60 s would never fire.
    for (const ScenarioEvent& event : scenario.Events) {
        if (event.AtSecond >= scenario.RepeatSeconds) {
            return AtLine("at " + std::to_string(event.AtSecond) +
                              " s is not within the repeat period of " +
                              std::to_string(scenario.RepeatSeconds) + " s",
                          event.Line);
        }
    }
    return "";
}

std::string LoadSimScenario(const std::string& path, SimScenario& scenario) {
    std::string contents;
    // ScenarioMaxBytes caps the read, so an oversized file is not loaded whole.
    if (ReadRegularFile(path, ScenarioMaxBytes, contents) != 0) {
        return "--scenario: cannot open '" + path + "'";
    }
    std::string error = ParseSimScenario(contents, scenario);
    return error.empty() ? "" : "--scenario " + path + ": " + error;
}
