// POSIX signal dispositions.
#include "Signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <iterator>

namespace {

constexpr int StopSignals[] = {SIGINT, SIGTERM};

// The handler now in force. Hooks nest by swapping it, and each hook puts back the one it
// displaced.
std::atomic<StopRequestHook::Handler> stopHandler{nullptr};
static_assert(std::atomic<StopRequestHook::Handler>::is_always_lock_free,
              "the signal handler reads it");

// What the outermost hook found, for its end.
struct sigaction savedActions[std::size(StopSignals)];

// Runs in signal context, so errno is saved and restored and the interrupted code sees its own
// value.
extern "C" void CallStopHandler(int) {
    const int savedErrno = errno;
    if (StopRequestHook::Handler handler = stopHandler.load()) {
        handler();
    }
    errno = savedErrno;
}

void Ignore(int signal) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(signal, &ignore, nullptr);
}

} // namespace

void IgnoreBrokenPipe() {
    Ignore(SIGPIPE);
}

void IgnoreFileSizeLimit() {
    Ignore(SIGXFSZ);
}

// Only the first hook, the one that found no handler, installs CallStopHandler for SIGINT and
// SIGTERM and saves the old dispositions. Inner hooks only swap the handler pointer.
StopRequestHook::StopRequestHook(Handler onStop) : previous_(stopHandler.exchange(onStop)) {
    if (previous_ != nullptr) {
        return; // the outermost hook's handler is in place already
    }
    // No SA_RESTART: a sleep or wait ends when the request comes.
    struct sigaction action {};
    action.sa_handler = CallStopHandler;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(StopSignals); ++i) {
        ::sigaction(StopSignals[i], &action, &savedActions[i]);
    }
}

StopRequestHook::~StopRequestHook() {
    // Only the outermost hook restores the saved dispositions. Hooks must end in the reverse order
    // of their creation, or previous_ puts back the wrong handler.
    if (previous_ == nullptr) {
        for (std::size_t i = 0; i < std::size(StopSignals); ++i) {
            ::sigaction(StopSignals[i], &savedActions[i], nullptr);
        }
    }
    stopHandler.store(previous_);
}

void SleepUnlessSignalled(std::chrono::nanoseconds duration) {
    if (duration <= std::chrono::nanoseconds::zero()) {
        return;
    }
    const auto ns = duration.count();
    // Example: 1.5 s gives ns 1500000000, so tv_sec 1 and tv_nsec 500000000. A handled signal ends
    // the sleep early, and the rest is not resumed.
    timespec wait{static_cast<std::time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    ::nanosleep(&wait, nullptr);
}
