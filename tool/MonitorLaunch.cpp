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
        std::snprintf(index, sizeof index, "%04x", selectedItemId & 0xFFFFu);
        return {"Fendris.exe", {address, index}};
    }
    default:
        return {};
    }
}

std::string FindProgram(const std::string& name, const std::string& currentDir,
                        const std::string& pathList) {
    if (name.empty()) {
        return "";
    }
    std::filesystem::path local = std::filesystem::path(currentDir) / name;
    if (IsExecutableFile(local.string())) {
        return local.string();
    }
    std::string::size_type start = 0;
    while (start <= pathList.size()) {
        std::string::size_type colon = pathList.find(':', start);
        std::string folder =
            pathList.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        std::filesystem::path candidate =
            std::filesystem::path(folder.empty() ? currentDir : folder) / name;
        if (IsExecutableFile(candidate.string())) {
            return candidate.string();
        }
        if (colon == std::string::npos) {
            break;
        }
        start = colon + 1;
    }
    return "";
}

void DetachedProgramStarter::Start(const MonitorCommandLine& commandLine) {
    const char* path = std::getenv("PATH");
    std::string program =
        FindProgram(commandLine.Program, QDir::currentPath().toStdString(), path ? path : "");
    if (program.empty()) {
        return;
    }
    QStringList args;
    for (const std::string& arg : commandLine.Args) {
        args << QString::fromStdString(arg);
    }
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(args);
    process.setWorkingDirectory(QDir::currentPath());
    process.startDetached();
}
