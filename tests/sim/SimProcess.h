#pragma once
// Runs the telva-sim program as a process for a test, and gives back what it
// printed: one line per command received on stdout. Stdout goes to a file, so
// that a long command log never blocks the program on a full pipe.

#include <string>
#include <sys/types.h>
#include <vector>

class SimProcess {
  public:
    // Starts telva-sim with args and waits until it listens (or has ended).
    // openFiles nonzero: the program runs with at most that many descriptors.
    explicit SimProcess(const std::vector<std::string>& args, unsigned openFiles = 0);
    ~SimProcess();

    bool Listening() const { return listening_; }
    // Stops the program (SIGTERM) and collects its output; returns its exit status.
    int Stop();
    const std::vector<std::string>& Lines() const { return lines_; }
    const std::string& Err() const { return err_; }
    // CPU time the program has used so far (user and system), in clock ticks.
    long CpuTicks() const;

  private:
    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    bool listening_ = false;
    int status_ = -1;
    std::vector<std::string> lines_;
    std::string err_;
};
