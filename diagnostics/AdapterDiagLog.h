#pragma once
// The diagnostic log's text: a CSV file with one row per reading in which a
// shown value changed. The columns are fixed, so that every row of every log
// lines up in a spreadsheet:
//
//   Time                      ISO 8601 local time with milliseconds and offset
//   Tx ... UpdMax             every counter, in decimal, on every row;
//                             PrtclMsk as 0x and four hex digits
//   Rack 00, Rack 00 BTR, Rack 00 BTW, ... Rack 76 BTW
//                             per rack (octal 00 to 76): its start I/O groups
//                             that report status ("0 2 4 6", "none"), its
//                             block-transfer read and write words (0x and four
//                             hex digits, bit 2 * group + slot), each only when
//                             it changed since the row before, else empty
//
// The first row of a log has every column filled. Lines end in CR LF, as
// the alias file's do.

#include "AdapterDiag.h"
#include "AdapterDiagTime.h"

#include <cstddef>
#include <string_view>

inline constexpr std::size_t DiagLogColumnCount = 1 + 11 + 3 * DiagRackCount;

// The longest row: the time, ten five-digit counts and the mask, every
// rack's "0 2 4 6" and two words, each with its comma, and the line end:
// 1484 characters. (The header is longer, 2103, and is no DiagLogLine.)
inline constexpr std::size_t DiagLogLineMax = 2048;

class DiagLogLine {
  public:
    std::string_view Text() const { return {text_, length_}; }
    void Clear() { length_ = 0; }
    void Append(std::string_view text);
    void AppendFormat(const char* format, unsigned value);

  private:
    char text_[DiagLogLineMax];
    std::size_t length_ = 0;
};

// The column names, comma-separated, with the line end.
std::string_view DiagLogHeader();

// One row for reading, taken at time. prev is the reading of the row before,
// or null for a log's first row.
void FormatDiagLogRow(const DiagTime& time, const GlobalDiagRecord& reading,
                      const GlobalDiagRecord* prev, DiagLogLine& line);
