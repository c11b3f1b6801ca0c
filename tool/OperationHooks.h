#pragma once
// What the window shows while a module operation blocks it: the wait cursor,
// the auto-scan's progress dialog with its poll count, and the painting that
// goes on during the pauses. Also the document step of the auto-configure.

#include "ModuleOperations.h"

class CMyCorvaneDoc;
class QMainWindow;
class QProgressDialog;

inline constexpr const char* AutoScanProgressTitle = "RIO Master AutoScan";

class ShellOperationHooks : public ModuleOperationHooks {
  public:
    ShellOperationHooks(QMainWindow& window, CMyCorvaneDoc& doc) : window_(window), doc_(doc) {}
    ~ShellOperationHooks() override;

    void BeginWait() override;
    void EndWait() override;
    void ScanProgress(unsigned poll, unsigned maxPolls) override;
    void EndScanProgress() override;
    bool NewDocument() override;
    void Pause(int milliseconds) override;
    // Says where the backup went, in the status bar.
    void BackupSaved(const std::string& path) override;

    // After an operation: no wait cursor and no progress dialog stay behind.
    void Finish();
    QProgressDialog* Progress() const { return progress_; }
    // The highest poll count shown since the last Finish.
    unsigned LastPollShown() const { return lastPoll_; }

  private:
    QMainWindow& window_;
    CMyCorvaneDoc& doc_;
    int waitDepth_ = 0;
    QProgressDialog* progress_ = nullptr;
    unsigned lastPoll_ = 0;
};
