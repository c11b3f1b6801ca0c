#include "EditCommands.h"

#include "AppContext.h"
#include "CommandIds.h"
#include "CorvaneDoc.h"
#include "UndoLabels.h"

bool EditCommands::Run(unsigned commandId) {
    switch (commandId) {
    case Cmd::EditUndo:
        context_.Doc.Undo();
        return true;
    case Cmd::EditRedo:
        context_.Doc.Redo();
        return true;
    default:
        return false;
    }
}

void EditCommands::RunAsStep(unsigned commandId, const std::function<void()>& operation) {
    if (stepDepth_ > 0) {
        operation();
        return;
    }
    ++stepDepth_;
    const bool telva2 = context_.App.Module.Telva2;
    context_.Doc.BeginStep();
    operation();
    // Only the properties dialog chooses TELVA2; a module check learns it
    // from the module, and undo does not unlearn it.
    context_.Doc.EndStep(UndoStepLabel(commandId),
                         commandId == Cmd::ScannerProps ? context_.App.Module.Telva2 : telva2);
    --stepDepth_;
}
