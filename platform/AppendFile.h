#pragma once
// A file that grows only at its end, in whole pieces, and can be read back:
// a log. Opening never blocks and takes regular files only, so a FIFO or a
// device put in a log's place is refused at once.

#include "RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class AppendFile {
  public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens path (links followed) for reading and appending, creating it
    // when it is not there. 0, NotRegularFile (nothing is kept open then),
    // or an errno value.
    int Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // The file's size now. 0 or an errno value.
    int Size(std::int64_t& size) const;
    // Reads up to length bytes from offset; got is less at the end. 0 or an
    // errno value.
    int ReadAt(std::int64_t offset, char* buffer, std::size_t length, std::size_t& got) const;
    // Writes all of bytes at the end, part by part as the system takes them.
    // 0, or the errno value of the write that failed (EFBIG past a size limit);
    // what was written before the failure stays.
    int Append(std::string_view bytes);
    // Cuts the file back to size bytes. 0 or an errno value.
    int TruncateTo(std::int64_t size);

  private:
    int fd_ = -1;
};
