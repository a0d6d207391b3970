/*
 * These tests check the static command table through its public lookups: the exact set of ids
 * without a mnemonic, that each row sits at its own id with a well-formed mnemonic, and which rows
 * hold text. They also cover the two mnemonics shared by several ids and the lookups in both
 * directions, including malformed and out-of-range input. Range builds the expected gap set from
 * inclusive spans. GetMnemonic returning an empty string is how a gap is recognised throughout.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "command/CommandTable.h"

namespace zz {
namespace {

// Spans are inclusive at both ends, so {109, 111} gives 109, 110 and 111, and {165, 165} gives the
// single id 165.
std::set<int> Range(std::initializer_list<std::pair<int, int>> spans) {
    std::set<int> ids;
    for (auto [first, last] : spans) {
        for (int id = first; id <= last; ++id) ids.insert(id);
    }
    return ids;
}

TEST(CommandTable, UnassignedIdsAreExactlyTheKnownGaps) {
    const std::set<int> expected =
        Range({{109, 111}, {114, 126}, {129, 132}, {147, 149}, {159, 161}, {165, 165}, {171, 171},
               {177, 177}, {183, 183}, {223, 223}, {388, 388}, {397, 397}, {402, 402}, {408, 415},
               {422, 426}, {428, 429}, {431, 432}, {434, 467}, {469, 473}, {475, 478}, {482, 485},
               {488, 494}, {496, 496}, {498, 518}, {520, 522}, {524, 526}, {528, 528}, {537, 537},
               {545, 552}, {554, 555}, {591, 604}, {614, 616}, {621, 621}});
    std::set<int> unassigned;
    // An empty mnemonic marks an unassigned id.
    for (int id = 0; id < CommandTable::kSize; ++id) {
        if (CommandTable::GetMnemonic(id).empty()) unassigned.insert(id);
    }
    EXPECT_EQ(unassigned, expected);
    // 163 gaps plus 499 assigned ids make 662, which matches kSize: id 661 is the last mnemonic
    // and 662 returns empty.
    EXPECT_EQ(expected.size(), 163u);
    EXPECT_EQ(CommandTable::AssignedCount(), 499);
}

TEST(CommandTable, RowsAreIndexedByIdAndWellFormed) {
    for (int id = 0; id < CommandTable::kSize; ++id) {
        SCOPED_TRACE(id);
        // Every id below kSize is valid, unassigned ones included; only -1 and kSize fall outside.
        ASSERT_TRUE(CommandTable::IsValidId(id));
        const CommandEntry& row = CommandTable::Entry(id);
        EXPECT_EQ(row.id, id);
        const std::string m = row.mnemonic;
        // Gap rows still carry their own id but skip the mnemonic format checks.
        if (m.empty()) continue;
        EXPECT_GE(m.size(), 2u);
        EXPECT_LE(m.size(), 7u);
        // Mnemonics are 2 to 7 uppercase letters or digits. The unsigned char cast keeps isupper
        // and isdigit defined for any byte.
        for (char c : m)
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) ||
                        std::isdigit(static_cast<unsigned char>(c)))
                << m;
    }
    EXPECT_FALSE(CommandTable::IsValidId(-1));
    EXPECT_FALSE(CommandTable::IsValidId(CommandTable::kSize));
}

TEST(CommandTable, SevenTextRowsAndEverythingElseInteger) {
    // Only these seven ids hold text; every row, text or integer, has zero decimals.
    const std::set<int> textRows = {3, 4, 5, 6, 400, 401, 403};
    for (int id = 0; id < CommandTable::kSize; ++id) {
        const CommandEntry& row = CommandTable::Entry(id);
        EXPECT_EQ(row.valueType, textRows.count(id) ? kValueText : kValueInteger) << id;
        EXPECT_EQ(row.decimals, 0) << id;
    }
    EXPECT_EQ(CommandTable::GetMnemonic(3), "VN");
    EXPECT_EQ(CommandTable::GetMnemonic(5), "UD");
    EXPECT_EQ(CommandTable::GetMnemonic(6), "DV");
    EXPECT_EQ(CommandTable::GetMnemonic(401), "MD00");
    EXPECT_EQ(CommandTable::GetMnemonic(403), "FPVN");
}

// ATCS and SQLUT are the only mnemonics shared by several ids, and a mnemonic lookup returns the
// lowest of them.
TEST(CommandTable, OnlyAtcsAndSqlutAreDuplicated) {
    std::map<std::string, std::vector<int>> byMnemonic;
    for (int id = 0; id < CommandTable::kSize; ++id) {
        std::string m = CommandTable::GetMnemonic(id);
        if (!m.empty()) byMnemonic[m].push_back(id);
    }
    std::map<std::string, std::vector<int>> duplicates;
    for (const auto& [m, ids] : byMnemonic) {
        if (ids.size() > 1) duplicates[m] = ids;
    }
    const std::map<std::string, std::vector<int>> expected = {{"ATCS", {99, 134, 531}},
                                                              {"SQLUT", {237, 384}}};
    EXPECT_EQ(duplicates, expected);
    // Every other mnemonic maps back to its own id.
    for (const auto& [m, ids] : byMnemonic)
        EXPECT_EQ(CommandTable::FindByMnemonic(m), ids.front()) << m;
}

TEST(CommandTable, FindByMnemonic) {
    // The lookup is exact and case-sensitive. A trailing space, an extra digit, a single letter,
    // an empty string or a string with an embedded NUL all give -1.
    const std::vector<std::pair<std::string, int>> cases = {
        {"ATCS", 99},   {"SQLUT", 237}, {"ga", -1},
        {"GA1", -1},    {"GA", 92},     {"G", -1},
        {"", -1},       {"EB", 0},      {"CACOV", 661},
        {"MD", 4},      {"LD", 395},    {"SA", 396},
        {"SA00", 398},  {"ID", 400},    {"LUTSR", 140},
        {"LUTSG", 141}, {"LUTSB", 142}, {"GA ", -1},
        {"Ga", -1},     {"SQHB5", 326}, {std::string("GA\0", 3), -1},
    };
    for (const auto& [text, id] : cases) EXPECT_EQ(CommandTable::FindByMnemonic(text), id) << text;
}

TEST(CommandTable, GetMnemonic) {
    // Ids on both sides of several gaps are named. -1, 662 and 1 << 30 give an empty string and
    // never index past the table.
    const std::vector<std::pair<int, std::string>> cases = {
        {397, ""},     {92, "GA"},     {0, "EB"},       {661, "CACOV"},   {99, "ATCS"},
        {134, "ATCS"}, {531, "ATCS"},  {384, "SQLUT"},  {108, "BL"},      {112, "BLR1"},
        {182, "TMP0"}, {218, "VSM"},   {224, "SQF"},    {381, "SQPGB10"}, {385, "CLCF"},
        {404, "GA01"}, {468, "TRLGB"}, {519, "BLC7"},   {536, "XMLVR"},   {588, "MRMD"},
        {605, "CE0"},  {617, "USC0"},  {622, "FCBDRT"}, {644, "TD"},      {-1, ""},
        {662, ""},     {1 << 30, ""},
    };
    for (const auto& [id, text] : cases) EXPECT_EQ(CommandTable::GetMnemonic(id), text) << id;
}

TEST(CommandTable, WellKnownIdsNameTheirCommands) {
    EXPECT_EQ(CommandTable::GetMnemonic(CommandTable::kEB), "EB");
    EXPECT_EQ(CommandTable::GetMnemonic(CommandTable::kMD), "MD");
    EXPECT_EQ(CommandTable::GetMnemonic(CommandTable::kGA), "GA");
    EXPECT_EQ(CommandTable::GetMnemonic(CommandTable::kLUTSR), "LUTSR");
    EXPECT_EQ(CommandTable::GetMnemonic(CommandTable::kLUTSG), "LUTSG");
    EXPECT_EQ(CommandTable::GetMnemonic(CommandTable::kLUTSB), "LUTSB");
    EXPECT_EQ(CommandTable::GetMnemonic(CommandTable::kLD), "LD");
    EXPECT_EQ(CommandTable::GetMnemonic(CommandTable::kSA), "SA");
    EXPECT_EQ(CommandTable::GetMnemonic(CommandTable::kSA00), "SA00");
    EXPECT_EQ(CommandTable::GetMnemonic(CommandTable::kID), "ID");
}

// An out-of-range id, negative or far too large, returns a row with id -1 and an empty mnemonic
// rather than an error.
TEST(CommandTable, OutOfRangeEntryIsHarmless) {
    const CommandEntry& row = CommandTable::Entry(-7);
    EXPECT_EQ(row.id, -1);
    EXPECT_STREQ(row.mnemonic, "");
    EXPECT_STREQ(CommandTable::Entry(100000).mnemonic, "");
}

}  // namespace
}  // namespace zz
