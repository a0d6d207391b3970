#pragma once
// Faults the simulated camera injects on demand, and their text form ("delay:PE:500").
#include <string>
#include <string_view>

namespace zz::sim {

enum class FaultKind {
    kSilence,        // no reply at all; the request is not carried out
    kDelay,          // the reply is sent after delayMs
    kError,          // text replaces the reply; the request is not carried out
    kWrongMnemonic,  // the reply names the mnemonic in text instead of the requested one
    kGarbage,        // a line of bytes that is no reply replaces the reply
    kOverflow,       // 1100 bytes without a line feed replace the reply
    kLate,           // the reply is held back and sent just before the next request's reply
    kDisconnect,     // the line hangs up after afterLines further received lines (one-shot)
    kUnsolicited,    // text follows the reply as a line of its own nobody asked for
    kPreface,        // text comes before the reply as a line of its own nobody asked for
};

struct Fault {
    FaultKind kind = FaultKind::kSilence;
    // Upper-case request mnemonic; "*" (or "") for every request; or a whole set request
    // ("SA=2") for that value only.
    std::string mnemonic = "*";
    int delayMs = 0;     // kDelay
    std::string text;    // kError: the reply text; kWrongMnemonic: the mnemonic to name;
                         // kUnsolicited, kPreface: the extra line
    int afterLines = 0;  // kDisconnect
    int count = -1;      // requests it still applies to; -1 until cleared

    bool AppliesToEveryRequest() const { return mnemonic.empty() || mnemonic == "*"; }
};

// Number of bytes the overflow fault sends.
constexpr int kOverflowBytes = 1100;

// Parses "silence:GA", "delay:PE:500", "error:GA:ERR Busy", "wrong:GA:HB", "garbage:*",
// "overflow:GA", "late:GA", "disconnect:20",
// "unsolicited:GA:EVENT 1", "preface:GA:EVENT 1". Kind names are case-insensitive; the mnemonic is
// upper-cased. On failure returns false with a message in error.
bool ParseFault(std::string_view spec, Fault& out, std::string& error);
// The text form ParseFault reads back.
std::string FormatFault(const Fault& fault);
// A few lines describing the text form, for --help.
std::string FaultSyntaxHelp();

}  // namespace zz::sim
