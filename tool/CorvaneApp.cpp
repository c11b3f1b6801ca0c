#include "CorvaneApp.h"

#include "CorvaneDoc.h"
#include "DocTitle.h"
#include "MainFrame.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>

// Resources of a static library are not registered by themselves.
static void InitCorvaneResources() {
    Q_INIT_RESOURCE(corvane);
}

CMyCorvaneApp::CMyCorvaneApp(const ShellServices& services)
    : services_(services), prompter_(services.MessageBoxes ? services.MessageBoxes : &qtPrompter_),
      files_(services.Files ? services.Files : &qtFiles_),
      programs_(services.Programs ? services.Programs : &detachedStarter_) {
    InitCorvaneResources();
}

CMyCorvaneApp::~CMyCorvaneApp() {
    if (frame_) {
        Settings.SetWindowRect(frame_->RestoredRect());
        if (doc_) {
            doc_->SetFrame(nullptr);
        }
        frame_.reset();
    }
    doc_.reset();
    // Settings that were never read are not written over the stored ones.
    if (started_) {
        SaveSettings();
    }
}

bool CMyCorvaneApp::StartUp() {
    started_ = true;
    Module.ModuleDisplayName = NoModuleName;
    Module.Telva2 = true;
    // POSIX sockets need no start-up of their own.
    RecentFiles = LoadRecentFiles();
    Settings = LoadAppSettings();
    ExeDirectory = services_.ExeDirectory.isEmpty() ? QCoreApplication::applicationDirPath()
                                                    : services_.ExeDirectory;
    while (ExeDirectory.size() > 1 && ExeDirectory.endsWith('/')) {
        ExeDirectory.chop(1);
    }
    if (Settings.ExportFile.isEmpty()) {
        Settings.ExportFile = ExeDirectory + "/" + ExportFileDefaultName;
    }

    doc_ = std::make_unique<CMyCorvaneDoc>(*this);
    frame_ = std::make_unique<CMainFrame>(*this);
    qtPrompter_.SetParent(frame_.get());
    qtFiles_.SetParent(frame_.get());
    doc_->NewDocument();

    Module.TelvaIp = Settings.TelvaIp;
    doc_->SetFrame(frame_.get());
    doc_->SetDocTitle(UntitledName);
    frame_->SetDoc(doc_.get());
    frame_->Notify().RebuildTree();

    frame_->showNormal();
    return true;
}

void CMyCorvaneApp::SaveSettings() {
    Settings.TelvaIp = Module.TelvaIp;
    SaveAppSettings(Settings);
    SaveRecentFiles(RecentFiles);
}

int CMyCorvaneApp::RunDialog(QDialog& dialog) {
    if (services_.RunDialog) {
        return services_.RunDialog(dialog);
    }
    return dialog.exec();
}
