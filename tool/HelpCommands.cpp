#include "HelpCommands.h"

#include "AboutDlg.h"
#include "AppContext.h"
#include "CommandIds.h"
#include "HelpWindow.h"

#include <QMainWindow>
#include <QWhatsThis>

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
    if (!helpWindow_) {
        helpWindow_ = new CHelpWindow(&context_.Window);
    }
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

void HelpCommands::ShowAbout() {
    CAboutDlg about(&context_.Window);
    context_.App.RunDialog(about);
}
