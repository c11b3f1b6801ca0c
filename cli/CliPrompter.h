#pragma once
// The message box on a terminal: every box becomes one line "CAPTION: TEXT"
// on the error stream, and the answer comes from the command line. A
// question (Yes/No, OK/Cancel) is answered Yes with --yes, and then not
// shown; without it the question is shown, answered No, and a line under
// it says to add --yes. --strict answers Abort (else Ignore). A box about a
// file is followed by "corvane-cli: Unable to load 'PATH'". When the error
// stream is a terminal, control characters that file or module texts bring
// into a message are shown escaped.

#include "Prompter.h"

#include <ostream>

struct CliOptions {
    std::string TemplatesDir;
    bool Yes = false;
    bool Strict = false;
    bool Quiet = false; // no auto-scan poll lines
};

class CliPrompter : public Prompter {
  public:
    CliPrompter(const CliOptions& options, std::ostream& err, bool errIsTerminal = false)
        : Options(options), Err(err), ErrIsTerminal(errIsTerminal) {}

    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons buttons,
                  MsgIcon icon) override;
    MsgAnswer AskAboutFile(const std::string& path, const std::string& text,
                           const std::string& caption, MsgButtons buttons, MsgIcon icon) override;

    // What the answers did: a question answered No or Cancel, an Abort, or
    // an error box (stop icon) shown since the last Reset.
    bool Declined = false;
    bool Aborted = false;
    bool ErrorShown = false;
    void Reset() { Declined = Aborted = ErrorShown = false; }

  private:
    void Show(const std::string& caption, const std::string& text);

    const CliOptions& Options;
    std::ostream& Err;
    bool ErrIsTerminal;
};
