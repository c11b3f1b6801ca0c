// The in-test simulator thread.
#include "SimRunner.h"

#include <gtest/gtest.h>

// The module sits behind a unique_ptr and is built first, because the server holds a reference to
// it. The log callback runs on the server thread, hence the mutex. The thread starts only if
// Listen succeeded.
SimRunner::SimRunner(const std::string& address, const SimOptions& options)
    : module_(std::make_unique<SimModule>()) {
    std::string error = BuildSimModule(options, *module_);
    EXPECT_EQ(error, "");
    server_ = std::make_unique<SimServer>(*module_, [this](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    });
    error = server_->Listen(address, options.Port);
    EXPECT_EQ(error, "");
    if (error.empty()) {
        thread_ = std::thread([this] { server_->Run(); });
    }
}

SimRunner::~SimRunner() {
    // Stop must come before the join so that Run can return. The server always exists, even when
    // Listen failed.
    server_->Stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::vector<std::string> SimRunner::Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void SimRunner::ClearLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

std::string LoopbackText(unsigned last) {
    return "127.0.0." + std::to_string(last);
}
