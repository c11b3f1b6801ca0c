/*
 * Runs the Help commands. Help Topics and F1 open the one guide window, Shift+F1 starts Qt's
 * What's This mode, and About runs a modal box through the app's RunDialog. Every other id returns
 * false, so the caller tries its next group.
 */
#include "HelpCommands.h"

#include "AboutDlg.h"
#include "AppContext.h"
#include "CommandIds.h"
#include "HelpWindow.h"

#include <QMainWindow>
#include <QWhatsThis>

namespace {
// Corvane's guide, built into the program (corvane.qrc).
constexpr const char* HelpWindowTitle = "Corvane Help";
constexpr const char* HelpGuideUrl = "qrc:/help/CorvaneGuide.html";
} // namespace

bool HelpCommands::Run(unsigned commandId) {
    switch (commandId) {
    case Cmd::HelpTopics:
    case Cmd::Help:
        ShowHelpTopics();
        return true;
    case Cmd::ContextHelp:
        QWhatsThis::enterWhatsThisMode();
        return true;
    case Cmd::AppAbout:
        ShowAbout();
        return true;
    default:
        return false;
    }
}

void HelpCommands::ShowHelpTopics() {
    // The window is made only once; later calls show, raise and activate the same one.
    if (!helpWindow_) {
        helpWindow_ = new CHelpWindow(HelpWindowTitle, QUrl(HelpGuideUrl), &context_.Window);
    }
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

void HelpCommands::ShowAbout() {
    CAboutDlg about(&context_.Window);
    context_.App.RunDialog(about);
}
