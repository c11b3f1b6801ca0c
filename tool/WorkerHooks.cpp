/*
 * Passes a module operation's progress from its worker thread to the view by queuing lambdas on
 * windowThread_. Each call returns without waiting, so the view must outlive every queued call.
 */
#include "WorkerHooks.h"

#include "OperationCancel.h"
#include "OperationView.h"

#include <QObject>

void WorkerHooks::Step(const char* caption) {
    OperationView* view = &view_;
    QMetaObject::invokeMethod(
        &windowThread_, [view, caption] { view->ShowStep(caption); }, Qt::QueuedConnection);
}

void WorkerHooks::ScanProgress(unsigned poll, unsigned maxPolls) {
    (void)maxPolls;
    OperationView* view = &view_;
    QMetaObject::invokeMethod(
        &windowThread_, [view, poll] { view->ShowPoll(poll); }, Qt::QueuedConnection);
}

void WorkerHooks::EndScanProgress() {
    // Resets the shown poll to 0; ScanProgress ignores maxPolls.
    ScanProgress(0, AutoScanMaxPolls);
}

bool WorkerHooks::HoldCancel() {
    if (!cancel_.Hold()) {
        // When the hold is refused, the view is left unchanged.
        return false;
    }
    OperationView* view = &view_;
    QMetaObject::invokeMethod(
        &windowThread_, [view] { view->ShowCancelAllowed(false); }, Qt::QueuedConnection);
    return true;
}

void WorkerHooks::ReleaseCancel() {
    cancel_.Release();
    OperationView* view = &view_;
    QMetaObject::invokeMethod(
        &windowThread_, [view] { view->ShowCancelAllowed(true); }, Qt::QueuedConnection);
}

void WorkerHooks::BackupSaved(const std::string& path) {
    OperationView* view = &view_;
    QMetaObject::invokeMethod(
        &windowThread_, [view, path] { view->ShowBackupSaved(path); }, Qt::QueuedConnection);
}
