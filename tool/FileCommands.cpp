/*
 * Routes the File menu and the recent-file entries to the document. Any unhandled id returns
 * false.
 */
#include "FileCommands.h"

#include "AppContext.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"

#include <QMainWindow>

bool FileCommands::Run(unsigned commandId) {
    // The recent files occupy MruCount consecutive ids, so FileMru1 + 2 opens entry 2.
    if (commandId >= Cmd::FileMru1 && commandId < Cmd::FileMru1 + Cmd::MruCount) {
        OpenRecent(commandId - Cmd::FileMru1);
        return true;
    }
    switch (commandId) {
    case Cmd::FileNew:
        New();
        return true;
    case Cmd::FileOpen:
        Open();
        return true;
    case Cmd::FileSave:
        context_.Doc.Save();
        return true;
    case Cmd::FileSaveAs:
        context_.Doc.SaveAs();
        return true;
    case Cmd::AppExit:
        context_.Window.close();
        return true;
    default:
        return false;
    }
}

void FileCommands::New() {
    // A cancelled save question keeps the current project.
    if (context_.Doc.SaveModified()) {
        context_.Doc.NewDocument();
    }
}

void FileCommands::Open() {
    const QString path = context_.App.Files().OpenFileName("Open", ProjectFilter);
    // An empty path means the open dialog was cancelled.
    if (!path.isEmpty()) {
        context_.Doc.OpenFile(path, false);
    }
}

void FileCommands::OpenRecent(unsigned index) {
    const std::vector<std::string>& entries = context_.App.RecentFiles.Entries();
    // A slot past the end of the list, when there are fewer recent files than slots, does nothing.
    if (index < entries.size()) {
        context_.Doc.OpenFile(QString::fromStdString(entries[index]), true);
    }
}
