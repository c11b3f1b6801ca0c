/*
 * Turns message boxes into lines on the error stream and chooses each answer from --yes and
 * --strict; Ask records Declined, Aborted and ErrorShown for the caller, and AskAboutFile adds a
 * line naming the file.
 */
#include "CliPrompter.h"

#include "CliContext.h"
#include "TerminalText.h"

namespace {

bool IsQuestion(MsgButtons buttons) {
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ||
           buttons == MsgButtons::OkCancel;
}

} // namespace

void CliPrompter::Show(const std::string& caption, const std::string& text) {
    std::string shown = text;
    // Trailing newlines and carriage returns are dropped, so each box ends in exactly one newline.
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) {
        shown.pop_back();
    }
    if (ErrIsTerminal) {
        shown = TerminalSafeLines(shown);
    }
    Err << caption << ": " << shown << '\n';
    Err.flush();
}

MsgAnswer CliPrompter::Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                           MsgIcon icon) {
    // The user who gave --yes has answered every question already.
    if (IsQuestion(buttons) && Options.Yes) {
        // OK/Cancel is answered Ok, and Yes/No and Yes/No/Cancel are answered Yes; nothing is
        // shown and no flag is set.
        return buttons == MsgButtons::OkCancel ? MsgAnswer::Ok : MsgAnswer::Yes;
    }
    Show(caption, text);
    if (icon == MsgIcon::Stop) {
        ErrorShown = true;
    }
    if (IsQuestion(buttons)) {
        Declined = true;
        Show(caption, "answered No; add --yes to answer Yes");
        return buttons == MsgButtons::OkCancel ? MsgAnswer::Cancel : MsgAnswer::No;
    }
    switch (buttons) {
    case MsgButtons::RetryCancel:
        // Retrying cannot change anything without a user: stop.
        Declined = true;
        return MsgAnswer::Cancel;
    case MsgButtons::AbortRetryIgnore:
        // Once set, Aborted stays set through later Ignore answers until Reset.
        Aborted = Aborted || Options.Strict;
        return Options.Strict ? MsgAnswer::Abort : MsgAnswer::Ignore;
    default:
        return MsgAnswer::Ok;
    }
}

MsgAnswer CliPrompter::AskAboutFile(const std::string& path, const std::string& text,
                                    const std::string& caption, MsgButtons buttons, MsgIcon icon) {
    // Worked out before Ask, using the same test Ask uses, so the file line appears exactly when
    // the box was shown.
    const bool shown = !(IsQuestion(buttons) && Options.Yes);
    const MsgAnswer answer = Ask(text, caption, buttons, icon);
    if (shown) {
        Show(ProgramName, "Unable to load '" + path + "'");
    }
    return answer;
}
