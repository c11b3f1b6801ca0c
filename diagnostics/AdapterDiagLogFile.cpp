// Appending whole rows to the log file.
#include "AdapterDiagLogFile.h"

#include "AdapterDiagFields.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

} // namespace

DiagLogFile::~DiagLogFile() {
    Close();
}

void DiagLogFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

std::string DiagLogFile::Open(const std::string& path) {
    Close();
    path_ = path;
    rows_ = 0;
    havePrev_ = false;
    // Read as well as write: a file that is already there is checked first.
    // Non-blocking, so that a FIFO cannot hold the caller up in open.
    int fd =
        ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        return "Unable to open " + Quoted(path) + ": " + ErrnoText(errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "Unable to open " + Quoted(path) + ": not a regular file";
    }
    fd_ = fd;
    if (st.st_size == 0) {
        return WriteWhole(DiagLogHeader());
    }
    return CheckExisting(static_cast<long long>(st.st_size));
}

std::string DiagLogFile::CheckExisting(long long size) {
    const std::string_view header = DiagLogHeader();
    if (size < static_cast<long long>(header.size())) {
        return Fail(NotALog());
    }
    std::string first(header.size(), '\0');
    ssize_t got = ::pread(fd_, first.data(), first.size(), 0);
    if (got < 0) {
        return Fail("Unable to read " + Quoted(path_) + ": " + ErrnoText(errno));
    }
    if (static_cast<std::size_t>(got) != header.size() || first != header) {
        return Fail(NotALog());
    }
    // A row cut short by a crash keeps a line of its own.
    char last = '\n';
    if (::pread(fd_, &last, 1, size - 1) != 1) {
        return Fail("Unable to read " + Quoted(path_) + ": " + ErrnoText(errno));
    }
    return last == '\n' ? "" : WriteWhole("\r\n");
}

std::string DiagLogFile::NotALog() const {
    return Quoted(path_) +
           " is not a diagnostic log: its first line is not the log's column header";
}

std::string DiagLogFile::Record(const GlobalDiagRecord& reading, const DiagTime& time) {
    if (fd_ < 0) {
        return "";
    }
    if (havePrev_ && !DiagShownValuesDiffer(reading, prev_)) {
        return "";
    }
    FormatDiagLogRow(time, reading, havePrev_ ? &prev_ : nullptr, line_);
    std::string error = WriteWhole(line_.Text());
    if (!error.empty()) {
        return error;
    }
    prev_ = reading;
    havePrev_ = true;
    ++rows_;
    return "";
}

std::string DiagLogFile::WriteWhole(std::string_view bytes) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        return Fail("Unable to write " + Quoted(path_) + ": " + ErrnoText(errno));
    }
    const off_t before = st.st_size;
    while (!bytes.empty()) {
        ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            // Part of a row would join the next log's first row: cut it off.
            [[maybe_unused]] int cut = ::ftruncate(fd_, before);
            return Fail("Unable to write " + Quoted(path_) + ": " + ErrnoText(error));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return "";
}

std::string DiagLogFile::Fail(const std::string& text) {
    Close();
    return text;
}
