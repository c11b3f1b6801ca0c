#include "OperationPrompter.h"

#include <QCoreApplication>

MsgAnswer OperationPrompter::Ask(const std::string& text, const std::string& caption,
                                 MsgButtons buttons, MsgIcon icon) {
    // Clicks and keys stay queued: the operation still blocks every command.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return boxes_.Ask(text, caption, buttons, icon);
}
