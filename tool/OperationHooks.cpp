/*
 * Carries out the operation hooks on the main window. They cover a counted wait cursor, an
 * auto-scan progress dialog made on the first poll, pauses that keep painting, a status-bar note
 * of the backup, and the document's new-project step. Finish, also run by the destructor, pops
 * every wait cursor still pushed and drops the dialog.
 */
#include "OperationHooks.h"

#include "CorvaneDoc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProgressDialog>
#include <QStatusBar>
#include <QThread>
#include <algorithm>

namespace {
// Paints and handles timers, but takes no clicks or keys: the operation
// still blocks every other command.
void KeepPainting(int maxMs = 0) {
    // With maxMs 0 the pending events are handled once; otherwise handling goes on for at most
    // maxMs milliseconds.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, maxMs);
}
} // namespace

ShellOperationHooks::~ShellOperationHooks() {
    Finish();
}

void ShellOperationHooks::BeginWait() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each BeginWait pushes one override cursor, and waitDepth_ counts them so that EndWait and
    // Finish pop only what was pushed here.
    ++waitDepth_;
    KeepPainting();
}

void ShellOperationHooks::EndWait() {
    // An EndWait with no matching BeginWait is ignored rather than popping a cursor set by other
    // code.
    if (waitDepth_ == 0) {
        return;
    }
    QApplication::restoreOverrideCursor();
    --waitDepth_;
}

void ShellOperationHooks::ScanProgress(unsigned poll, unsigned maxPolls) {
    if (!progress_) {
        // Auto-close and auto-reset are off, so reaching maxPolls neither hides nor resets the
        // dialog; it stays until EndScanProgress.
        progress_ = new QProgressDialog(&window_);
        progress_->setWindowTitle(AutoScanProgressTitle);
        progress_->setCancelButton(nullptr);
        progress_->setWindowModality(Qt::ApplicationModal);
        progress_->setMinimumDuration(0);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
    }
    progress_->setRange(0, static_cast<int>(maxPolls));
    progress_->setLabelText(
        QString("Scanning the Remote I/O network: poll %1 of %2").arg(poll).arg(maxPolls));
    progress_->setValue(static_cast<int>(poll));
    progress_->show();
    // lastPoll_ keeps the highest poll seen, so a lower poll reported later does not lower it.
    lastPoll_ = std::max(lastPoll_, poll);
    KeepPainting();
}

void ShellOperationHooks::EndScanProgress() {
    if (!progress_) {
        return;
    }
    progress_->hide();
    progress_->deleteLater();
    progress_ = nullptr;
}

bool ShellOperationHooks::NewDocument() {
    // When SaveModified returns false, the document is left as it is and the operation is told no.
    if (!doc_.SaveModified()) {
        return false;
    }
    doc_.NewDocument();
    return true;
}

void ShellOperationHooks::Pause(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // The sleep is at most 10 ms between event passes so painting keeps up; for example, Pause(25)
    // sleeps about 10, 10 and then 5 ms.
    while (clock.elapsed() < milliseconds) {
        const int left = milliseconds - static_cast<int>(clock.elapsed());
        KeepPainting(left);
        QThread::msleep(static_cast<unsigned long>(std::clamp(left, 0, 10)));
    }
}

void ShellOperationHooks::BackupSaved(const std::string& path) {
    window_.statusBar()->showMessage(
        QString("The module's configuration was saved to %1").arg(QString::fromStdString(path)));
    KeepPainting();
}

void ShellOperationHooks::Finish() {
    while (waitDepth_ > 0) {
        EndWait();
    }
    EndScanProgress();
}
