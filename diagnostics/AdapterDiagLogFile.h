#pragma once
// A diagnostic log being written: the CSV file of AdapterDiagLog.h, fed one
// reading at a time. Each row goes straight to the file's end in one write,
// with nothing held back in a buffer, so that a crash loses at most the row
// being written. A row that cannot be written whole is cut off again and the
// log ends, so the file holds whole rows only.
//
// Not the shell's: asking for the file name, and telling the user when the
// log had to end.

#include "AdapterDiag.h"
#include "AdapterDiagLog.h"
#include "AdapterDiagTime.h"
#include "AppendFile.h"

#include <cstdint>
#include <string>

class DiagLogFile {
  public:
    DiagLogFile() = default;
    ~DiagLogFile();
    DiagLogFile(const DiagLogFile&) = delete;
    DiagLogFile& operator=(const DiagLogFile&) = delete;

    // Starts logging to path. A new or empty file gets the column header; a
    // log with these columns is continued at its end; any other file is left
    // alone. "" or why the log cannot be written there.
    std::string Open(const std::string& path);
    // Writes reading as the next row when it differs from the row before, and
    // always as the first row after Open. "" or why the row could not be
    // written; the log is then closed.
    std::string Record(const GlobalDiagRecord& reading, const DiagTime& time);
    void Close();

    bool IsOpen() const { return file_.IsOpen(); }
    const std::string& Path() const { return path_; }
    // Rows written since Open, the header not counted.
    unsigned long Rows() const { return rows_; }

  private:
    std::string CheckExisting(std::int64_t size);
    std::string NotALog() const;
    std::string WriteWhole(std::string_view bytes);
    std::string Fail(const std::string& text);

    AppendFile file_;
    std::string path_;
    unsigned long rows_ = 0;
    bool havePrev_ = false;
    GlobalDiagRecord prev_{};
    DiagLogLine line_;
};
