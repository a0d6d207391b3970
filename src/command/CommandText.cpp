/*
 * Builds request lines for the camera's command channel and parses its replies, using CommandTable
 * to map ids to mnemonics and to decide whether a value is an integer, a fixed-point decimal or
 * text. Formatting uses to_chars, and parsing uses hand-written scanners plus from_chars, so
 * neither depends on the C locale. ParseReply is the central parser: ParseValuePair and
 * ParseSettingLine run it, then re-read or copy its fields. The Read* functions also work alone.
 * Integer readers either clamp or reject values outside 32 bits; none overflows.
 */
#include "command/CommandText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "command/CommandTable.h"

namespace zz {

namespace {

// Requests built with a terminator end in CR LF, and ParseReply drops CR and LF from replies.
constexpr const char* kTerminator = "\r\n";
constexpr int kMaxDecimals = 20;
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
// This is 2147483648, which int32_t cannot hold; ReadDigits also uses it as its saturation
// threshold.
constexpr int64_t kInt32MinMagnitude = -static_cast<int64_t>(std::numeric_limits<int32_t>::min());

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int ClampDecimals(int decimals) {
    if (decimals < 0) return 0;
    return decimals > kMaxDecimals ? kMaxDecimals : decimals;
}

// Skips leading white space and an optional sign; returns true for a minus sign.
bool SkipSpaceAndSign(std::string_view text, size_t& pos) {
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    return negative;
}

// Reads digits of base from pos; the magnitude saturates just above the 32-bit range so that
// long digit strings can never overflow. Returns the number of digits read.
size_t ReadDigits(std::string_view text, size_t& pos, int base, int64_t& magnitude) {
    size_t count = 0;
    magnitude = 0;
    while (pos < text.size()) {
        int d = HexDigit(text[pos]);
        if (d < 0 || d >= base) break;
        // Digits are still consumed after saturation, so pos always ends past the whole run. The
        // largest stored value, 2147483648 * 16 + 15, fits easily in int64_t.
        if (magnitude <= kInt32MinMagnitude) magnitude = magnitude * base + d;
        ++pos;
        ++count;
    }
    return count;
}

// A negative magnitude of 2147483648 or more gives INT32_MIN, and a positive one of 2147483647 or
// more gives INT32_MAX.
int32_t ClampSigned(bool negative, int64_t magnitude) {
    if (negative) {
        if (magnitude >= kInt32MinMagnitude) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(-magnitude);
    }
    if (magnitude >= kInt32Max) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(magnitude);
}

// Fixed notation through to_chars: the decimal point must not follow the user's locale, which a
// GUI application switches to the desktop's one.
std::string FixedNotation(double value, int decimals) {
    char buffer[512];
    std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return {};  // cannot happen for 512 characters and <= 20 digits
    return std::string(buffer, r.ptr);
}

}  // namespace

std::string FormatDecimalValue(double value, int decimals) {
    return FixedNotation(value, ClampDecimals(decimals));
}

// An unassigned or out-of-range id gives an empty mnemonic, so the line is a bare "?".
std::string FormatQuery(int commandId, bool withTerminator) {
    std::string line = CommandTable::GetMnemonic(commandId) + "?";
    if (withTerminator) line += kTerminator;
    return line;
}

std::string FormatSet(int commandId, const CommandValue& value, bool withTerminator) {
    // Entry needs a valid id. Any valueType other than decimal or text is written as a decimal
    // integer.
    const CommandEntry& row = CommandTable::Entry(commandId);
    std::string text;
    switch (row.valueType) {
        case kValueDecimal: text = FormatDecimalValue(value.realValue, row.decimals); break;
        case kValueText: text = value.textValue; break;
        default: text = std::to_string(value.intValue); break;
    }
    std::string line = CommandTable::GetMnemonic(commandId) + "=" + text;
    if (withTerminator) line += kTerminator;
    return line;
}

std::string FormatSetText(int commandId, const std::string& text, bool withTerminator) {
    std::string line = CommandTable::GetMnemonic(commandId) + "=" + text;
    if (withTerminator) line += kTerminator;
    return line;
}

// Parsing stops at the first non-digit and ignores the rest: " -42abc" gives -42, "abc" gives 0,
// and "99999999999" gives INT32_MAX.
int32_t ReadDecimal(std::string_view text) {
    size_t pos = 0;
    bool negative = SkipSpaceAndSign(text, pos);
    int64_t magnitude = 0;
    ReadDigits(text, pos, 10, magnitude);
    return ClampSigned(negative, magnitude);
}

int32_t ReadAutoBase(std::string_view text) {
    size_t pos = 0;
    bool negative = SkipSpaceAndSign(text, pos);
    int base = 10;
    if (pos < text.size() && text[pos] == '0') {
        // "0x" counts as a prefix only when a hexadecimal digit follows; "0x" alone reads 0.
        if (pos + 2 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
            HexDigit(text[pos + 2]) >= 0) {
            base = 16;
            pos += 2;
        } else {
            // A leading 0 means octal, so "017" gives 15 and "019" stops at the 9 and gives 1.
            base = 8;
        }
    }
    int64_t magnitude = 0;
    ReadDigits(text, pos, base, magnitude);
    return ClampSigned(negative, magnitude);
}

namespace {

// Sign, then digits of base up to the end; false when anything else is left, no digit came or
// the number leaves the 32-bit range.
bool ReadWholeInBase(std::string_view text, size_t pos, bool negative, int base, int32_t& value) {
    int64_t magnitude = 0;
    // No digits or any leftover character means failure, so "", "-" and "12 " all give false.
    if (ReadDigits(text, pos, base, magnitude) == 0 || pos != text.size()) return false;
    // This rejects instead of clamping: -2147483648 passes, but 2147483648 fails.
    if (negative ? magnitude > kInt32MinMagnitude : magnitude > kInt32Max) return false;
    value = ClampSigned(negative, magnitude);
    return true;
}

bool ReadSign(std::string_view text, size_t& pos) {
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    return negative;
}

}  // namespace

bool ReadWholeDecimal(std::string_view text, int32_t& value) {
    size_t pos = 0;
    const bool negative = ReadSign(text, pos);
    return ReadWholeInBase(text, pos, negative, 10, value);
}

bool ReadWholeAutoBase(std::string_view text, int32_t& value) {
    size_t pos = 0;
    const bool negative = ReadSign(text, pos);
    // Here "0x" is always taken as the prefix, so "0x" and "0xg" fail, where ReadAutoBase would
    // read 0.
    if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X'))
        return ReadWholeInBase(text, pos + 2, negative, 16, value);
    // "010" reads as octal 8, while "09" fails because the 9 is left over.
    const int base = pos < text.size() && text[pos] == '0' ? 8 : 10;
    return ReadWholeInBase(text, pos, negative, base, value);
}

// The "&H" test is case-sensitive, which is fine because ParseReply's values are already
// upper-cased. "&H12" holds a digit but "&HZ1" does not. Any other text counts if it has a decimal
// digit anywhere, so "V2" counts.
bool HoldsDigit(std::string_view value) {
    if (value.size() >= 2 && value[0] == '&' && value[1] == 'H') {
        int32_t ignored = 0;
        return ReadAmpHex(value, ignored);
    }
    for (char c : value) {
        if (IsDigit(c)) return true;
    }
    return false;
}

bool ReadAmpHex(std::string_view text, int32_t& value) {
    if (text.size() < 2 || text[0] != '&' || text[1] != 'H') return false;
    // What "%X" accepts after the literal: white space, a sign, an optional 0x, hex digits.
    size_t pos = 2;
    bool negative = SkipSpaceAndSign(text, pos);
    // The 0x is skipped only before a hex digit, so "&H0x" reads the 0 alone and gives 0.
    if (pos + 2 < text.size() && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X') && HexDigit(text[pos + 2]) >= 0) {
        pos += 2;
    }
    uint64_t magnitude = 0;
    size_t digits = 0;
    constexpr uint64_t kAllOnes = std::numeric_limits<uint32_t>::max();
    while (pos < text.size() && HexDigit(text[pos]) >= 0) {
        magnitude = magnitude * 16 + static_cast<uint64_t>(HexDigit(text[pos]));
        if (magnitude > kAllOnes) magnitude = kAllOnes;  // too many digits: saturate
        ++pos;
        ++digits;
    }
    if (digits == 0) return false;
    // The digits are a 32-bit pattern, so &HFFFFFFFF is -1 as the camera means it.
    uint32_t bits = static_cast<uint32_t>(magnitude);
    // Negation wraps on the 32-bit pattern: "&H-1" gives -1, "&H-FFFFFFFF" gives 1, and
    // "&H80000000" gives INT32_MIN.
    if (negative) bits = 0u - bits;
    value = static_cast<int32_t>(bits);
    return true;
}

// The scanner finds the numeric prefix, then passes exactly that span to from_chars. The sign is
// stripped first and applied at the end because from_chars rejects a leading '+'.
double ReadReal(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const size_t mantissaStart = pos;
    size_t intDigits = 0, fracDigits = 0;
    // Decimal position of the leading significant digit: tells overflow from underflow when
    // the number is beyond what a double holds.
    long magnitude = 0;
    bool seenNonZero = false;
    while (pos < text.size() && IsDigit(text[pos])) {
        if (text[pos] != '0') seenNonZero = true;
        // Example: "123.4" ends with magnitude 3 and "0.05" with -2. Only the sign of magnitude
        // plus exponent is used later.
        if (seenNonZero) ++magnitude;
        ++pos;
        ++intDigits;
    }
    if (pos < text.size() && text[pos] == '.') {
        size_t afterPoint = pos + 1;
        while (afterPoint < text.size() && IsDigit(text[afterPoint])) {
            if (!seenNonZero) {
                --magnitude;
                if (text[afterPoint] != '0') seenNonZero = true;
            }
            ++afterPoint;
            ++fracDigits;
        }
        // The point is consumed only when a digit stands on at least one side of it, so "." gives
        // 0.0 while ".5" parses.
        if (intDigits + fracDigits > 0) pos = afterPoint;
    }
    if (intDigits + fracDigits == 0) return 0.0;
    long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        size_t expPos = pos + 1;
        bool expNegative = false;
        if (expPos < text.size() && (text[expPos] == '+' || text[expPos] == '-')) {
            expNegative = text[expPos] == '-';
            ++expPos;
        }
        // An 'e' with no digits stays outside the span, so "2e" and "2e+" both read 2.
        if (expPos < text.size() && IsDigit(text[expPos])) {
            while (expPos < text.size() && IsDigit(text[expPos])) {
                if (exponent < 100000) exponent = exponent * 10 + (text[expPos] - '0');
                ++expPos;
            }
            if (expNegative) exponent = -exponent;
            pos = expPos;
        }
    }
    double result = 0.0;
    const char* first = text.data() + mantissaStart;
    const char* last = text.data() + pos;
    // from_chars, not strtod: the decimal point must not follow the user's locale.
    std::from_chars_result parsed =
        std::from_chars(first, last, result, std::chars_format::general);
    // Magnitude plus exponent tells overflow from underflow: "1e400" gives 401 and infinity, while
    // "1e-400" gives -399 and 0.0.
    if (parsed.ec == std::errc::result_out_of_range) {
        result = (seenNonZero && magnitude + exponent > 0) ? std::numeric_limits<double>::infinity()
                                                           : 0.0;
    } else if (parsed.ec != std::errc()) {
        result = 0.0;
    }
    return negative ? -result : result;
}

// Example: 1.25 with 2 decimals gives 125, and -0.19 with 1 decimal gives -1. Infinities clamp to
// the 32-bit limits.
int32_t ScaleToInt(double realValue, int decimals) {
    double scaled = realValue * std::pow(10.0, ClampDecimals(decimals));
    if (std::isnan(scaled)) return 0;
    scaled = std::trunc(scaled);
    if (scaled >= static_cast<double>(kInt32Max)) return std::numeric_limits<int32_t>::max();
    if (scaled <= -static_cast<double>(kInt32MinMagnitude))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(scaled);
}

bool ParseReply(std::string_view line, ReplyFields& out) {
    // Resetting first means a failure leaves defaults such as commandId -1 and intValue 0 in every
    // field not yet filled.
    out = ReplyFields{};
    // 1. Blanks and line ends go wherever they stand.
    out.full.reserve(line.size());
    for (char c : line) {
        if (c != ' ' && c != '\r' && c != '\n') out.full.push_back(c);
    }
    // 2. The rest works on an upper-cased copy.
    std::string upper = out.full;
    for (char& c : upper) c = ToUpperAscii(c);
    // 3. The operator: the first "=", else the first "?".
    size_t opPos = upper.find('=');
    // An '=' wins wherever it stands, so a reply holding both '=' and '?' is read as a set.
    if (opPos == std::string::npos) opPos = upper.find('?');
    if (opPos == std::string::npos) {
        out.failed = true;
        return false;
    }
    // 4.
    out.mnemonic = upper.substr(0, opPos);
    out.op = upper.substr(opPos, 1);
    // 5.
    if (out.op == "?") {
        // A bare "MD?" leaves paramCount 0 and value1 empty.
        if (opPos + 1 < upper.size()) {
            out.value1 = upper.substr(opPos + 1);
            out.paramCount = 1;
        }
    } else {
        // The first comma splits the value: "A=3,1,2" gives value1 "3", value2 "1,2" and
        // firstValue 3. A comma before the '=' leaves value1 empty and firstValue 0.
        size_t comma = upper.find(',');
        if (comma != std::string::npos) {
            if (comma > opPos) out.value1 = upper.substr(opPos + 1, comma - opPos - 1);
            out.value2 = upper.substr(comma + 1);
            out.firstValue = ReadDecimal(out.value1);
            out.paramCount = 2;
        } else {
            out.value1 = upper.substr(opPos + 1);
            out.paramCount = 1;
        }
    }
    // 6.
    out.commandId = CommandTable::FindByMnemonic(out.mnemonic);
    if (out.commandId < 0) {
        out.failed = true;
        return false;
    }
    // 7.
    const CommandEntry& row = CommandTable::Entry(out.commandId);
    out.decimals = row.decimals;
    out.valueType = row.valueType;
    switch (row.valueType) {
        case kValueDecimal:
            // Both forms are kept: "1.25" with 2 decimals gives realValue 1.25 and intValue 125.
            out.realValue = ReadReal(out.value1);
            out.intValue = ScaleToInt(out.realValue, out.decimals);
            break;
        // Text comes from the upper-cased copy, so "abc" arrives as "ABC"; only full keeps the
        // received case.
        case kValueText: out.textValue = out.value1; break;
        default:
            // A malformed "&H" value leaves intValue at 0, yet the parse still succeeds.
            if (out.value1.size() >= 2 && out.value1[0] == '&' && out.value1[1] == 'H') {
                int32_t v = 0;
                if (ReadAmpHex(out.value1, v)) out.intValue = v;
            } else {
                out.intValue = ReadDecimal(out.value1);
            }
            break;
    }
    // 8.
    out.failed = false;
    return true;
}

// Both halves are re-read with automatic base, so "0X1F,010" gives 31 and 8. Without a comma,
// second is 0. On failure, both outputs are left untouched.
bool ParseValuePair(std::string_view line, int32_t& first, int32_t& second) {
    ReplyFields fields;
    if (!ParseReply(line, fields)) return false;
    first = ReadAutoBase(fields.value1);
    second = ReadAutoBase(fields.value2);
    return true;
}

// All four outputs are written even on failure. commandId is then -1, and mnemonic is either empty
// (no operator) or holds the unknown upper-cased name.
bool ParseSettingLine(std::string_view line, int32_t& commandId, std::string& mnemonic,
                      int32_t& intValue, std::string& textValue) {
    ReplyFields fields;
    bool ok = ParseReply(line, fields);
    commandId = fields.commandId;
    mnemonic = fields.mnemonic;
    intValue = fields.intValue;
    textValue = fields.textValue;
    return ok;
}

// Only the prefix must match: "complete" and "COMPLETE,OK" pass, but "COMPLET" and " COMPLETE"
// fail.
bool IsCompleteReply(std::string_view line) {
    static constexpr std::string_view kComplete = "COMPLETE";
    if (line.size() < kComplete.size()) return false;
    for (size_t i = 0; i < kComplete.size(); ++i) {
        if (ToUpperAscii(line[i]) != kComplete[i]) return false;
    }
    return true;
}

// These builders take the mnemonic directly and never consult CommandTable.
std::string QueryLine(const std::string& mnemonic) { return mnemonic + "?" + kTerminator; }

std::string QueryLineWithArg(const std::string& mnemonic, const std::string& arg) {
    return mnemonic + "?" + arg + kTerminator;
}

// The index follows the mnemonic with no separator: "AB" and 3 give "AB3?" plus CR LF.
std::string IndexedQueryLine(const std::string& mnemonic, int index) {
    return mnemonic + std::to_string(index) + "?" + kTerminator;
}

std::string SetLine(const std::string& mnemonic, int value) {
    return mnemonic + "=" + std::to_string(value) + kTerminator;
}

std::string IndexedSetLine(const std::string& mnemonic, int index, int value) {
    return mnemonic + std::to_string(index) + "=" + std::to_string(value) + kTerminator;
}

}  // namespace zz
