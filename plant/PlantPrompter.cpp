/*
 * Keeps each message box in the module's message list instead of showing it, and answers it as an
 * unattended run would.
 */
#include "PlantPrompter.h"

MsgAnswer PlantPrompter::Ask(const std::string& text, const std::string& caption,
                             MsgButtons buttons, MsgIcon icon) {
    (void)icon;
    messages_.push_back({caption, MessageLine(text)});
    // Only AbortRetryIgnore depends on strict: Abort when strict, else Ignore; every other
    // question with a choice gets Cancel or No.
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
    case MsgButtons::RetryCancel:
        return MsgAnswer::Cancel;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore:
        return strict_ ? MsgAnswer::Abort : MsgAnswer::Ignore;
    }
    return MsgAnswer::Cancel;
}

MsgAnswer PlantPrompter::AskAboutFile(const std::string& path, const std::string& text,
                                      const std::string& caption, MsgButtons buttons,
                                      MsgIcon icon) {
    const MsgAnswer answer = Ask(text, caption, buttons, icon);
    // A second line names the file, after the line holding the question's own text.
    messages_.push_back({caption, "Unable to load '" + path + "'"});
    return answer;
}

std::string MessageLine(const std::string& text) {
    std::string line = text;
    // 'Timeout\r\n' becomes 'Timeout'; a text made only of line ends becomes empty.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}
