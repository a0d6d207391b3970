// The terminal's line list: time stamps, the bound, notices and writing it to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/TerminalLog.h"
#include "support/TempDir.h"

namespace zz::test {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::system_clock;

// Builds a time point as an offset from the system clock's epoch, so the UTC time of day is
// h:m:s.ms whenever h is below 24.
system_clock::time_point At(int64_t h, int64_t m, int64_t s, int64_t ms) {
    return system_clock::time_point(hours(h) + minutes(m) + seconds(s) + milliseconds(ms));
}

// Reads the file in binary mode so line ends are compared exactly as written.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Mirrors the list the way the dialog's widget does.
class MirrorView : public TerminalLogView {
public:
    // Each callback mirrors one change to the log. After any sequence of appends, drops and
    // clears, the rows equal the log's entries only if the log reports every change.
    void OnEntryAppended(const std::string& entry) override { rows.push_back(entry); }
    void OnOldestDropped() override { rows.erase(rows.begin()); }
    void OnCleared() override { rows.clear(); }
    std::vector<std::string> rows;
};

// The stamp shows minutes, seconds and milliseconds followed by two blanks, with no hours. For
// example, 480000 hours plus 5:07.009 prints "05:07:009". One millisecond before the epoch wraps
// to the previous day's last millisecond, "59:59:999".
TEST(TerminalLog, TimeStampIsMinutesSecondsMillisecondsOfTheUtcTimeOfDay) {
    struct Case {
        system_clock::time_point when;
        const char* expected;
    };
    const Case cases[] = {
        {At(0, 0, 0, 0), "00:00:000  "},
        {At(12, 34, 56, 789), "34:56:789  "},
        {At(23, 59, 59, 999), "59:59:999  "},
        {At(480000, 5, 7, 9), "05:07:009  "},  // decades after the epoch: no hours shown
        {system_clock::time_point(milliseconds(-1)), "59:59:999  "},
    };
    for (const Case& c : cases) EXPECT_EQ(TerminalLog::TimeStamp(c.when), c.expected);
}

TEST(TerminalLog, EachEntryCarriesTheTimeOfItsOwnMoment) {
    system_clock::time_point now = At(10, 1, 2, 3);
    // The log takes its clock as a callable. Capturing now by reference lets the test move time
    // between appends.
    TerminalLog log([&] { return now; });
    log.AppendTerminalLine("Tx: ga?");
    now = At(10, 1, 2, 48);
    log.AppendTerminalLine("Rx: GA=100");
    ASSERT_EQ(log.Size(), 2u);
    EXPECT_EQ(log.Entries()[0], "01:02:003  Tx: ga?");
    EXPECT_EQ(log.Entries()[1], "01:02:048  Rx: GA=100");
}

TEST(TerminalLog, AFullListDropsItsOldestEntryForEachNewOne) {
    TerminalLog log([] { return At(0, 0, 0, 0); });
    MirrorView view;
    log.SetView(&view);
    // Three entries more than the bound, so "0", "1" and "2" are dropped and "3" is the oldest
    // left.
    const size_t total = TerminalLog::kMaxEntries + 3;
    for (size_t i = 0; i < total; ++i) log.AppendTerminalLine(std::to_string(i));
    ASSERT_EQ(log.Size(), TerminalLog::kMaxEntries);
    EXPECT_EQ(log.Entries().front(), "00:00:000  3");
    EXPECT_EQ(log.Entries().back(), "00:00:000  " + std::to_string(total - 1));
    ASSERT_EQ(view.rows.size(), log.Size());
    EXPECT_EQ(view.rows.front(), log.Entries().front());
    EXPECT_EQ(view.rows.back(), log.Entries().back());

    log.Clear();
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_TRUE(view.rows.empty());
    // Detaches the view before it goes out of scope with the test.
    log.SetView(nullptr);
}

TEST(TerminalLog, NoticesAreFormattedAndCutTo255Characters) {
    TerminalLog log([] { return At(0, 0, 1, 0); });
    // Notices go through printf-style formatting, then are cut to kMaxNoticeChars characters. A
    // 300-character argument therefore keeps only the first kMaxNoticeChars x's.
    log.AppendTerminalNotice("%s %d", "Line", 7);
    log.AppendTerminalNotice("%s", std::string(300, 'x').c_str());
    ASSERT_EQ(log.Size(), 2u);
    EXPECT_EQ(log.Entries()[0], "00:01:000  Line 7");
    EXPECT_EQ(log.Entries()[1], "00:01:000  " + std::string(TerminalLog::kMaxNoticeChars, 'x'));
}

class TerminalLogFile : public ::testing::Test {
protected:
    TempDir dir{"zz-terminal-log"};
};

TEST_F(TerminalLogFile, WritesTheEntriesOldestFirstEachEndedByALineFeed) {
    TerminalLog log([] { return At(0, 2, 3, 4); });
    log.AppendTerminalLine("Tx: GA?");
    log.AppendTerminalLine("Rx: GA=100");
    // An empty line still makes an entry: the stamp and its blanks, with its own line feed in the
    // file.
    log.AppendTerminalLine("");
    const auto path = dir.File("list.csv");
    {
        std::ofstream old(path);
        old << "an older and much longer file that must not leave a tail behind\n";
    }
    ASSERT_EQ(log.WriteTo(path.string()), TerminalLog::WriteResult::Written);
    EXPECT_EQ(ReadAll(path), "02:03:004  Tx: GA?\n02:03:004  Rx: GA=100\n02:03:004  \n");
}

TEST_F(TerminalLogFile, ReportsAFileItCannotCreateOrFill) {
    TerminalLog log;
    log.AppendTerminalLine("Tx: GA?");
    // A path inside a missing folder fails at open, and so does a path that names a folder.
    EXPECT_EQ(log.WriteTo((dir.File("missing") / "list.csv").string()),
              TerminalLog::WriteResult::OpenFailed);
    EXPECT_EQ(log.WriteTo(dir.Path().string()), TerminalLog::WriteResult::OpenFailed);
    // /dev/full opens but fails every write, so it is the one case that reaches WriteFailed. The
    // check is skipped where that device does not exist.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(log.WriteTo("/dev/full"), TerminalLog::WriteResult::WriteFailed);
    }
}

}  // namespace
}  // namespace zz::test
