// Appending whole rows to the log file.
#include "AdapterDiagLogFile.h"

#include "AdapterDiagFields.h"

#include <cerrno>
#include <cstring>

namespace {

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// The text is copied into a std::string at once, since strerror's buffer may be reused by a later
// call.
std::string ErrnoText(int error) {
    return std::strerror(error);
}

} // namespace

DiagLogFile::~DiagLogFile() {
    Close();
}

void DiagLogFile::Close() {
    file_.Close();
}

std::string DiagLogFile::Open(const std::string& path) {
    // Everything is reset before the file is opened, so the first row after Open is written in
    // full even when an existing log is continued.
    Close();
    path_ = path;
    rows_ = 0;
    havePrev_ = false;
    int error = file_.Open(path);
    if (error == NotRegularFile) {
        return "Unable to open " + Quoted(path) + ": not a regular file";
    }
    if (error != 0) {
        return "Unable to open " + Quoted(path) + ": " + ErrnoText(error);
    }
    std::int64_t size = 0;
    if (error = file_.Size(size); error != 0) {
        return Fail("Unable to open " + Quoted(path) + ": " + ErrnoText(error));
    }
    if (size == 0) {
        return WriteWhole(DiagLogHeader());
    }
    return CheckExisting(size);
}

std::string DiagLogFile::CheckExisting(std::int64_t size) {
    const std::string_view header = DiagLogHeader();
    // A shorter file, or one whose first header.size() bytes differ from the header, is closed
    // without being written.
    if (size < static_cast<std::int64_t>(header.size())) {
        return Fail(NotALog());
    }
    std::string first(header.size(), '\0');
    std::size_t got = 0;
    if (int error = file_.ReadAt(0, first.data(), first.size(), got); error != 0) {
        return Fail("Unable to read " + Quoted(path_) + ": " + ErrnoText(error));
    }
    if (got != header.size() || first != header) {
        return Fail(NotALog());
    }
    // A row cut short by a crash keeps a line of its own.
    char last = '\n';
    int error = file_.ReadAt(size - 1, &last, 1, got);
    // A read that reports no error but yields no byte is reported as EIO, because error is 0 then.
    if (error != 0 || got != 1) {
        return Fail("Unable to read " + Quoted(path_) + ": " + ErrnoText(error != 0 ? error : EIO));
    }
    // A last byte other than '\n' means a row was cut off, so CR LF is added to start the next row
    // on a line of its own.
    return last == '\n' ? "" : WriteWhole("\r\n");
}

std::string DiagLogFile::NotALog() const {
    return Quoted(path_) +
           " is not a diagnostic log: its first line is not the log's column header";
}

std::string DiagLogFile::Record(const GlobalDiagRecord& reading, const DiagTime& time) {
    // With no open file, including after a failure closed it, it writes nothing and reports no
    // error.
    if (!file_.IsOpen()) {
        return "";
    }
    // prev_ advances only when a row is written, so each reading is compared with the last row
    // actually in the file.
    if (havePrev_ && !DiagShownValuesDiffer(reading, prev_)) {
        return "";
    }
    FormatDiagLogRow(time, reading, havePrev_ ? &prev_ : nullptr, line_);
    std::string error = WriteWhole(line_.Text());
    if (!error.empty()) {
        return error;
    }
    // prev_, havePrev_ and rows_ change only after a whole row was written.
    prev_ = reading;
    havePrev_ = true;
    ++rows_;
    return "";
}

std::string DiagLogFile::WriteWhole(std::string_view bytes) {
    std::int64_t before = 0;
    // The size before the append is the point to cut back to. For example, if the file is 5000
    // bytes and the append fails partway, the file is truncated to 5000 again.
    int error = file_.Size(before);
    if (error == 0) {
        error = file_.Append(bytes);
        if (error != 0) {
            // Part of a row would join the next log's first row: cut it off.
            file_.TruncateTo(before);
        }
    }
    if (error != 0) {
        return Fail("Unable to write " + Quoted(path_) + ": " + ErrnoText(error));
    }
    return "";
}

std::string DiagLogFile::Fail(const std::string& text) {
    // Closing makes IsOpen false, so later Record calls do nothing until Open.
    Close();
    return text;
}
