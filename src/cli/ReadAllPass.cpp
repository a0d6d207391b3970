#include "cli/ReadAllPass.h"

#include "cli/CliVerb.h"
#include "cli/TerminalProgress.h"
#include "command/CommandTable.h"
#include "command/PassScope.h"
#include "setupfile/CameraSetupFile.h"
#include "transport/Timeouts.h"

namespace zz::cli {

namespace {
constexpr int kIdentifyTimeoutMs = timeouts::kIdentifyMs;

// "N rows without an answer: A B C".
std::string RowsText(const std::vector<std::string>& mnemonics) {
    std::string list;
    for (const std::string& mnemonic : mnemonics) list += " " + mnemonic;
    return std::to_string(mnemonics.size()) + " rows without an answer:" + list;
}
}  // namespace

ReadAllPass::ReadAllPass(CliContext& ctx, bool factory) : ctx_(ctx), factory_(factory) {}

ReadAllPass::~ReadAllPass() {
    if (modeChanged_) ctx_.GetCore().factoryMode.Set(storedMode_);
}

int ReadAllPass::Run(const std::string& outcome, const AnswerObserver& onAnswer) {
    if (int rc = ctx_.Connect(); rc != kExitOk) return rc;
    Core& core = ctx_.GetCore();

    // As a reload does: identify first, so the pass knows which rows the model lacks. Without
    // an answer every row would wait out its time-out; stop instead.
    const int messages = ctx_.Sink().Count();
    if (!core.identity.IdentifyModel(ctx_.TimeoutMs(kIdentifyTimeoutMs))) {
        if (core.command.LineDown()) {
            ctx_.LineDownError();
        } else if (ctx_.Sink().Count() == messages) {
            ctx_.Error("MD?: " + core.command.LastFailure() + "; " + outcome);
        }
        return kExitFailed;
    }

    session_ = std::make_unique<PageSession>(core);
    BindingSession& session = session_->session;
    // Nobody watches the progress window here: no need to hold it at the end.
    session.progress.SetHoldFunction(nullptr);
    session.reloader.SetQueryTimeoutMs(ctx_.TimeoutMs(SettingsReloader::kQueryTimeoutMs));

    if (factory_) {
        storedMode_ = core.factoryMode.Value();
        modeChanged_ = true;
        core.factoryMode.Set(1);
    }

    SettingsReloader& reloader = session.reloader;
    const auto nextRow = [&](int from) {
        for (int j = from; j < core.table.RowCount(); ++j) {
            if (reloader.ReadsRow(j)) return CommandTable::GetMnemonic(core.table.Row(j).cmdId);
        }
        return std::string();
    };
    TerminalProgress progress(ctx_.Err(), ctx_.ErrIsTerminal(), ctx_.Options().verb);
    const int total = reloader.CountRowsRead();
    int done = 0;
    progress.Update(0, total, nextRow(0));
    reloader.SetRowObserver([&](int rowIndex, bool answered, int value) {
        progress.Update(++done, total, nextRow(rowIndex + 1));
        const ControlBinding& row = core.table.Row(rowIndex);
        const std::string mnemonic = CommandTable::GetMnemonic(row.cmdId);
        if (mnemonic.empty()) return;  // bound to a command the camera has no name for
        if (!answered) {
            if (!core.command.LineDown()) unanswered_.push_back(mnemonic);
        } else if (onAnswer) {
            onAnswer(mnemonic, value);
        }
    });
    {
        // The outermost pass: its stop message names what this verb did not do.
        PassScope pass(core.command.Passes(), ctx_.Sink(), outcome);
        reloader.ReadAllSettings();
    }
    reloader.SetRowObserver({});
    progress.Clear();
    if (core.command.LineDown()) {
        // The rows after the hang-up were not sent at all.
        ctx_.LineDownError();
        return kExitFailed;
    }
    if (core.command.Passes().Stopped()) return kExitFailed;  // said by the pass
    return kExitOk;
}

int ReadAllPass::RunForSetupFile(bool shipping, const std::string& outcome) {
    if (int rc = Run(outcome); rc != kExitOk) return rc;
    Core& core = ctx_.GetCore();
    Session().dispatcher.RefreshAll();
    core.table.CommitAll();
    if (!unanswered_.empty()) {
        // A file with built-in defaults in place of camera values would set up the next
        // camera wrongly without anyone noticing.
        ctx_.Error(UnansweredText() + "; " + outcome);
        return kExitFailed;
    }
    // Read while this pass still holds --factory: the factory rows are asked only then.
    CameraSetupFile file(Session());
    std::vector<std::string> unread;
    {
        PassScope stop(core.command.Passes(), ctx_.Sink(), outcome);
        unread = file.ReadRowsNotReloaded(shipping, ctx_.TimeoutMs(CameraSetupFile::kSetTimeoutMs));
    }
    if (core.command.Passes().Stopped()) return kExitFailed;  // said by the pass
    if (core.command.LineDown()) {
        ctx_.LineDownError();
        return kExitFailed;
    }
    if (!unread.empty()) {
        ctx_.Error(RowsText(unread) + "; " + outcome);
        return kExitFailed;
    }
    return kExitOk;
}

std::string ReadAllPass::UnansweredText() const { return RowsText(unanswered_); }

}  // namespace zz::cli
