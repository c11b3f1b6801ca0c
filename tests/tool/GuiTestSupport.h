#pragma once
// Test doubles for Corvane's shell under Qt Test: a prompter that answers
// from a script and records every box, file dialogs that answer from a
// script, a program starter that records, and a started application whose
// settings live in a temporary folder.

#include "CorvaneApp.h"
#include "FileDialogs.h"
#include "MonitorLaunch.h"
#include "Prompter.h"

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Box {
    std::string Text;
    std::string Caption;
    MsgButtons Buttons;
    MsgIcon Icon;
};

// Unscripted boxes are answered Cancel and counted as faults; Verify()
// reports them and any answer left unused.
class ScriptedPrompter : public Prompter {
  public:
    void Script(std::initializer_list<MsgAnswer> answers);
    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon icon) override;
    // "" when every box was scripted and every answer used.
    std::string Fault() const;
    void Reset();

    std::vector<Box> Boxes;
    std::deque<MsgAnswer> Answers;
    std::vector<std::string> Unscripted;
    // Called as each box opens, before it is answered: what else shows then.
    std::function<void(const Box&)> OnAsk;
};

class ScriptedFileDialogs : public FileDialogs {
  public:
    QString OpenFileName(const QString& title, const QString& filter) override;
    QString SaveFileName(const QString& title, const QString& filter, const QString& suggested,
                         const QString& defaultSuffix) override;
    QString ExistingFolder(const QString& title, const QString& current) override;

    QStringList OpenAnswers; // taken from the front; empty: cancelled
    QStringList SaveAnswers;
    QStringList FolderAnswers;
    QStringList Titles;
    QString LastSuggested;
};

class RecordingStarter : public ProgramStarter {
  public:
    std::string Start(const MonitorCommandLine& commandLine) override;
    std::vector<MonitorCommandLine> Started;
    std::vector<std::string> CurrentDirs;
    std::string Failure; // what Start answers: "" as if the program started
};

// A started Corvane with scripted shell services and settings in a
// temporary folder. Construct one per test.
class CorvaneUnderTest {
  public:
    // settingsDir: where QSettings keeps its files; empty gives a fresh temporary folder.
    // exeDirectory: the program's folder; empty: the test program's.
    explicit CorvaneUnderTest(const QString& settingsDir = QString(), bool start = true,
                              const QString& exeDirectory = QString());
    ~CorvaneUnderTest();

    CMyCorvaneApp& App() { return *app_; }
    CMainFrame& Frame();
    CMyCorvaneDoc& Doc();
    QString Caption();
    QString SettingsDir() const { return settingsDir_; }
    // Ends the program as the user would; the settings are written.
    void Shutdown();

    ScriptedPrompter Prompter;
    ScriptedFileDialogs Files;
    RecordingStarter Programs;
    std::vector<std::string> DialogsRun;       // the window titles of dialogs run modally
    std::function<int(QDialog&)> DialogAnswer; // empty: reject every dialog

  private:
    std::unique_ptr<QTemporaryDir> ownDir_;
    QString settingsDir_;
    std::unique_ptr<CMyCorvaneApp> app_;
};

// Points QSettings' user scope at the folder.
void UseSettingsFolder(const QString& folder);
