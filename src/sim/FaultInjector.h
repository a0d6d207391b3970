#pragma once
// The faults set on the simulated camera and how they bend one exchange: silence, errors, wrong
// mnemonics, garbage, overflow, delays, late, unsolicited and preface lines, hang-ups.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/Fault.h"

namespace zz::sim {

class TranscriptLog;

// What the front end does with the answer to one received line.
struct Reply {
    std::vector<std::string> lines;  // bytes to send, in order; normally each ends "\r\n"
    int delayMs = 0;                 // wait this long before sending them
    bool hangUp = false;             // hang the line up after sending them
};

class FaultInjector {
public:
    // Carries out a request and gives its answer (nullopt: none).
    using Execute = std::function<std::optional<std::string>(const std::string& line)>;
    // The answer named as another mnemonic (the wrong-mnemonic fault).
    using Rename = std::function<std::string(const std::string& other, const std::string& answer)>;

    // One received line: records it and the lines sent, runs it through execute unless a fault
    // stands in for it, and bends the answer as the faults say.
    Reply Exchange(const std::string& line, TranscriptLog& transcript, const Execute& execute,
                   const Rename& rename);

    // A fault replaces an earlier one of the same kind and mnemonic.
    void Set(const Fault& fault);
    void Clear(FaultKind kind, const std::string& mnemonic);
    // Every fault, and any reply still held back.
    void ClearAll();
    // Drops a reply still held back by the late fault (power-on).
    void DropLateLines() { lateLines_.clear(); }
    const std::vector<Fault>& Faults() const { return faults_; }

private:
    Fault* Match(FaultKind kind, const std::string& mnemonic, const std::string& base,
                 const std::string& request);
    void DropSpentFaults();

    std::vector<Fault> faults_;
    std::vector<std::string> lateLines_;  // bytes held back by the late fault
};

}  // namespace zz::sim
