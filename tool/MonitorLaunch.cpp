/*
 * Works out which monitor program a module command starts and with which arguments, finds that
 * program, and starts it without waiting for it. MonitorCommand maps a command id to a program
 * name and an argument list, with the address text from FormatIpAddress first.
 * DetachedProgramStarter::Start reads PATH and the current folder, looks the name up with
 * FindProgram, and then hands the found path to QProcess. It returns "" on success; otherwise it
 * returns the text of the box built by MonitorNotFoundText or MonitorNotStartedText.
 */
#include "MonitorLaunch.h"

#include "CommandIds.h"
#include "Program.h"

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

std::string FormatIpAddress(std::uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (address >> 24) & 0xFFu,
                  (address >> 16) & 0xFFu, (address >> 8) & 0xFFu, address & 0xFFu);
    return text;
}

MonitorCommandLine MonitorCommand(unsigned commandId, std::uint32_t telvaIp,
                                  std::uint32_t selectedItemId) {
    const std::string address = FormatIpAddress(telvaIp);
    switch (commandId) {
    case Cmd::MonitorInputs:
        return {"Pellam.exe", {address}};
    case Cmd::MonitorOutputs:
        return {"Pellam.exe", {address, "OUT"}};
    case Cmd::MonitorDiag:
        return {"Quorrel.exe", {address}};
    case Cmd::MonitorBtModule: {
        char index[8];
        // Masking to 16 bits keeps the text to at most four hex digits, so 8 bytes always suffice;
        // for example, 0x0012003A gives "003a".
        std::snprintf(index, sizeof index, "%04x", selectedItemId & 0xFFFFu);
        return {"Fendris.exe", {address, index}};
    }
    default:
        // An empty Program is how a caller tells a command id that starts no monitor.
        return {};
    }
}

std::string FindProgram(const std::string& name, const std::string& currentDir,
                        const std::string& pathList) {
    if (name.empty()) {
        return "";
    }
    // The current folder is tried before any PATH entry, so a program of that name there wins over
    // one on PATH.
    std::filesystem::path local = std::filesystem::path(currentDir) / name;
    if (IsExecutableFile(local.string())) {
        return local.string();
    }
    std::string::size_type start = 0;
    // The test uses "<=" so that a trailing ':' still yields a last, empty entry. For example,
    // "/bin:" gives "/bin" and then the current folder, and an empty PATH gives one pass with the
    // current folder.
    while (start <= pathList.size()) {
        std::string::size_type colon = pathList.find(':', start);
        std::string folder =
            pathList.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        std::filesystem::path candidate =
            std::filesystem::path(folder.empty() ? currentDir : folder) / name;
        if (IsExecutableFile(candidate.string())) {
            return candidate.string();
        }
        // With no further ':' the entry just tried was the last one.
        if (colon == std::string::npos) {
            break;
        }
        start = colon + 1;
    }
    return "";
}

std::string MonitorNotFoundText(const std::string& name, const std::string& currentDir,
                                const std::string& pathList) {
    return "Unable to Find Monitor Program '" + name + "'\nLooked in " + currentDir +
           ", then in the folders of PATH: " + (pathList.empty() ? "(none)" : pathList) +
           "\nThe monitor programs are not part of Corvane; they are installed on their own.";
}

std::string MonitorNotStartedText(const std::string& program, const std::string& reason) {
    return "Unable to Start Monitor Program '" + program + "'\n" + reason;
}

std::string DetachedProgramStarter::Start(const MonitorCommandLine& commandLine) {
    const char* path = std::getenv("PATH");
    const std::string pathList = path ? path : "";
    const std::string currentDir = QDir::currentPath().toStdString();
    // The lookup is done here, so the not-found box can name both the current folder and the PATH
    // that were searched.
    std::string program = FindProgram(commandLine.Program, currentDir, pathList);
    if (program.empty()) {
        return MonitorNotFoundText(commandLine.Program, currentDir, pathList);
    }
    QStringList args;
    for (const std::string& arg : commandLine.Args) {
        args << QString::fromStdString(arg);
    }
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(args);
    process.setWorkingDirectory(QDir::currentPath());
    // Qt reports a program that cannot be executed (a broken interpreter,
    // a foreign binary) here, after the fork.
    if (!process.startDetached()) {
        return MonitorNotStartedText(program, process.errorString().toStdString());
    }
    return "";
}
