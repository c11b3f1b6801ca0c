/*
 * Uses its own Qt prompter, file dialogs and detached program starter for each service the caller
 * leaves null, and runs modal dialogs through the supplied hook when there is one.
 */
#include "AppContext.h"

#include "TemplatesLocation.h"

#include <QDialog>
#include <QFile>

AppContext::AppContext(const ShellServices& services)
    : services_(services), prompter_(services.MessageBoxes ? services.MessageBoxes : &qtPrompter_),
      files_(services.Files ? services.Files : &qtFiles_),
      programs_(services.Programs ? services.Programs : &detachedStarter_) {}

AppContext::~AppContext() = default;

int AppContext::RunDialog(QDialog& dialog) {
    if (services_.RunDialog) {
        return services_.RunDialog(dialog);
    }
    return dialog.exec();
}

// Only the built-in Qt services get the parent; services passed in are left as they are.
void AppContext::SetMainWindow(QWidget* window) {
    qtPrompter_.SetParent(window);
    qtFiles_.SetParent(window);
}

std::string AppContext::TemplatesDir() const {
    return LocateTemplatesFolder(QFile::encodeName(ExeDirectory).toStdString());
}
