#pragma once
// The read-all pass of a reload without a window, as the read-all, save and diff verbs run it:
// identify the model, then query every parameter a reload reads. --factory holds for this run
// only: the stored control mode is put back when the pass object goes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binding/BindingSession.h"
#include "cli/CliContext.h"
#include "pages/PageSession.h"

namespace zz::cli {

class ReadAllPass {
public:
    // Each answered row bound to a command with a mnemonic, in table order.
    using AnswerObserver = std::function<void(const std::string& mnemonic, int value)>;

    ReadAllPass(CliContext& ctx, bool factory);
    ~ReadAllPass();
    ReadAllPass(const ReadAllPass&) = delete;
    ReadAllPass& operator=(const ReadAllPass&) = delete;

    // Connects, identifies and reads. kExitOk, or the exit code of a failed connection or an
    // unanswered model query (reported; outcome names what was not done, e.g. "nothing read").
    int Run(const std::string& outcome, const AnswerObserver& onAnswer = {});
    // Run, then the rows a set-up file holds that a reload does not read, as save and diff
    // need the camera: kExitOk only when every row answered (reported otherwise). The rows'
    // values are left in the session's table for a CameraSetupFile over Session().
    int RunForSetupFile(bool shipping, const std::string& outcome);

    BindingSession& Session() { return session_->session; }
    const std::vector<std::string>& Unanswered() const { return unanswered_; }
    // "N rows without an answer: A B C".
    std::string UnansweredText() const;

private:
    CliContext& ctx_;
    bool factory_;
    bool modeChanged_ = false;
    int storedMode_ = 0;
    std::unique_ptr<PageSession> session_;
    std::vector<std::string> unanswered_;
};

}  // namespace zz::cli
