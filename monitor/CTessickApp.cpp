/*
 * Starts and ends the program around the main window: the saved window rectangle is placed in
 * WinMinX, WinMinY, WinMaxX and WinMaxY before the frame is built, taken back from the frame when
 * it is destroyed, and written to the settings by Exit.
 */
#include "CTessickApp.h"

#include "TessickSettings.h"

// Resources of a static library are not registered by themselves.
static void InitTessickResources() {
    Q_INIT_RESOURCE(tessick);
}

CTessickApp::CTessickApp(Prompter& prompter, MonitorClock& clock)
    : prompter_(prompter), clock_(clock) {
    InitTessickResources();
}

CTessickApp::~CTessickApp() = default;

bool CTessickApp::Start(const std::string& commandLine) {
    WindowRect saved = ChooseWindowRect(ReadWindowSettings(), ScreenAreas());
    WinMinX = saved.Left;
    WinMinY = saved.Top;
    WinMaxX = saved.Right;
    WinMaxY = saved.Bottom;

    frame_ = std::make_unique<CMainFrame>(prompter_, clock_, saved);
    // If the command line or module check fails, the frame is destroyed at once; the fields then
    // hold its rectangle.
    if (!StartMonitoring(commandLine, frame_->Connection(), prompter_, module_)) {
        DestroyMainFrame();
        return false;
    }
    frame_->StartPolling(module_.Name);
    return true;
}

void CTessickApp::Exit() {
    // The frame goes first so that the written values are its last restored rectangle.
    DestroyMainFrame();
    WriteWindowSettings({WinMinX, WinMinY, WinMaxX, WinMaxY});
}

void CTessickApp::DestroyMainFrame() {
    if (!frame_) {
        return;
    }
    WindowRect rect = frame_->RestoredRect();
    WinMinX = rect.Left;
    WinMinY = rect.Top;
    WinMaxX = rect.Right;
    WinMaxY = rect.Bottom;
    frame_.reset();
}

std::string CommandLineText(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            text += ' ';
        }
        text += argv[i];
    }
    return text;
}
