#pragma once
// CMyCorvaneApp: Corvane's start-up and shut-down. It is the application
// context the rest works with, and owns the document and the main frame.

#include "AppContext.h"

#include <memory>

class CMainFrame;
class CMyCorvaneDoc;

class CMyCorvaneApp : public AppContext {
  public:
    explicit CMyCorvaneApp(const ShellServices& services = {});
    // Captures the window's rectangle and writes the settings.
    ~CMyCorvaneApp();

    // Reads the settings, builds the window with an empty project and shows
    // it. False ends the program.
    bool StartUp();
    void SaveSettings();

    CMainFrame* Frame() const { return frame_.get(); }
    CMyCorvaneDoc* Doc() const { return doc_.get(); }

  private:
    bool started_ = false;
    std::unique_ptr<CMyCorvaneDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
};
