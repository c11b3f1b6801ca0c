#pragma once
// The BT module templates the checks of one run share. Loading a template
// fills one large buffer and is not safe from two threads at once, so every
// use of the templates (reading a project, comparing parameters) holds the
// lock for its whole length; the connections run in parallel, template work
// one at a time.

#include "BtModTemplate.h"

#include <memory>
#include <mutex>
#include <string>

class PlantTemplates {
  public:
    explicit PlantTemplates(std::string dir)
        : dir_(std::move(dir)), buffer_(std::make_unique<BtModTemplate>()) {}

    const std::string& Dir() const { return dir_; }
    // Only while Lock()'s lock is held.
    BtModTemplate& Buffer() { return *buffer_; }
    [[nodiscard]] std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }

  private:
    std::string dir_;
    std::unique_ptr<BtModTemplate> buffer_;
    std::mutex mutex_;
};
