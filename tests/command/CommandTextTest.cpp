/*
 * Exercises the command text layer. ParseReply splits a reply line into a mnemonic, an operator
 * and up to two values, then looks the mnemonic up in CommandTable. The Read* helpers apply
 * distinct integer rules: decimal with clamping, automatic base (0x hex, leading 0 octal),
 * ampersand hex, and whole-string forms. The Format* and *Line builders produce request lines, and
 * the round-trip test ties them to the parser across every table row. The decimal helpers are
 * checked against a comma locale built at run time, and CommaLocale restores the process
 * LC_NUMERIC and LOCPATH afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "command/CommandTable.h"
#include "command/CommandText.h"
#include "support/TempDir.h"

namespace zz {
namespace {

// These are the bounds that every Read* helper clamps to, so 2147483648 reads back as kMax rather
// than wrapping.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The return of ParseReply must equal expectOk and f.failed must be its inverse, so every call
// also pins down the failed flag. The line is streamed into each failure message so table-driven
// cases show which input broke.
ReplyFields Parse(std::string_view line, bool expectOk) {
    ReplyFields f;
    EXPECT_EQ(ParseReply(line, f), expectOk) << line;
    EXPECT_EQ(f.failed, !expectOk) << line;
    return f;
}

// ---- Reply parsing -------------------------------------------------------------------------

TEST(ParseReply, BlanksAndLineEndsGoAndTextIsUpperCased) {
    // full keeps the original case with blanks and the line end removed, while mnemonic is
    // upper-cased before the table lookup. 92 is the row found for GA, which the other tests use
    // as an integer row.
    ReplyFields f = Parse("ga = 12\r\n", true);
    EXPECT_EQ(f.full, "ga=12");
    EXPECT_EQ(f.mnemonic, "GA");
    EXPECT_EQ(f.op, "=");
    EXPECT_EQ(f.value1, "12");
    EXPECT_EQ(f.value2, "");
    EXPECT_EQ(f.paramCount, 1);
    EXPECT_EQ(f.commandId, 92);
    EXPECT_EQ(f.valueType, kValueInteger);
    EXPECT_EQ(f.intValue, 12);
}

// When a mnemonic appears in several table rows, the lookup returns the smallest of their ids.
TEST(ParseReply, DuplicatedMnemonicFindsLowestId) {
    EXPECT_EQ(Parse("ATCS=1", true).commandId, 99);
    EXPECT_EQ(Parse("SQLUT=3", true).commandId, 237);
}

TEST(ParseReply, TwoValues) {
    // With two values, firstValue and intValue both come from value1, and value2 is kept only as
    // text.
    ReplyFields f = Parse("GA=1,200", true);
    EXPECT_EQ(f.paramCount, 2);
    EXPECT_EQ(f.value1, "1");
    EXPECT_EQ(f.value2, "200");
    EXPECT_EQ(f.firstValue, 1);
    EXPECT_EQ(f.intValue, 1);

    // Only the first comma splits; the rest stays in value2.
    f = Parse("LUTR=5,0x10,7", true);
    EXPECT_EQ(f.value1, "5");
    // value2 is upper-cased too, so "0x10,7" comes back as "0X10,7".
    EXPECT_EQ(f.value2, "0X10,7");
    EXPECT_EQ(f.firstValue, 5);
}

TEST(ParseReply, EmptyValueIsZero) {
    // An empty value after "=" still counts as one parameter and reads as integer 0.
    ReplyFields f = Parse("GA=", true);
    EXPECT_EQ(f.paramCount, 1);
    EXPECT_EQ(f.value1, "");
    EXPECT_EQ(f.intValue, 0);
}

TEST(ParseReply, QueryForms) {
    ReplyFields f = Parse("GA?", true);
    EXPECT_EQ(f.op, "?");
    EXPECT_EQ(f.paramCount, 0);
    EXPECT_EQ(f.value1, "");

    // A query may carry an argument after "?", which then fills value1 and intValue like a set
    // value.
    f = Parse("lutr?5", true);
    EXPECT_EQ(f.op, "?");
    EXPECT_EQ(f.paramCount, 1);
    EXPECT_EQ(f.value1, "5");
    EXPECT_EQ(f.intValue, 5);

    // "=" wins over an earlier "?": the mnemonic then holds the "?" and is unknown.
    f = Parse("GA?=5", false);
    // GA? is not in the table, so the parse fails, yet the split texts stay filled.
    EXPECT_EQ(f.mnemonic, "GA?");
    EXPECT_EQ(f.op, "=");
    EXPECT_EQ(f.value1, "5");
}

TEST(ParseReply, CompleteHasNoOperator) {
    // A line without "=" or "?" leaves mnemonic and op empty and commandId at -1, and ParseReply
    // returns false. Completion lines are recognised by IsCompleteReply instead.
    ReplyFields f = Parse("COMPLETE", false);
    EXPECT_EQ(f.commandId, -1);
    EXPECT_EQ(f.mnemonic, "");
    EXPECT_EQ(f.op, "");
    EXPECT_EQ(f.value1, "");
    EXPECT_EQ(f.paramCount, 0);
    EXPECT_EQ(f.full, "COMPLETE");
}

TEST(ParseReply, UnknownMnemonicFailsButKeepsItsTexts) {
    // A failed lookup still fills mnemonic and value1 but leaves intValue at 0. A caller that
    // wants the number can read value1 itself, for example with ReadAutoBase.
    ReplyFields f = Parse("XYZ=5", false);
    EXPECT_EQ(f.mnemonic, "XYZ");
    EXPECT_EQ(f.value1, "5");
    EXPECT_EQ(f.commandId, -1);
    EXPECT_EQ(f.intValue, 0);
    EXPECT_EQ(ReadAutoBase(f.value1), 5);
}

TEST(ParseReply, EmptyMnemonicIsNotAnUnassignedRow) {
    // An empty mnemonic must not match a table row whose mnemonic is empty (the round-trip test
    // skips such rows). So "=5", "?", an empty line and a blank line all fail with commandId -1.
    ReplyFields f = Parse("=5", false);
    EXPECT_EQ(f.commandId, -1);
    EXPECT_EQ(f.value1, "5");
    Parse("?", false);
    Parse("", false);
    Parse(" \r\n", false);
}

TEST(ParseReply, CommaBeforeOperator) {
    // With a comma before "=", paramCount is 2, value1 is empty and value2 takes everything after
    // the comma. The mnemonic "GA,1" is not in the table.
    ReplyFields f = Parse("GA,1=5", false);
    EXPECT_EQ(f.mnemonic, "GA,1");
    EXPECT_EQ(f.paramCount, 2);
    EXPECT_EQ(f.value1, "");
    EXPECT_EQ(f.value2, "1=5");
    EXPECT_EQ(f.firstValue, 0);
}

TEST(ParseReply, TextValuesComeBackUpperCasedWithoutBlanks) {
    // Text rows return textValue upper-cased with blanks removed, so "cam a" gives "CAMA", and
    // intValue stays 0.
    ReplyFields f = Parse("UD=cam a", true);
    EXPECT_EQ(f.valueType, kValueText);
    EXPECT_EQ(f.textValue, "CAMA");
    EXPECT_EQ(f.intValue, 0);
    EXPECT_EQ(Parse("md = qr-880x-slk\r\n", true).textValue, "QR-880X-SLK");
    EXPECT_EQ(Parse("ID=a,b", true).textValue, "A");  // the comma still splits
}

TEST(ParseReply, IntegerValues) {
    struct Case {
        const char* line;
        int32_t intValue;
    };
    // Reply integers use the decimal rule, so "010" is 10 and "0x10" stops at the 0, unless the
    // value starts with &H. Decimal overflow clamps to kMin or kMax, while "&HFFFFFFFF" gives -1.
    // "1=2" reads as 1 because only the first "=" splits and the decimal read stops at the second
    // one.
    const std::vector<Case> cases = {
        {"GA=&H1F", 31},
        {"ga=&h1f", 31},
        {"GA=&HFFFFFFFF", -1},
        {"GA=&H", 0},
        {"GA=&HZZ", 0},
        {"GA=-5", -5},
        {"GA=+7", 7},
        {"GA=12abc", 12},
        {"GA=abc", 0},
        {"GA=010", 10},
        {"GA=0x10", 0},
        {"GA=2147483647", kMax},
        {"GA=2147483648", kMax},
        {"GA=-2147483648", kMin},
        {"GA=-99999999999999999999", kMin},
        {"GA=99999999999999999999999999999999", kMax},
        {"GA=1=2", 1},
    };
    for (const Case& c : cases) {
        ReplyFields f = Parse(c.line, true);
        EXPECT_EQ(f.intValue, c.intValue) << c.line;
    }
}

TEST(ParseReply, FieldsOfAnEarlierParseDoNotLeak) {
    // The same ReplyFields is reused, so ParseReply must reset every field first. Otherwise
    // COMPLETE would keep UD's textValue, value2 and paramCount, and valueType would not return to
    // 0.
    ReplyFields f;
    ASSERT_TRUE(ParseReply("UD=abc,7", f));
    ASSERT_FALSE(ParseReply("COMPLETE", f));
    EXPECT_EQ(f.textValue, "");
    EXPECT_EQ(f.value2, "");
    EXPECT_EQ(f.paramCount, 0);
    EXPECT_EQ(f.commandId, -1);
    EXPECT_EQ(f.valueType, 0);
}

TEST(ParseReply, EmbeddedNulAndHighBytesStayInsideTheInput) {
    // The line is six bytes: "GA=", a NUL, "5" and 0xFF. The length ends the input, not the NUL,
    // so value1 holds all three value bytes and the decimal read stops at the NUL, giving 0.
    const std::string line(
        "GA=\0"
        "5\xff",
        6);
    ReplyFields f = Parse(line, true);
    EXPECT_EQ(f.value1.size(), 3u);
    EXPECT_EQ(f.intValue, 0);
    // A view into a larger buffer: nothing past its end is read.
    const std::string buffer = "GA=12345";
    // Only "GA=12" is in view, so 12 is read even though the buffer continues with "345".
    f = Parse(std::string_view(buffer.data(), 5), true);
    EXPECT_EQ(f.intValue, 12);
}

TEST(ParseReply, EverySetLineParsesBackToItsCommand) {
    // For every assigned row, a line built by FormatSet must parse back to the id the lookup finds
    // for its mnemonic, which is the lowest id for duplicated mnemonics. The value is typed by the
    // row: text rows return "x7" upper-cased and the others return 123.
    for (int id = 0; id < CommandTable::kSize; ++id) {
        const std::string m = CommandTable::GetMnemonic(id);
        if (m.empty()) continue;
        SCOPED_TRACE(m);
        CommandValue v;
        v.intValue = 123;
        v.textValue = "x7";
        ReplyFields f;
        ASSERT_TRUE(ParseReply(FormatSet(id, v, true), f));
        EXPECT_EQ(f.commandId, CommandTable::FindByMnemonic(m));
        EXPECT_EQ(f.mnemonic, m);
        if (CommandTable::Entry(id).valueType == kValueText) {
            EXPECT_EQ(f.textValue, "X7");
        } else {
            EXPECT_EQ(f.intValue, 123);
        }
    }
}

// ---- Value pairs and set-up lines ----------------------------------------------------------

TEST(ParseValuePair, ReadsBothValuesWithAutomaticBase) {
    // ParseValuePair reads both values with the automatic base, unlike ParseReply: "010" gives 8
    // and "0x1F" gives 31. Blanks around the comma are dropped, a missing second value gives 0,
    // and each value clamps to the int32 range on its own.
    int32_t a = -1, b = -1;
    ASSERT_TRUE(ParseValuePair("LUTR=010,0x1F\r\n", a, b));
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 31);
    ASSERT_TRUE(ParseValuePair("LUTG = 5 , 4095", a, b));
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 4095);
    ASSERT_TRUE(ParseValuePair("GA=7", a, b));  // one value: the second reads 0
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 0);
    ASSERT_TRUE(ParseValuePair("GA=99999999999,-0x80000001", a, b));
    EXPECT_EQ(a, kMax);
    EXPECT_EQ(b, kMin);
}

TEST(ParseValuePair, FailsWhenTheReplyFailsAndLeavesOutputs) {
    // On a failed parse both outputs keep their earlier values, so callers can preset defaults.
    int32_t a = 11, b = 22;
    EXPECT_FALSE(ParseValuePair("XYZ=1,2", a, b));
    EXPECT_FALSE(ParseValuePair("COMPLETE", a, b));
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 22);
}

TEST(ParseSettingLine, NamedFields) {
    int32_t id = 0, value = 0;
    std::string mnemonic, text;
    // ParseSettingLine reports the table id, the upper-cased mnemonic, and either value or text
    // depending on the row's type. Text stays empty for integer rows, and value stays 0 for text
    // rows.
    ASSERT_TRUE(ParseSettingLine("pe = 18000\r\n", id, mnemonic, value, text));
    EXPECT_EQ(id, 11);
    EXPECT_EQ(mnemonic, "PE");
    EXPECT_EQ(value, 18000);
    EXPECT_EQ(text, "");

    ASSERT_TRUE(ParseSettingLine("ID=my cam", id, mnemonic, value, text));
    EXPECT_EQ(id, 400);
    EXPECT_EQ(mnemonic, "ID");
    EXPECT_EQ(value, 0);
    EXPECT_EQ(text, "MYCAM");

    // An unknown mnemonic and a line without an operator both return false with id -1, but an
    // unknown mnemonic such as NOPE is still reported.
    EXPECT_FALSE(ParseSettingLine("NOPE=3", id, mnemonic, value, text));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(mnemonic, "NOPE");
    EXPECT_FALSE(ParseSettingLine("; a comment line", id, mnemonic, value, text));
    EXPECT_EQ(id, -1);
}

// ---- Integer reading rules -----------------------------------------------------------------

struct IntCase {
    const char* text;
    int32_t expected;
};

TEST(IntegerReading, Decimal) {
    // ReadDecimal skips leading whitespace, takes an optional sign, then reads base-10 digits up
    // to the first non-digit. No digits, including a blank after the sign, yields 0, and overflow
    // clamps. Leading zeros never change the value, even past 20 digits.
    const std::vector<IntCase> cases = {
        {"12", 12},
        {"  -7x", -7},
        {"\t+5", 5},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"- 3", 0},
        {"010", 10},
        {"0x1F", 0},
        {"2147483647", kMax},
        {"2147483648", kMax},
        {"-2147483648", kMin},
        {"-2147483649", kMin},
        {"99999999999999999999999999", kMax},
        {"000000000000000000042", 42},
    };
    for (const IntCase& c : cases) EXPECT_EQ(ReadDecimal(c.text), c.expected) << c.text;
}

TEST(IntegerReading, AutomaticBase) {
    // ReadAutoBase picks the base from the prefix: 0x or 0X means hex, a lone leading 0 means
    // octal, and anything else is decimal. Reading stops at the first digit invalid for that base,
    // so "08" is 0 and "019" is octal 01, which is 1. Out-of-range values clamp, so "0xFFFFFFFF"
    // and "037777777777" become kMax.
    const std::vector<IntCase> cases = {
        {"010", 8},
        {"10", 10},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-0x10", -16},
        {"  +012", 10},
        {"08", 0},
        {"019", 1},
        {"0", 0},
        {"0x", 0},
        {"0xg", 0},
        {"", 0},
        {"x", 0},
        {"0x7FFFFFFF", kMax},
        {"0xFFFFFFFF", kMax},
        {"-0x80000000", kMin},
        {"-0xFFFFFFFFFFFFFFFFFFFF", kMin},
        {"037777777777", kMax},
        {"-2147483649", kMin},
        {"99999999999999999999", kMax},
        {"\n\v\f\r 42", 42},
    };
    for (const IntCase& c : cases) EXPECT_EQ(ReadAutoBase(c.text), c.expected) << c.text;
}

TEST(IntegerReading, WholeNumbersOnly) {
    // Each row records whether the whole-string readers accept the text. They require the entire
    // text to be one number, with no blanks, no trailing characters and no overflow.
    const struct {
        const char* text;
        bool decimal;   // ReadWholeDecimal takes it
        bool autoBase;  // ReadWholeAutoBase takes it
        int32_t value;  // what both give when they take it
    } cases[] = {
        {"42", true, true, 42},
        {"-7", true, true, -7},
        {"+5", true, true, 5},
        {"2147483647", true, true, kMax},
        {"-2147483648", true, true, kMin},
        {"2147483648", false, false, 0},
        {"99999999999999", false, false, 0},
        {"1OO", false, false, 0},
        {"1E3", false, false, 0},
        {"0X10", false, true, 16},
        {"010", true, true, 0},  // decimal 10, octal 8: value checked below
        {"08", true, false, 0},
        {"", false, false, 0},
        {"-", false, false, 0},
        {"=2", false, false, 0},
        {" 5", false, false, 0},
        {"5 ", false, false, 0},
        {"0x", false, false, 0},
    };
    for (const auto& c : cases) {
        int32_t value = -99;
        EXPECT_EQ(ReadWholeDecimal(c.text, value), c.decimal) << c.text;
        // Texts starting with "0" are checked after the loop instead, because their value depends
        // on the rule: "010" reads as 10 or 8, and "0X10" is taken only by the automatic base.
        if (c.decimal && c.text[0] != '0') {
            EXPECT_EQ(value, c.value) << c.text;
        }
        value = -99;
        EXPECT_EQ(ReadWholeAutoBase(c.text, value), c.autoBase) << c.text;
        if (c.autoBase && c.text[0] != '0') {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    int32_t value = 0;
    ASSERT_TRUE(ReadWholeDecimal("010", value));
    EXPECT_EQ(value, 10);
    ASSERT_TRUE(ReadWholeAutoBase("010", value));
    EXPECT_EQ(value, 8);
    ASSERT_TRUE(ReadWholeAutoBase("0X10", value));
    EXPECT_EQ(value, 16);
}

TEST(IntegerReading, ANumberReplyHoldsADigit) {
    // HoldsDigit accepts a decimal digit anywhere, or a hex letter after &H as "&Hff" shows. "abc"
    // has hex letters but no &H, so it fails.
    for (const char* yes : {"0", "-1", "12abc", "&H1F", "&Hff", "x9"}) {
        EXPECT_TRUE(HoldsDigit(yes)) << yes;
    }
    for (const char* no : {"", "-", "abc", "&H", "&HZ", "\x01\x02", "=,"}) {
        EXPECT_FALSE(HoldsDigit(no)) << no;
    }
}

TEST(IntegerReading, AmpersandHex) {
    // ReadAmpHex needs the exact upper-case prefix "&H" and at least one hex digit, and stops at
    // the first non-hex character. Values above 0xFFFFFFFF act like 0xFFFFFFFF, and the 32-bit
    // pattern is taken as signed, so "&H80000000" is kMin. Lower-case "&h" only passes through
    // ParseReply because that upper-cases the line first.
    const std::vector<IntCase> good = {
        {"&H1F", 31},       {"&Hff", 255},        {"&H0", 0},     {"&H7FFFFFFF", kMax},
        {"&HFFFFFFFF", -1}, {"&H123456789", -1},  {"&H0x10", 16}, {"&H1FG", 31},
        {"&H-1", -1},       {"&H80000000", kMin},
    };
    for (const IntCase& c : good) {
        int32_t v = 12345;
        EXPECT_TRUE(ReadAmpHex(c.text, v)) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
    }
    // On rejection v keeps its old value.
    for (const char* bad : {"&H", "&HZ", "H1F", "&h1F", "1F", "", "&"}) {
        int32_t v = 12345;
        EXPECT_FALSE(ReadAmpHex(bad, v)) << bad;
        EXPECT_EQ(v, 12345) << bad;
    }
}

// The same "010" reads as 10 through ParseReply, which uses the decimal rule, but as 8 through
// ParseValuePair, which uses the automatic base.
TEST(IntegerReading, ZeroTenReadsDifferentlyByRule) {
    EXPECT_EQ(ReadDecimal("010"), 10);
    EXPECT_EQ(ReadAutoBase("010"), 8);
    EXPECT_EQ(Parse("GA=010", true).intValue, 10);
    int32_t a = 0, b = 0;
    ASSERT_TRUE(ParseValuePair("GA=010,010", a, b));
    EXPECT_EQ(a, 8);
}

// ---- Decimal values (no table row uses them yet; the helpers carry the format) ---------------

TEST(DecimalValues, FixedNotationWithTheRowsDecimals) {
    // FormatDecimalValue prints fixed notation with the given number of decimals. A negative count
    // acts as 0, and a request for 50 decimals yields 20 here. 1e300 prints all 301 integer digits
    // plus ".00".
    EXPECT_EQ(FormatDecimalValue(1.5, 2), "1.50");
    EXPECT_EQ(FormatDecimalValue(-0.25, 1), "-0.2");  // round half to even, as printf does
    EXPECT_EQ(FormatDecimalValue(3.0, 0), "3");
    EXPECT_EQ(FormatDecimalValue(2.0, -3), "2");
    EXPECT_EQ(FormatDecimalValue(1.0, 50), "1.00000000000000000000");
    EXPECT_EQ(FormatDecimalValue(1e300, 2).size(), 304u);
}

// A locale whose decimal point is a comma, as a GUI application gets from a German desktop.
// Built from a minimal definition so that the test does not depend on installed locales.
class CommaLocale {
public:
    // Writes a minimal LC_NUMERIC source with "," as the decimal point and compiles it with
    // localedef into the temporary directory. It then points LOCPATH there and switches
    // LC_NUMERIC; active_ stays false when the switch fails, so the test can skip.
    CommaLocale() {
        std::ofstream(dir_.File("comma.src"))
            << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
               "grouping 3;3\nEND LC_NUMERIC\n";
        const std::string command = "localedef -c -i '" + dir_.File("comma.src").string() +
                                    "' -f UTF-8 '" + dir_.File("xx_XX.UTF-8").string() +
                                    "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1) return;
        // The previous LC_NUMERIC name is saved before switching so the destructor can restore it,
        // and a null answer falls back to "C".
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = old ? old : "C";
        setenv("LOCPATH", dir_.Path().c_str(), 1);
        active_ = std::setlocale(LC_NUMERIC, "xx_XX.UTF-8") != nullptr;
    }
    // Runs even when the switch never happened; saved_ then still holds its default "C".
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, saved_.c_str());
        unsetenv("LOCPATH");
    }
    bool active() const { return active_; }

private:
    // Members are destroyed after the destructor body, so the locale is restored before this
    // directory goes away.
    test::TempDir dir_{"zz-locale"};
    std::string saved_ = "C";
    bool active_ = false;
};

TEST(DecimalValues, FormatIgnoresTheLocale) {
    CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "localedef could not build a test locale";
    // The snprintf check first proves that the comma locale really governs printf.
    // FormatDecimalValue and ReadReal must still use ".", and ReadReal stops at the comma, so
    // "1,5" reads as 1.
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    ASSERT_STREQ(printed, "1,5") << "the comma locale is not in effect";
    EXPECT_EQ(FormatDecimalValue(1.5, 1), "1.5");
    EXPECT_DOUBLE_EQ(ReadReal("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(ReadReal("1,5"), 1.0);
}

TEST(DecimalValues, ReadReal) {
    struct Case {
        const char* text;
        double expected;
    };
    // ReadReal takes a sign, digits, an optional point and an exponent, but leaves out an exponent
    // marker that has no digits, so "1e+" is 1. Text without a mantissa digit, "inf", "nan" and
    // hex give 0. Underflow gives 0 and overflow gives signed infinity.
    const std::vector<Case> cases = {
        {"1.5", 1.5},    {"-2.5e2", -250.0}, {"+.5", 0.5},  {"5.", 5.0},
        {"abc", 0.0},    {"", 0.0},          {".", 0.0},    {".e5", 0.0},
        {"1e", 1.0},     {"1e+", 1.0},       {"2E-1", 0.2}, {"  3.25x", 3.25},
        {"1e-999", 0.0}, {"inf", 0.0},       {"nan", 0.0},  {"0x10", 0.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadReal(c.text), c.expected) << c.text;
    EXPECT_EQ(ReadReal("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReadReal("-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReadReal("0.000001e99999999999"), std::numeric_limits<double>::infinity());
}

TEST(DecimalValues, ScaleToIntTruncatesAndClamps) {
    // ScaleToInt multiplies by 10 to the power of the decimals and truncates toward zero. For
    // example, 0.129 at 2 decimals is 12.9, which truncates to 12. Results beyond int32 clamp,
    // infinity included, and NaN gives 0.
    EXPECT_EQ(ScaleToInt(1.5, 2), 150);
    EXPECT_EQ(ScaleToInt(-1.99, 0), -1);
    EXPECT_EQ(ScaleToInt(0.129, 2), 12);
    EXPECT_EQ(ScaleToInt(1e20, 0), kMax);
    EXPECT_EQ(ScaleToInt(-1e20, 2), kMin);
    EXPECT_EQ(ScaleToInt(std::numeric_limits<double>::infinity(), 1), kMax);
    EXPECT_EQ(ScaleToInt(std::nan(""), 1), 0);
}

// ---- Request lines -------------------------------------------------------------------------

TEST(FormatRequest, QueryAndSet) {
    // FormatQuery appends "?" to the row's mnemonic, and CR LF only when asked.
    EXPECT_EQ(FormatQuery(4, false), "MD?");
    EXPECT_EQ(FormatQuery(92, true), "GA?\r\n");
    CommandValue v;
    v.intValue = -5;
    EXPECT_EQ(FormatSet(92, v, true), "GA=-5\r\n");
    EXPECT_EQ(FormatSet(92, v, false), "GA=-5");
}

TEST(FormatRequest, SetFollowsTheRowsValueTypeNotTheValues) {
    // FormatSet chooses the field by the table row's type, not by v.valueType. Integer row 92
    // prints intValue, text row 400 prints textValue as given, blank included, and row 5 prints
    // text even though v says integer.
    CommandValue v;
    v.valueType = kValueText;
    v.intValue = 7;
    v.realValue = 2.5;
    v.textValue = "CAM 1";
    EXPECT_EQ(FormatSet(92, v, false), "GA=7");       // integer row
    EXPECT_EQ(FormatSet(400, v, false), "ID=CAM 1");  // text row
    v.valueType = kValueInteger;
    EXPECT_EQ(FormatSet(5, v, true), "UD=CAM 1\r\n");
    EXPECT_EQ(FormatSet(92, CommandValue{0, kMin, 0, ""}, false), "GA=-2147483648");
}

TEST(FormatRequest, TextSetIgnoresTheRow) {
    // FormatSetText writes the given text after "=" whatever the row's type, so a LUTR pair can be
    // sent as one string.
    EXPECT_EQ(FormatSetText(143, "5,200", true), "LUTR=5,200\r\n");
    EXPECT_EQ(FormatSetText(400, "", false), "ID=");
}

TEST(FormatRequest, CallerBuiltLines) {
    // These builders take the mnemonic directly and always end with CR LF. The indexed forms put
    // the index, negative ones included, between the mnemonic and the operator.
    EXPECT_EQ(QueryLine("HB"), "HB?\r\n");
    EXPECT_EQ(QueryLine(CommandTable::GetMnemonic(92)), FormatQuery(92, true));
    EXPECT_EQ(QueryLineWithArg("LUTR", "5"), "LUTR?5\r\n");
    EXPECT_EQ(IndexedQueryLine("SQF", 3), "SQF3?\r\n");
    EXPECT_EQ(IndexedQueryLine("MRW", -1), "MRW-1?\r\n");
    EXPECT_EQ(SetLine("GA", -5), "GA=-5\r\n");
    EXPECT_EQ(SetLine("GA", kMin), "GA=-2147483648\r\n");
    EXPECT_EQ(IndexedSetLine("MRW", 2, 100), "MRW2=100\r\n");
    EXPECT_EQ(IndexedSetLine("SQGA", 10, 0), "SQGA10=0\r\n");
}

// ---- Completion ----------------------------------------------------------------------------

TEST(IsCompleteReply, FirstEightCharactersInAnyCase) {
    // Only the first eight characters are compared, case-insensitively. Longer texts that start
    // with COMPLETE pass, while a leading blank or a seven-character prefix fails.
    for (const char* yes : {"COMPLETE", "complete", "Complete", "COMPLETED", "COMPLETE xyz"}) {
        EXPECT_TRUE(IsCompleteReply(yes)) << yes;
    }
    for (const char* no : {"COMPLET", "", " COMPLETE", "ERROR", "GA=1", "COMPLETR"}) {
        EXPECT_FALSE(IsCompleteReply(no)) << no;
    }
    // The view's length counts, not the NUL-terminated literal behind it.
    EXPECT_FALSE(IsCompleteReply(std::string_view("COMPLETE", 7)));
}

}  // namespace
}  // namespace zz
