/*
 * Turns one received line into a Reply, recording the line and every line sent in the transcript.
 * Replies held back by the late fault go out first and disconnect faults count down. The request
 * is then split into its mnemonic, its sequencer field name and its whole normalised text, and
 * Match compares these against each fault kind in a fixed order: silence, error or execution, then
 * wrong mnemonic, garbage or overflow, then preface, delay, late and unsolicited. Each fault used
 * has its count lowered, and faults whose count reaches zero are removed at the end of the
 * exchange.
 */
#include "sim/FaultInjector.h"

#include <algorithm>
#include <string_view>

#include "sim/CameraSettings.h"
#include "sim/RequestText.h"
#include "sim/TranscriptLog.h"

namespace zz::sim {

namespace {

// Bytes that are no reply at all: control characters, no '=' and no '?'.
constexpr const char kGarbageLine[] = "\x15~#\x7f\xfe%&\xff";

// A count of -1 never reaches zero here, so such a fault lasts until cleared; a count of 1 is
// spent after one request and is then dropped by DropSpentFaults.
void Consume(Fault* f) {
    if (f->count > 0) --f->count;
}

}  // namespace

// The fault of this kind that applies to a request with this mnemonic (or its sequencer field
// name, or the whole request, as "SA=2"); nullptr when none.
Fault* FaultInjector::Match(FaultKind kind, const std::string& mnemonic, const std::string& base,
                            const std::string& request) {
    // The first matching fault in set order wins, for example a "*" fault set before a "GA" fault
    // of the same kind.
    for (Fault& f : faults_) {
        if (f.kind != kind || f.count == 0) continue;
        if (f.AppliesToEveryRequest() || f.mnemonic == mnemonic ||
            (!base.empty() && f.mnemonic == base) || f.mnemonic == request) {
            return &f;
        }
    }
    return nullptr;
}

void FaultInjector::DropSpentFaults() {
    faults_.erase(
        std::remove_if(faults_.begin(), faults_.end(), [](const Fault& f) { return f.count == 0; }),
        faults_.end());
}

Reply FaultInjector::Exchange(const std::string& line, TranscriptLog& transcript,
                              const Execute& execute, const Rename& rename) {
    const std::string text = StripLineEnd(line);
    transcript.Record(true, text);
    Reply reply;
    // Held-back bytes go ahead of anything this line produces, so a late reply lands just before
    // the next reply, in the transcript as well.
    for (std::string& bytes : lateLines_) {
        transcript.Record(false, StripLineEnd(bytes));
        reply.lines.push_back(std::move(bytes));
    }
    lateLines_.clear();

    for (Fault& f : faults_) {
        // Every received line counts, echoed replies included; with afterLines 20 the 20th line
        // sets hangUp, yet that line is still answered before the hang-up.
        if (f.kind == FaultKind::kDisconnect && f.count != 0 && --f.afterLines <= 0) {
            reply.hangUp = true;
            f.count = 0;
        }
    }

    // Our own reply texts coming back (a client with echo on) get no answer, so the camera
    // can never talk to itself.
    if (text == kComplete || text.rfind("ERR ", 0) == 0) {
        // Echoed replies still flush late lines and count toward a disconnect.
        DropSpentFaults();
        return reply;
    }

    const std::string norm = Normalise(text);
    // For "SA=2" this gives "SA"; with neither '=' nor '?', npos is capped by min and the whole
    // text is the mnemonic.
    const std::string mn = norm.substr(0, std::min(norm.find_first_of("=?"), norm.size()));
    std::string base;
    int field = -1;
    std::string_view indexText;
    if (SplitSequencer(mn, field, indexText)) base = SequencerFieldName(field);

    // Silence returns before execute, so the request has no effect; late lines gathered above
    // still go out.
    if (Fault* f = Match(FaultKind::kSilence, mn, base, norm)) {
        Consume(f);
        DropSpentFaults();
        return reply;
    }
    std::optional<std::string> answer;
    bool terminate = true;
    // An error fault stands in for execute, so the settings are untouched. Wrong mnemonic, garbage
    // and overflow only bend an answer execute gave, and at most one of them applies per request.
    if (Fault* f = Match(FaultKind::kError, mn, base, norm)) {
        Consume(f);
        answer = f->text;
    } else {
        answer = execute(text);
        if (answer) {
            if (Fault* w = Match(FaultKind::kWrongMnemonic, mn, base, norm)) {
                Consume(w);
                answer = rename(w->text, *answer);
            } else if (Fault* g = Match(FaultKind::kGarbage, mn, base, norm)) {
                Consume(g);
                answer = std::string(kGarbageLine);
            } else if (Fault* o = Match(FaultKind::kOverflow, mn, base, norm)) {
                Consume(o);
                answer = std::string(kOverflowBytes, 'X');
                // No line end is appended, so the client gets 1100 bytes and no LF.
                terminate = false;
            }
        }
    }
    // The preface line is sent even when there is no answer.
    if (Fault* p = Match(FaultKind::kPreface, mn, base, norm)) {
        Consume(p);
        transcript.Record(false, p->text);
        reply.lines.push_back(p->text + "\r\n");
    }
    if (answer) {
        // The delay is taken only when there is an answer, and it holds back every line of the
        // reply, the preface included.
        if (Fault* d = Match(FaultKind::kDelay, mn, base, norm)) {
            Consume(d);
            reply.delayMs = d->delayMs;
        }
        std::string bytes = *answer + (terminate ? "\r\n" : "");
        // A late answer is recorded only when it is sent, at the next exchange.
        if (Fault* l = Match(FaultKind::kLate, mn, base, norm)) {
            Consume(l);
            lateLines_.push_back(std::move(bytes));
        } else {
            transcript.Record(false, *answer);
            reply.lines.push_back(std::move(bytes));
        }
    }
    if (Fault* u = Match(FaultKind::kUnsolicited, mn, base, norm)) {
        Consume(u);
        transcript.Record(false, u->text);
        reply.lines.push_back(u->text + "\r\n");
    }
    DropSpentFaults();
    return reply;
}

void FaultInjector::Set(const Fault& fault) {
    Fault f = fault;
    // Normalising here makes "ga" and "GA" replace each other; an empty mnemonic is stored as "*".
    f.mnemonic = f.AppliesToEveryRequest() ? "*" : Normalise(f.mnemonic);
    faults_.erase(std::remove_if(faults_.begin(), faults_.end(),
                                 [&](const Fault& old) {
                                     // Disconnect faults replace each other whatever their
                                     // mnemonic, so at most one is set.
                                     return old.kind == f.kind &&
                                            (old.kind == FaultKind::kDisconnect ||
                                             old.mnemonic == f.mnemonic);
                                 }),
                  faults_.end());
    faults_.push_back(f);
}

void FaultInjector::Clear(FaultKind kind, const std::string& mnemonic) {
    // The mnemonic is normalised as Set does, so it matches the stored form.
    const std::string mn = mnemonic.empty() || mnemonic == "*" ? "*" : Normalise(mnemonic);
    faults_.erase(std::remove_if(faults_.begin(), faults_.end(),
                                 [&](const Fault& f) {
                                     return f.kind == kind &&
                                            (kind == FaultKind::kDisconnect || f.mnemonic == mn);
                                 }),
                  faults_.end());
}

void FaultInjector::ClearAll() {
    faults_.clear();
    lateLines_.clear();
}

}  // namespace zz::sim
