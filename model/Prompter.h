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
};
