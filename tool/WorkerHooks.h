#pragma once
// The hooks of a module operation on its worker thread: what it shows goes
// to the window's thread without waiting for it; the cancel is held off
// from Start Edits to End Rio Edits; the pause between auto-scan polls is
// spent on the worker. The wait cursor is the runner's, for the whole
// operation, and the new document of an auto-configure is made on the
// window's thread when the result arrives.

#include "ModuleOperations.h"

class OperationCancel;
class OperationView;
class QObject;

class WorkerHooks : public ModuleOperationHooks {
  public:
    // windowThread: an object of the window's thread, through which view is called.
    WorkerHooks(QObject& windowThread, OperationView& view, OperationCancel& cancel)
        : windowThread_(windowThread), view_(view), cancel_(cancel) {}

    void Step(const char* caption) override;
    void ScanProgress(unsigned poll, unsigned maxPolls) override;
    void EndScanProgress() override;
    bool HoldCancel() override;
    void ReleaseCancel() override;
    bool NewDocument() override { return true; }
    void BackupSaved(const std::string& path) override;

  private:
    QObject& windowThread_;
    OperationView& view_;
    OperationCancel& cancel_;
};
