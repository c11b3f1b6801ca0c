/*
 * Implements the test doubles declared in GuiTestSupport.h: a prompter that records each message
 * box and answers from a queue, file dialogs that hand out queued answers and record titles, and a
 * program starter that records command lines and working folders. CorvaneUnderTest points
 * QSettings' user scope at a folder, puts these doubles into ShellServices, builds the application
 * and starts it when asked; Shutdown or destruction destroys the application.
 */
#include "GuiTestSupport.h"

#include "CorvaneDoc.h"
#include "MainFrame.h"

#include <QDialog>
#include <QDir>
#include <QSettings>

void ScriptedPrompter::Script(std::initializer_list<MsgAnswer> answers) {
    Answers.insert(Answers.end(), answers.begin(), answers.end());
}

MsgAnswer ScriptedPrompter::Ask(const std::string& text, const std::string& caption,
                                MsgButtons buttons, MsgIcon icon) {
    Boxes.push_back({text, caption, buttons, icon});
    // OnAsk runs before an answer is chosen, so it sees the box while it is still open.
    if (OnAsk) {
        OnAsk(Boxes.back());
    }
    // Answers are used front first in the order boxes open; with none left the box counts as
    // unscripted and gets Cancel.
    if (Answers.empty()) {
        Unscripted.push_back("[" + caption + "] " + text);
        return MsgAnswer::Cancel;
    }
    MsgAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
}

std::string ScriptedPrompter::Fault() const {
    std::string fault;
    for (const std::string& box : Unscripted) {
        fault += "unscripted box: " + box + "\n";
    }
    // A leftover answer is a fault as well: the script expected a box that never opened.
    if (!Answers.empty()) {
        fault += std::to_string(Answers.size()) + " scripted answer(s) left unused\n";
    }
    return fault;
}

void ScriptedPrompter::Reset() {
    Boxes.clear();
    Answers.clear();
    Unscripted.clear();
}

// An empty queue gives an empty QString, which counts as a cancelled dialog; the title is recorded
// either way.
QString ScriptedFileDialogs::OpenFileName(const QString& title, const QString&) {
    Titles << title;
    return OpenAnswers.isEmpty() ? QString() : OpenAnswers.takeFirst();
}

QString ScriptedFileDialogs::SaveFileName(const QString& title, const QString&,
                                          const QString& suggested, const QString&) {
    Titles << title;
    LastSuggested = suggested;
    return SaveAnswers.isEmpty() ? QString() : SaveAnswers.takeFirst();
}

QString ScriptedFileDialogs::ExistingFolder(const QString& title, const QString& current) {
    Titles << title;
    LastSuggested = current;
    return FolderAnswers.isEmpty() ? QString() : FolderAnswers.takeFirst();
}

std::string RecordingStarter::Start(const MonitorCommandLine& commandLine) {
    Started.push_back(commandLine);
    // The working folder at the time of the start is recorded beside each command line.
    CurrentDirs.push_back(QDir::currentPath().toStdString());
    // Failure is returned as is; "" means the program started.
    return Failure;
}

void UseSettingsFolder(const QString& folder) {
    // Both the native and the INI format are redirected, so either one writes its user settings
    // into this folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

CorvaneUnderTest::CorvaneUnderTest(const QString& settingsDir, bool start,
                                   const QString& exeDirectory) {
    // The temporary folder is owned here and lives as long as this object; a given folder is used
    // as it is.
    if (settingsDir.isEmpty()) {
        ownDir_ = std::make_unique<QTemporaryDir>();
        settingsDir_ = ownDir_->path();
    } else {
        settingsDir_ = settingsDir;
    }
    // Called before the application is built, so the settings it reads on construction come from
    // this folder.
    UseSettingsFolder(settingsDir_);
    ShellServices services;
    services.MessageBoxes = &Prompter;
    services.Files = &Files;
    services.Programs = &Programs;
    services.ExeDirectory = exeDirectory;
    // Modal dialogs are not shown: the title is recorded and DialogAnswer chooses the result,
    // Rejected when it is unset.
    services.RunDialog = [this](QDialog& dialog) {
        DialogsRun.push_back(dialog.windowTitle().toStdString());
        return DialogAnswer ? DialogAnswer(dialog) : int(QDialog::Rejected);
    };
    app_ = std::make_unique<CMyCorvaneApp>(services);
    if (start) {
        app_->StartUp();
    }
}

CorvaneUnderTest::~CorvaneUnderTest() {
    // The application is destroyed here, while the doubles it points at still exist; if Shutdown
    // already ran, the second reset does nothing.
    Shutdown();
}

CMainFrame& CorvaneUnderTest::Frame() {
    // Frame and Doc dereference the application without a check, so they are valid only before
    // Shutdown.
    return *app_->Frame();
}

CMyCorvaneDoc& CorvaneUnderTest::Doc() {
    return *app_->Doc();
}

QString CorvaneUnderTest::Caption() {
    return Frame().windowTitle();
}

void CorvaneUnderTest::Shutdown() {
    app_.reset();
}
