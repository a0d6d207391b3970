/*
 * Parses the text form of a fault, kind:mnemonic[:argument] or disconnect:count, into a Fault,
 * formats a Fault back into that form, and supplies the help text that lists the forms. ParseFault
 * fills its output only on success; otherwise it sets an error message naming the problem.
 * FormatFault writes "*" whenever the fault applies to every request.
 */
#include "sim/Fault.h"

#include <cctype>
#include <charconv>

namespace zz::sim {

namespace {

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Takes only non-negative whole-text ints; empty text, blanks, trailing characters or a negative
// number fail.
bool ReadCount(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= 0;
}

// Allows "*", or letters and digits around a single '='. Only the first '=' is exempt, so a second
// one fails, and commas and minus signs are allowed only after it. For example, "LUTR=3,-5"
// passes, while "GA?" and "=5" fail.
bool ValidMnemonic(const std::string& mnemonic) {
    if (mnemonic == "*") return true;
    if (mnemonic.empty()) return false;
    // A whole request ("SA=2") narrows the fault to that one value.
    const size_t eq = mnemonic.find('=');
    for (size_t i = 0; i < mnemonic.size(); ++i) {
        const char c = mnemonic[i];
        const bool inValue = eq != std::string::npos && i > eq && (c == ',' || c == '-');
        if (!std::isalnum(static_cast<unsigned char>(c)) && i != eq && !inValue) return false;
    }
    return eq != 0;
}

}  // namespace

bool ParseFault(std::string_view spec, Fault& out, std::string& error) {
    const size_t colon = spec.find(':');
    // The kind is everything before the first colon, compared upper-cased, so "Silence:GA" also
    // works; without a colon, rest stays empty.
    const std::string kind = Upper(spec.substr(0, colon));
    const std::string_view rest =
        colon == std::string_view::npos ? std::string_view{} : spec.substr(colon + 1);
    Fault fault;
    if (kind == "DISCONNECT") {
        fault.kind = FaultKind::kDisconnect;
        // For disconnect the whole rest is the count, so this kind takes no mnemonic and refuses
        // 0.
        if (!ReadCount(rest, fault.afterLines) || fault.afterLines < 1) {
            error = "disconnect needs a line count of 1 or more, e.g. disconnect:20";
            return false;
        }
        out = fault;
        return true;
    }

    // Only the second colon separates mnemonic from argument. The argument runs to the end and may
    // itself contain colons: "error:GA:ERR: busy" gives the text "ERR: busy".
    const size_t colon2 = rest.find(':');
    fault.mnemonic = Upper(rest.substr(0, colon2));
    const bool hasArg = colon2 != std::string_view::npos;
    const std::string_view arg = hasArg ? rest.substr(colon2 + 1) : std::string_view{};
    // The mnemonic is checked before the kind is recognised, so "foo" with nothing after it
    // reports a missing mnemonic rather than an unknown kind.
    if (!ValidMnemonic(fault.mnemonic)) {
        error = "fault '" + std::string(spec) + "' needs a mnemonic or * after the kind";
        return false;
    }

    if (kind == "SILENCE" || kind == "GARBAGE" || kind == "OVERFLOW" || kind == "LATE") {
        fault.kind = kind == "SILENCE"    ? FaultKind::kSilence
                     : kind == "GARBAGE"  ? FaultKind::kGarbage
                     : kind == "OVERFLOW" ? FaultKind::kOverflow
                                          : FaultKind::kLate;
        // These four kinds take no argument, so even an empty one after a second colon
        // ("late:GA:") is refused.
        if (hasArg) {
            error = "fault '" + std::string(spec) + "' takes no value after the mnemonic";
            return false;
        }
    } else if (kind == "DELAY") {
        fault.kind = FaultKind::kDelay;
        // Zero milliseconds is accepted.
        if (!ReadCount(arg, fault.delayMs)) {
            error = "delay needs milliseconds, e.g. delay:PE:500";
            return false;
        }
    } else if (kind == "ERROR") {
        fault.kind = FaultKind::kError;
        // The reply text keeps its case, unlike the mnemonic.
        fault.text = std::string(arg);
        if (fault.text.empty()) {
            error = "error needs the reply text, e.g. error:GA:ERR Busy";
            return false;
        }
    } else if (kind == "UNSOLICITED" || kind == "PREFACE") {
        fault.kind = kind == "UNSOLICITED" ? FaultKind::kUnsolicited : FaultKind::kPreface;
        fault.text = std::string(arg);
        // The text is sent as a line of its own, so it may not contain a CR or LF.
        if (fault.text.empty() || fault.text.find_first_of("\r\n") != std::string::npos) {
            error = Lower(kind) + " needs the line to send, e.g. " + Lower(kind) + ":GA:EVENT 1";
            return false;
        }
    } else if (kind == "WRONG") {
        fault.kind = FaultKind::kWrongMnemonic;
        fault.text = Upper(arg);
        // The substitute mnemonic is upper-cased and must pass the same check as the fault's
        // mnemonic, except that "*" is refused.
        if (fault.text.empty() || fault.text == "*" || !ValidMnemonic(fault.text)) {
            error = "wrong needs the mnemonic to answer with, e.g. wrong:GA:HB";
            return false;
        }
    } else {
        error = "unknown fault kind '" + std::string(spec.substr(0, colon)) + "'";
        return false;
    }
    // out is written only here and in the disconnect branch, so a failed parse leaves it as it
    // was.
    out = fault;
    return true;
}

std::string FormatFault(const Fault& fault) {
    const std::string mn = fault.AppliesToEveryRequest() ? "*" : fault.mnemonic;
    switch (fault.kind) {
        case FaultKind::kSilence: return "silence:" + mn;
        case FaultKind::kDelay: return "delay:" + mn + ":" + std::to_string(fault.delayMs);
        case FaultKind::kError: return "error:" + mn + ":" + fault.text;
        case FaultKind::kWrongMnemonic: return "wrong:" + mn + ":" + fault.text;
        case FaultKind::kGarbage: return "garbage:" + mn;
        case FaultKind::kOverflow: return "overflow:" + mn;
        case FaultKind::kLate: return "late:" + mn;
        case FaultKind::kDisconnect: return "disconnect:" + std::to_string(fault.afterLines);
        case FaultKind::kUnsolicited: return "unsolicited:" + mn + ":" + fault.text;
        case FaultKind::kPreface: return "preface:" + mn + ":" + fault.text;
    }
    return {};
}

// Lists the same kinds and forms that ParseFault accepts, each line indented by two spaces and
// ended by a newline.
std::string FaultSyntaxHelp() {
    return "  silence:MN        no reply to MN (the request is ignored)\n"
           "  delay:MN:MS       reply to MN after MS milliseconds\n"
           "  error:MN:TEXT     reply TEXT instead (the request is refused), e.g. error:GA:ERR "
           "Busy\n"
           "  wrong:MN:OTHER    reply naming OTHER instead of MN, e.g. wrong:GA:HB\n"
           "  garbage:MN        reply a line of garbage bytes instead\n"
           "  overflow:MN       reply 1100 bytes without a line feed instead\n"
           "  late:MN           hold the reply back until the next request arrives\n"
           "  unsolicited:MN:TEXT  send TEXT as a line of its own after the reply to MN\n"
           "  preface:MN:TEXT   send TEXT as a line of its own before the reply to MN\n"
           "  disconnect:N      hang up the line after N more received lines (once)\n"
           "  MN is a mnemonic (GA, SQW5, LUTR, ...) or * for every request.\n";
}

}  // namespace zz::sim
