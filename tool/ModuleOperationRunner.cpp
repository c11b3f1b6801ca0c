#include "ModuleOperationRunner.h"

#include "AppContext.h"
#include "CorvaneDoc.h"
#include "OperationPrompter.h"

#include <QFile>
#include <QMainWindow>

namespace {
constexpr int CloseCheckIntervalMs = 250;
} // namespace

ModuleOperationRunner::ModuleOperationRunner(CMyCorvaneDoc& doc, AppContext& app,
                                             QMainWindow& window)
    : doc_(doc), app_(app), window_(window), connection_(ScannerModuleSetting),
      hooks_(window, doc) {
    // Never inside an operation: the operation sees the close itself.
    closeCheck_.setInterval(CloseCheckIntervalMs);
    QObject::connect(&closeCheck_, &QTimer::timeout, &closeCheck_, [this] {
        if (!busy_) {
            connection_.PollCloseNotification();
        }
    });
    closeCheck_.start();
}

ModuleOperationContext ModuleOperationRunner::Context(Prompter& prompter) {
    const AppSettings& settings = app_.Settings;
    app_.Module.VerifyDownload = settings.VerifyAfterDownload;
    app_.Module.BackupFolder = settings.BackupBeforeOverwrite
                                   ? QFile::encodeName(settings.BackupFolder).toStdString()
                                   : std::string();
    return ModuleOperationContext{doc_.Model(),     connection_,         app_.Module,
                                  prompter,         doc_.Notify(),       hooks_,
                                  app_.Templates(), app_.TemplatesDir(), heardDrops_};
}

bool ModuleOperationRunner::Run(const std::function<bool(ModuleOperationContext&)>& operation) {
    busy_ = true;
    OperationPrompter prompter(app_.MessageBoxes());
    ModuleOperationContext context = Context(prompter);
    const bool result = operation(context);
    hooks_.Finish();
    EndBusy();
    return result;
}

bool ModuleOperationRunner::CheckModule() {
    return Run([](ModuleOperationContext& context) {
        const bool passed = IpCheck(context);
        if (passed) {
            context.Connection.Disconnect();
        }
        return passed;
    });
}

// A close asked for during the operation is made once the whole command has
// returned, with the usual question about unsaved changes.
void ModuleOperationRunner::EndBusy() {
    busy_ = false;
    if (closeRequested_) {
        closeRequested_ = false;
        QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
    }
}
