#pragma once
// A folder of its own for one test, removed afterwards; tests run in
// parallel, so the folder's name carries the test's name and the process id.

#include <string>

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Writes the bytes as they are (no line-end translation).
    void Write(const std::string& fileName, const std::string& bytes) const;
    std::string Read(const std::string& fileName) const;
    bool Exists(const std::string& fileName) const;

  private:
    std::string path_;
};
