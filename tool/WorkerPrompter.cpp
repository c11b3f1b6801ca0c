#include "WorkerPrompter.h"

#include "OperationCancel.h"
#include "OperationView.h"

#include <QObject>

MsgAnswer BackingOutAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Abort;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel:
        return MsgAnswer::Cancel;
    }
    return MsgAnswer::Cancel;
}

MsgAnswer WorkerPrompter::Ask(const std::string& text, const std::string& caption,
                              MsgButtons buttons, MsgIcon icon) {
    // A cancel asked for and not yet taken is taken here: the operation
    // ends at this box as it would at its next request.
    if (cancel_.StopHere() || cancel_.Stopped()) {
        return BackingOutAnswer(buttons);
    }
    MsgAnswer answer = BackingOutAnswer(buttons);
    OperationView* view = &view_;
    QMetaObject::invokeMethod(
        &windowThread_,
        [view, &text, &caption, buttons, icon] { return view->Ask(text, caption, buttons, icon); },
        Qt::BlockingQueuedConnection, &answer);
    return answer;
}
