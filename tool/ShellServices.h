#pragma once
// What the shell asks of the desktop, gathered so that tests can replace it:
// message boxes, file dialogs, starting programs, and the program's folder.

#include <QString>
#include <functional>

class FileDialogs;
class ProgramStarter;
class Prompter;
class QDialog;

struct ShellServices {
    Prompter* MessageBoxes = nullptr;   // nullptr: Qt message boxes
    FileDialogs* Files = nullptr;       // nullptr: Qt file dialogs
    ProgramStarter* Programs = nullptr; // nullptr: detached processes
    QString ExeDirectory;               // empty: the folder of the program file
    // Runs a modal dialog and returns its result; empty: QDialog::exec.
    std::function<int(QDialog&)> RunDialog;
};
