#pragma once
// Request and reply text of the command channel: pure text processing, no I/O.
#include <cstdint>
#include <string>
#include <string_view>

namespace zz {

struct CommandValue {
    int32_t valueType = 0;  // CommandValueType
    int32_t intValue = 0;
    double realValue = 0.0;
    std::string textValue;
};

struct ReplyFields {
    std::string full;      // line without spaces, CR, LF; received letter case
    std::string mnemonic;  // upper-cased text before the operator
    std::string op;        // "=" or "?"
    std::string value1;
    std::string value2;
    int32_t paramCount = 0;
    int32_t firstValue = 0;
    int32_t commandId = -1;
    int32_t decimals = 0;
    bool failed = false;
    int32_t valueType = 0;
    int32_t intValue = 0;
    double realValue = 0.0;
    std::string textValue;
};

// "MN?" (+ "\r\n").
std::string FormatQuery(int commandId, bool withTerminator);
// "MN=value" (+ "\r\n"), value text by the command's row valueType.
std::string FormatSet(int commandId, const CommandValue& value, bool withTerminator);
// As FormatSet, but the value is always written as text (SetText).
std::string FormatSetText(int commandId, const std::string& text, bool withTerminator);

bool ParseReply(std::string_view line, ReplyFields& out);
bool ParseValuePair(std::string_view line, int32_t& first, int32_t& second);
bool ParseSettingLine(std::string_view line, int32_t& commandId, std::string& mnemonic,
                      int32_t& intValue, std::string& textValue);

// Integer reading rules.
int32_t ReadDecimal(std::string_view text);   // ws, sign, digits; none -> 0
int32_t ReadAutoBase(std::string_view text);  // ws, sign, 0x / 0 / decimal; clamped to 32 bits
bool ReadAmpHex(std::string_view text, int32_t& value);  // "&H" + hex digits
// The whole text one number, inside the 32-bit range, else false: optional sign and decimal
// digits (ReadWholeDecimal); or the automatic-base forms (ReadWholeAutoBase: 0x hexadecimal,
// leading 0 octal, decimal). No blanks, no trailing characters.
bool ReadWholeDecimal(std::string_view text, int32_t& value);
bool ReadWholeAutoBase(std::string_view text, int32_t& value);
// A reply value of a number command that holds a number at all: a decimal digit, or "&H"
// followed by a hexadecimal digit.
bool HoldsDigit(std::string_view value);

// Helpers of the formats above, exposed for the tests and the simulated camera.
// "%.*f" of value with decimals fraction digits (decimals clamped to 0..20), always with a
// decimal point whatever the locale.
std::string FormatDecimalValue(double value, int decimals);
// Sign, digits, optional fraction and exponent; 0.0 when no number starts the text.
double ReadReal(std::string_view text);
// realValue * 10^decimals truncated toward zero, clamped to 32 bits (NaN gives 0).
int32_t ScaleToInt(double realValue, int decimals);

// A set counts as done when the first eight characters, upper-cased, are "COMPLETE".
bool IsCompleteReply(std::string_view line);

// Caller-built request lines, always ending in "\r\n".
std::string QueryLine(const std::string& mnemonic);                                 // "%s?%s"
std::string QueryLineWithArg(const std::string& mnemonic, const std::string& arg);  // "%s?%s%s"
std::string IndexedQueryLine(const std::string& mnemonic, int index);               // "%s%d?%s"
std::string SetLine(const std::string& mnemonic, int value);                        // "%s=%d%s"
std::string IndexedSetLine(const std::string& mnemonic, int index, int value);      // "%s%d=%d%s"

}  // namespace zz
