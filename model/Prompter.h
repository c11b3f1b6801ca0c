#pragma once
// The message box, seen from the core. Core operations ask and tell the user
// only through this; the Qt shells, corvane-cli and the tests answer it.

#include <string>

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Stop, Warning, Exclamation, Question, Information };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class Prompter {
  public:
    virtual ~Prompter() = default;
    virtual MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                          MsgIcon icon) = 0;

    // The same box about the file at path (a template that does not load),
    // whose text may name the file only in part or not at all. A window shows
    // it as Ask does; a shell that cannot show where the box came from
    // names the file.
    virtual MsgAnswer AskAboutFile(const std::string& path, const std::string& text,
                                   const std::string& caption, MsgButtons buttons, MsgIcon icon) {
        (void)path;
        return Ask(text, caption, buttons, icon);
    }
};
