#include "ModuleOperationRunner.h"

#include "AppContext.h"
#include "CorvaneDoc.h"
#include "DocTitle.h"
#include "InputBlocker.h"
#include "ModuleProgressWindow.h"
#include "OperationCancel.h"
#include "OperationJob.h"
#include "WorkerHooks.h"
#include "WorkerPrompter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QStatusBar>
#include <QThread>
#include <algorithm>

namespace {
constexpr int CloseCheckIntervalMs = 250;
// While the application quits, the worker is waited for in these steps.
constexpr int QuitWaitStepMs = 20;
} // namespace

ModuleOperationRunner::ModuleOperationRunner(CMyCorvaneDoc& doc, AppContext& app,
                                             QMainWindow& window)
    : doc_(doc), app_(app), window_(window), connection_(ScannerModuleSetting) {
    // Never inside an operation: the worker has the connection then.
    closeCheck_.setInterval(CloseCheckIntervalMs);
    QObject::connect(&closeCheck_, &QTimer::timeout, &closeCheck_, [this] {
        if (!busy_) {
            connection_.PollCloseNotification();
        }
    });
    closeCheck_.start();
}

ModuleOperationRunner::~ModuleOperationRunner() = default;

bool ModuleOperationRunner::Run(const char* caption, ProjectTakes takes,
                                const Operation& operation) {
    busy_ = true;
    finished_ = false;
    lastPoll_ = 0;
    cancel_ = std::make_unique<OperationCancel>();
    const AppSettings& settings = app_.Settings;
    app_.Module.VerifyDownload = settings.VerifyAfterDownload;
    app_.Module.BackupFolder = settings.BackupBeforeOverwrite
                                   ? QFile::encodeName(settings.BackupFolder).toStdString()
                                   : std::string();

    WorkerHooks hooks(windowThread_, *this, *cancel_);
    WorkerPrompter prompter(windowThread_, *this, *cancel_);
    const bool newProject = takes == ProjectTakes::NewDocument;
    // The template cache is shared: it hands out immutable templates under its own lock.
    OperationJob job(doc_.Model(), app_.Module, connection_, prompter, hooks, app_.Templates(),
                     app_.TemplatesDir(), newProject);
    {
        InputBlocker blocker(window_);
        window_.setCursor(Qt::WaitCursor);
        progress_ = std::make_unique<ModuleProgressWindow>(QString::fromUtf8(caption), &window_);
        progress_->CancelAsked = [this] { Cancel(); };
        progressDue_ = false;
        QTimer::singleShot(ProgressShowDelayMs, progress_.get(), [this] {
            progressDue_ = true;
            ShowProgressWhenDue();
        });

        connection_.SetCancel(cancel_.get());
        job.Start(operation, [this] {
            QMetaObject::invokeMethod(
                &windowThread_,
                [this] {
                    finished_ = true;
                    if (loop_) {
                        loop_->quit();
                    }
                },
                Qt::QueuedConnection);
        });
        WaitForWorker();
        job.Join();
        connection_.SetCancel(nullptr);
        progress_.reset();
        window_.unsetCursor();
    }
    cancelled_ = cancel_->Stopped();
    ApplyResult(job, takes);
    if (cancelled_ && !closeRequested_) {
        app_.MessageBoxes().Ask(OperationCancelledText, caption, MsgButtons::Ok,
                                MsgIcon::Information);
    }
    EndBusy();
    return job.Result() && !cancelled_;
}

// The window lives on in an event loop of its own until the worker says it
// has ended. Should the application quit meanwhile, that loop ends early;
// the operation is then cancelled where it may be and still waited for.
void ModuleOperationRunner::WaitForWorker() {
    QEventLoop loop;
    loop_ = &loop;
    if (!finished_) {
        loop.exec();
    }
    loop_ = nullptr;
    while (!finished_) {
        cancel_->Request();
        QCoreApplication::processEvents(QEventLoop::AllEvents, QuitWaitStepMs);
        QThread::msleep(QuitWaitStepMs);
    }
}

// What the operation found becomes part of the project here, on the
// window's thread. The identity check's findings are taken whatever the
// outcome; a cancelled operation leaves the project as it was, but for the
// name the check gives an unnamed project. An auto-configure cancelled once
// End Rio Edits has answered (during its verify) has put the scanned project
// into the module: the project is that one then, so that the two agree.
void ModuleOperationRunner::ApplyResult(const OperationJob& job, ProjectTakes takes) {
    const bool scannedProjectSent = takes == ProjectTakes::NewDocument && cancel_->WasHeld();
    const bool takesProject =
        takes != ProjectTakes::Nothing &&
        (!cancelled_ || takes == ProjectTakes::ModuleName || scannedProjectSent);
    if (takesProject && takes == ProjectTakes::NewDocument) {
        doc_.BeginNewDocument();
    }
    app_.Module.ModuleDisplayName = job.App().ModuleDisplayName;
    app_.Module.Telva2 = job.App().Telva2;
    if (takesProject) {
        doc_.Model() = job.Model();
        job.Notifications().Replay(doc_.Notify());
        return;
    }
    if (takes == ProjectTakes::Nothing) {
        job.Notifications().Replay(doc_.Notify());
        return;
    }
    if (takes == ProjectTakes::ModuleConfiguration) {
        NameUnnamedProject(doc_.Model(), job.App().ModuleDisplayName, doc_.Notify());
    }
    doc_.Notify().RefreshTitle();
}

bool ModuleOperationRunner::CheckModule() {
    return Run(IdentityCheckCaption, ProjectTakes::ModuleName, [](ModuleOperationContext& context) {
        const bool passed = IpCheck(context);
        if (passed) {
            context.Connection.Disconnect();
        }
        return passed;
    });
}

void ModuleOperationRunner::Cancel() {
    if (!busy_ || !cancel_) {
        return;
    }
    if (cancel_->Request() && progress_) {
        progress_->SetCancelling();
    }
}

void ModuleOperationRunner::AskToClose() {
    if (closeRequested_ || askingToClose_) {
        return;
    }
    askingToClose_ = true;
    const MsgAnswer answer = app_.MessageBoxes().Ask(CloseDuringOperationText, MainWindowTitle,
                                                     MsgButtons::YesNo, MsgIcon::Warning);
    askingToClose_ = false;
    if (answer != MsgAnswer::Yes) {
        return;
    }
    closeRequested_ = true;
    Cancel();
}

void ModuleOperationRunner::ShowStep(const char* caption) {
    if (progress_) {
        progress_->SetStep(QString::fromUtf8(caption));
    }
}

void ModuleOperationRunner::ShowPoll(unsigned poll) {
    lastPoll_ = std::max(lastPoll_, poll);
    if (progress_) {
        progress_->SetPoll(poll);
    }
}

void ModuleOperationRunner::ShowCancelAllowed(bool allowed) {
    if (!progress_) {
        return;
    }
    progress_->SetCancelAllowed(allowed);
    // A cancel asked for during the hold is taken now.
    if (allowed && cancel_->Requested()) {
        progress_->SetCancelling();
    }
}

// While a box of the operation is open the operation waits for the user:
// no progress shows behind the box.
MsgAnswer ModuleOperationRunner::Ask(const std::string& text, const std::string& caption,
                                     MsgButtons buttons, MsgIcon icon) {
    boxOpen_ = true;
    if (progress_) {
        progress_->hide();
    }
    const MsgAnswer answer = app_.MessageBoxes().Ask(text, caption, buttons, icon);
    boxOpen_ = false;
    ShowProgressWhenDue();
    return answer;
}

void ModuleOperationRunner::ShowProgressWhenDue() {
    if (progress_ && progressDue_ && !boxOpen_) {
        progress_->show();
    }
}

void ModuleOperationRunner::ShowBackupSaved(const std::string& path) {
    window_.statusBar()->showMessage(
        QString("The module's configuration was saved to %1").arg(QString::fromStdString(path)));
}

// A close asked for during the operation is made once the whole command
// has returned, with the usual question about unsaved changes.
void ModuleOperationRunner::EndBusy() {
    busy_ = false;
    if (closeRequested_) {
        closeRequested_ = false;
        QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
    }
}
