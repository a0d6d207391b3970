#pragma once
// Messages that the desktop tool shows in boxes: one entry on standard error, "caption: text".
// Questions cannot be asked in a script, so they get a fixed answer (No unless told otherwise).
#include <ostream>
#include <string>

#include "platform/MessageSink.h"

namespace zz::cli {

class StderrMessageSink : public MessageSink {
public:
    explicit StderrMessageSink(std::ostream& out, MsgAnswer questionAnswer = MsgAnswer::No)
        : out_(out), questionAnswer_(questionAnswer) {}

    MsgAnswer Show(const std::string& text, const std::string& caption, MsgIcon icon,
                   MsgButtons buttons = MsgButtons::Ok) override;

    void SetQuestionAnswer(MsgAnswer answer) { questionAnswer_ = answer; }
    // On a terminal, bytes that are not printable are shown escaped (see TerminalText.h).
    void SetEscaping(bool on) { escape_ = on; }
    int Count() const { return count_; }
    // Warnings: the engine's communication errors and the table's failed lookups.
    int WarningCount() const { return warnings_; }
    // Boxes that report a failure: warning and stop (error) icons.
    int FailureCount() const { return failures_; }

    // Caption used where the core leaves it empty (the application's title in the GUI).
    static constexpr const char* kDefaultCaption = "ZadiZavu";

private:
    std::ostream& out_;
    MsgAnswer questionAnswer_;
    int count_ = 0;
    int warnings_ = 0;
    int failures_ = 0;
    bool escape_ = false;
};

}  // namespace zz::cli
