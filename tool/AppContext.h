#pragma once
// AppContext: what the document, the main frame and the commands use of the
// application - its settings, the recent files, the module state, the
// program's folder with the templates beside it, the templates read -
// and the desktop services (message boxes, file dialogs, modal dialogs,
// starting programs), which tests replace. Knows neither document nor frame.

#include "AppSettings.h"
#include "FileDialogs.h"
#include "ModuleAppState.h"
#include "MonitorLaunch.h"
#include "QtPrompter.h"
#include "RecentFileList.h"
#include "ShellServices.h"
#include "TemplateCache.h"

#include <QString>
#include <memory>
#include <string>

class QDialog;
class QWidget;

inline constexpr const char* NoModuleName = "NoName";

class AppContext {
  public:
    explicit AppContext(const ShellServices& services = {});
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Prompter& MessageBoxes() { return *prompter_; }
    FileDialogs& Files() { return *files_; }
    ProgramStarter& Programs() { return *programs_; }
    int RunDialog(QDialog& dialog);
    // The Qt message boxes and file dialogs belong above this window.
    void SetMainWindow(QWidget* window);

    // The "Templates" folder beside the program, else the installed one.
    std::string TemplatesDir() const;
    // The BT module templates every pass over the project looks up: each
    // file read once, and again when it changed.
    TemplateCache& Templates() { return templates_; }

    AppSettings Settings;
    RecentFileList RecentFiles;
    // TelvaIp, ModuleDisplayName and Telva2: what the module operations read and write.
    ModuleAppState Module{0, NoModuleName, true};
    QString ExeDirectory; // without a trailing separator

  protected:
    ShellServices services_;

  private:
    QtPrompter qtPrompter_;
    QtFileDialogs qtFiles_;
    DetachedProgramStarter detachedStarter_;
    Prompter* prompter_;
    FileDialogs* files_;
    ProgramStarter* programs_;
    TemplateCache templates_{TemplateFreshness::EveryLookup};
};
