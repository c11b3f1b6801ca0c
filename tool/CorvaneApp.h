#pragma once
// CMyCorvaneApp: Corvane's start-up and shut-down, its settings and the few
// items of application-wide state (module address, module name shown in the
// title, second hardware generation, the program's folder).

#include "AppSettings.h"
#include "FileDialogs.h"
#include "ModuleAppState.h"
#include "MonitorLaunch.h"
#include "QtPrompter.h"
#include "RecentFileList.h"
#include "ShellServices.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>

class CMainFrame;
class CMyCorvaneDoc;
class QDialog;

inline constexpr const char* NoModuleName = "NoName";

class CMyCorvaneApp {
  public:
    explicit CMyCorvaneApp(const ShellServices& services = {});
    // Captures the window's rectangle and writes the settings.
    ~CMyCorvaneApp();
    CMyCorvaneApp(const CMyCorvaneApp&) = delete;
    CMyCorvaneApp& operator=(const CMyCorvaneApp&) = delete;

    // Reads the settings, builds the window with an empty project and shows
    // it. False ends the program.
    bool StartUp();
    void SaveSettings();

    CMainFrame* Frame() const { return frame_.get(); }
    CMyCorvaneDoc* Doc() const { return doc_.get(); }

    Prompter& MessageBoxes() { return *prompter_; }
    FileDialogs& Files() { return *files_; }
    ProgramStarter& Programs() { return *programs_; }
    int RunDialog(QDialog& dialog);

    AppSettings Settings;
    RecentFileList RecentFiles;
    // TelvaIp, ModuleDisplayName and Telva2: what the module operations read and write.
    ModuleAppState Module{0, NoModuleName, true};
    QString ExeDirectory; // without a trailing separator

  private:
    ShellServices services_;
    bool started_ = false;
    QtPrompter qtPrompter_;
    QtFileDialogs qtFiles_;
    DetachedProgramStarter detachedStarter_;
    Prompter* prompter_;
    FileDialogs* files_;
    ProgramStarter* programs_;
    std::unique_ptr<CMyCorvaneDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
};
