#pragma once
// The application object: window settings, start-up in its fixed order, and
// the settings written back when the program ends.

#include "CMainFrame.h"
#include "MonitorStartup.h"

#include <memory>
#include <string>

class CTessickApp {
  public:
    CTessickApp(Prompter& prompter, MonitorClock& clock);
    ~CTessickApp();

    // Reads the settings, creates the main window, then checks the command
    // line and the module. False when the program is to end; a box has said why.
    bool Start(const std::string& commandLine);
    // Once the main window is done with: it is destroyed (keeping its
    // rectangle) and the settings are written.
    void Exit();

    CMainFrame* MainFrame() const { return frame_.get(); }
    const MonitoredModule& Module() const { return module_; }

    int WinMinX = DefaultWindowRect.Left;
    int WinMinY = DefaultWindowRect.Top;
    int WinMaxX = DefaultWindowRect.Right;
    int WinMaxY = DefaultWindowRect.Bottom;

  private:
    void DestroyMainFrame();

    Prompter& prompter_;
    MonitorClock& clock_;
    MonitoredModule module_;
    std::unique_ptr<CMainFrame> frame_;
};

// The command line after the program name, as one text.
std::string CommandLineText(int argc, const char* const* argv);
