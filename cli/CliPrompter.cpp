#include "CliPrompter.h"

#include "TerminalText.h"

MsgAnswer CliPrompter::Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                           MsgIcon icon) {
    std::string shown = text;
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) {
        shown.pop_back();
    }
    if (ErrIsTerminal) {
        shown = TerminalSafeLines(shown);
    }
    Err << caption << ": " << shown << '\n';
    Err.flush();
    if (icon == MsgIcon::Stop) {
        ErrorShown = true;
    }
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
        Declined = Declined || !Options.Yes;
        return Options.Yes ? MsgAnswer::Ok : MsgAnswer::Cancel;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        Declined = Declined || !Options.Yes;
        return Options.Yes ? MsgAnswer::Yes : MsgAnswer::No;
    case MsgButtons::RetryCancel:
        // Retrying cannot change anything without a user: stop.
        Declined = true;
        return MsgAnswer::Cancel;
    case MsgButtons::AbortRetryIgnore:
        Aborted = Aborted || Options.Strict;
        return Options.Strict ? MsgAnswer::Abort : MsgAnswer::Ignore;
    }
    return MsgAnswer::Ok;
}
