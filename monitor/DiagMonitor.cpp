/*
 * Drives polling from idle time: OnIdle rate-limits through PollClock, PollDiagnostics reads one
 * record, shows it in both panes and then logs it. The busy_ flag keeps the message boxes' nested
 * event loops from starting a second operation. The closing_ flag stops all work once the window
 * is closing.
 */
#include "DiagMonitor.h"

#include <cstring>

namespace {

// Marks an operation as running for as long as it lasts.
class BusyScope {
  public:
    // Clearing in the destructor resets busy_ on every return path, including the early returns
    // after a box.
    explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyScope() { busy_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& busy_;
};

} // namespace

DiagMonitor::DiagMonitor(ModuleConnection& connection, MonitorClock& clock, Prompter& prompter,
                         MonitorWindow& window)
    : connection_(connection), clock_(clock), prompter_(prompter), window_(window) {
    std::memset(&PrevDiag, 0xFF, sizeof PrevDiag);
    std::memset(&CurDiag, 0, sizeof CurDiag);
}

void DiagMonitor::OnIdle() {
    if (busy_ || closing_) {
        return;
    }
    // The close notification is taken on every idle call, even those that are not due for a
    // reading.
    connection_.PollCloseNotification();
    if (!clock_.CheckDue()) {
        return;
    }
    PollDiagnostics();
}

void DiagMonitor::PollDiagnostics() {
    if (busy_ || closing_) {
        return;
    }
    BusyScope busy(busy_);
    // An address of 0 means the connection is gone; nothing more is read after the box.
    if (connection_.ConnectedAddress() == 0) {
        prompter_.Ask("TELVA TCP Connection Closed Unexpectedly", "TELVA Diagnostics Update",
                      MsgButtons::Ok, MsgIcon::None);
        CloseWindow();
        return;
    }
    // This check comes after the connection check, so a lost module is reported even within the
    // same second.
    if (!clock_.NewSecond()) {
        return;
    }
    std::uint8_t record[sizeof(GlobalDiagRecord)];
    std::string error = connection_.ReadGlobalDiag(record);
    if (!error.empty()) {
        // Retry simply lets polling go on with the next second.
        MsgAnswer answer =
            prompter_.Ask(error, "Global Diag Read Error", MsgButtons::RetryCancel, MsgIcon::None);
        if (answer == MsgAnswer::Cancel) {
            CloseWindow();
        }
        return;
    }
    std::memcpy(&CurDiag, record, sizeof CurDiag);
    // Both panes compare against PrevDiag, so it is updated only after both have drawn.
    window_.ShowGlobalDiag(CurDiag, PrevDiag);
    window_.ShowBtActivity(CurDiag, PrevDiag);
    PrevDiag = CurDiag;
    LogReading();
}

bool DiagMonitor::StartLog(const std::string& path) {
    std::string error = log_.Open(path);
    // This is called before any box, so the status bar already shows the failed state while the
    // box is open.
    window_.LogStateChanged();
    if (!error.empty()) {
        prompter_.Ask(error, "Log to CSV", MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    return true;
}

void DiagMonitor::StopLog() {
    log_.Close();
    window_.LogStateChanged();
}

// After the panes have their reading: a log that fails ends with a box, and
// the monitor goes on without it.
void DiagMonitor::LogReading() {
    if (!log_.IsOpen()) {
        return;
    }
    // Rows are counted before and after; only a reading that added a row updates the status.
    const unsigned long rows = log_.Rows();
    std::string error = log_.Record(CurDiag, clock_.Clock().LocalTime());
    if (!error.empty()) {
        window_.LogStateChanged();
        prompter_.Ask(error + "\nLogging has stopped.", "Log to CSV", MsgButtons::Ok,
                      MsgIcon::Stop);
        return;
    }
    if (log_.Rows() != rows) {
        window_.LogStateChanged();
    }
}

void DiagMonitor::ClearDiagnostics() {
    if (busy_ || closing_) {
        return;
    }
    BusyScope busy(busy_);
    std::string error = connection_.ClearDiagCounters();
    if (error.empty()) {
        return; // the next reading shows the cleared counters
    }
    prompter_.Ask(error, "Clear Diagnostic Counters", MsgButtons::Ok, MsgIcon::None);
    CloseWindow();
}

void DiagMonitor::CloseWindow() {
    // closing_ is set first, so idle calls made while the window closes do nothing.
    closing_ = true;
    window_.CloseMainWindow();
}
