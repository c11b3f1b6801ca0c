#pragma once
// Runs the telva-sim program as a process for a test, and gives back what it
// printed: its log on stdout, and the commands in it. Stdout goes to a file, so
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
    // The commands of the log, without their times and clients (or what a
    // program that serves nothing printed, as --version).
    const std::vector<std::string>& Lines() const { return lines_; }
    // Every line as printed.
    const std::vector<std::string>& Log() const { return log_; }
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
    std::vector<std::string> log_;
    std::string err_;
};
