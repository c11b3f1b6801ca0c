#include "CorvaneApp.h"

#include "CorvaneDoc.h"
#include "MainFrame.h"

#include <QCoreApplication>

// Resources of a static library are not registered by themselves.
static void InitCorvaneResources() {
    Q_INIT_RESOURCE(corvane);
}

CMyCorvaneApp::CMyCorvaneApp(const ShellServices& services) : AppContext(services) {
    InitCorvaneResources();
}

CMyCorvaneApp::~CMyCorvaneApp() {
    if (frame_) {
        Settings.SetWindowRect(frame_->RestoredRect());
        SetMainWindow(nullptr);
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
    // An empty "ExportFile" stays empty: the export composes its default
    // when its dialog opens (ExportFileDefault.h).
    Module.TelvaIp = Settings.TelvaIp;

    doc_ = std::make_unique<CMyCorvaneDoc>(*this);
    frame_ = std::make_unique<CMainFrame>(*this, *doc_);
    SetMainWindow(frame_.get());
    doc_->NewDocument();

    frame_->showNormal();
    return true;
}

void CMyCorvaneApp::SaveSettings() {
    Settings.TelvaIp = Module.TelvaIp;
    SaveAppSettings(Settings);
    SaveRecentFiles(RecentFiles);
}
