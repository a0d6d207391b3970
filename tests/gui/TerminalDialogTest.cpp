// The "RS-232C TERMINAL" window on the real main window: typing and sending a line, the time-
// stamped traffic list, command-file replay, saving the list, the layout and how it is reached.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "GuiWorld.h"
#include "gui/CTerminalDialog.h"
#include "gui/StatusStripLabel.h"
#include "gui/TrafficList.h"
#include "layouts/ControlIds.h"
#include "platform/FileChooser.h"
#include "support/QueuedFileChooser.h"

namespace zz::test {
namespace {

using QueuedChooser = QueuedFileChooser;

const QRegularExpression kStamped(QStringLiteral("^[0-5]\\d:[0-5]\\d:\\d{3}  "));

class TerminalDialog : public ::testing::Test {
protected:
    void Start(int controlMode = 0) {
        world.StartSimulated(0, controlMode);
        terminal = world.window->findChild<CTerminalDialog*>();
        ASSERT_NE(terminal, nullptr);
        terminal->SetFileChooser(&chooser);
        world.sink.Clear();
    }
    void TearDown() override {
        if (terminal) terminal->SetFileChooser(nullptr);
    }

    QStringList Items() const { return terminal->List()->Lines(); }
    // The item texts without their time stamps.
    QStringList Texts() const {
        QStringList texts;
        for (const QString& item : Items()) texts << item.mid(11);
        return texts;
    }
    bool WaitForText(const QString& start) {
        return QTest::qWaitFor([&] {
            for (const QString& t : Texts())
                if (t.startsWith(start)) return true;
            return false;
        });
    }
    std::string PathIn(const char* name) const {
        return QDir(folder.path()).filePath(QString::fromLatin1(name)).toStdString();
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    GuiWorld world;
    QueuedChooser chooser;
    QTemporaryDir folder;
    CTerminalDialog* terminal = nullptr;
};

TEST_F(TerminalDialog, CreatedHiddenAtStartUpListingTheTrafficAndJoiningBothLists) {
    Start();
    EXPECT_FALSE(terminal->isVisible());
    EXPECT_EQ(terminal->windowTitle(), QStringLiteral("RS-232C TERMINAL"));
    EXPECT_FALSE(terminal->isModal());
    // The list filled while hidden: the start-up's model query and read-all.
    const QStringList items = Items();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_TRUE(items.first().contains(kStamped)) << items.first().toStdString();
    EXPECT_TRUE(items.first().mid(11).startsWith(QStringLiteral("Tx: ")))
        << items.first().toStdString();
    EXPECT_TRUE(Texts().contains(QStringLiteral("Tx: MD?")));
    EXPECT_EQ(static_cast<size_t>(items.size()), terminal->Log().Size());

    // The camera answered: the strip shows the online picture, and follows the state.
    EXPECT_TRUE(world.core->notifier.IsRegistered(*terminal));
    EXPECT_EQ(terminal->StripPicture(), kPictureOnline);
    world.core->notifier.SetOffline();
    EXPECT_EQ(terminal->StripPicture(), kPictureOffline);
    EXPECT_FALSE(terminal->StatusStrip()->pixmap().isNull());

    // Joined to the lock list, but a lock does not grey it: the transfer's progress window is
    // modal over every window and blocks its input instead.
    world.core->windowLocks.DisableAll();
    EXPECT_TRUE(terminal->isEnabled());
    world.core->windowLocks.EnableAll();
    EXPECT_TRUE(terminal->isEnabled());
}

TEST_F(TerminalDialog, TheSystemPageButtonShowsItAndCloseOrEscapeHideIt) {
    Start(1);  // the system page is the factory page
    auto* button =
        qobject_cast<QAbstractButton*>(world.window->ControlWidget(ctl::kTerminalButton));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Terminal"));
    button->click();
    EXPECT_TRUE(terminal->isVisible());

    terminal->CommandEdit()->setText(QStringLiteral("PE?"));
    const int count = terminal->List()->Count();
    terminal->Button(CTerminalDialog::kCloseId)->click();
    EXPECT_FALSE(terminal->isVisible());

    button->click();
    ASSERT_TRUE(terminal->isVisible());
    QTest::keyClick(terminal->CommandEdit(), Qt::Key_Escape);
    EXPECT_FALSE(terminal->isVisible());
    // Hiding keeps the command line and the list; the main window stays.
    EXPECT_EQ(terminal->CommandEdit()->text(), QStringLiteral("PE?"));
    EXPECT_GE(terminal->List()->Count(), count);
    EXPECT_TRUE(world.window->isVisible());
    EXPECT_TRUE(world.sink.messages.empty());
}

TEST_F(TerminalDialog, EnterSendsTheTypedLineAndTheListShowsItAndTheReply) {
    Start();
    terminal->ShowWindow();
    world.camera->Camera().ClearTranscript();
    terminal->OnClear();
    EXPECT_EQ(terminal->List()->Count(), 0);

    QTest::keyClicks(terminal->CommandEdit(), QStringLiteral("ga?"));
    QTest::keyClick(terminal->CommandEdit(), Qt::Key_Return);
    ASSERT_EQ(Texts().value(0), QStringLiteral("Tx: ga?"));
    ASSERT_TRUE(WaitForText(QStringLiteral("Rx: GA="))) << Texts().join('|').toStdString();
    EXPECT_EQ(world.Received(), std::vector<std::string>{"ga?"});
    for (const QString& item : Items()) EXPECT_TRUE(item.contains(kStamped)) << item.toStdString();
    // The line stays for the next send, which the Send button does too.
    EXPECT_EQ(terminal->CommandEdit()->text(), QStringLiteral("ga?"));
    terminal->Button(CTerminalDialog::kSendId)->click();
    // The simulated camera takes the line on its own thread: give it time to arrive.
    for (int waited = 0; world.Received().size() < 2 && waited < 5000; waited += 10)
        QTest::qWait(10);
    EXPECT_EQ(world.Received(), (std::vector<std::string>{"ga?", "ga?"}));
    EXPECT_TRUE(world.window->isVisible());
    EXPECT_TRUE(world.sink.messages.empty());
}

TEST_F(TerminalDialog, ReadReplaysACommandFileLineByLine) {
    Start();
    terminal->ShowWindow();
    const std::string path = PathIn("commands.txt");
    std::ofstream(path, std::ios::binary) << "GA?\r\nHB?\r\nBAD\x1b\r\nPE?\r\n";
    chooser.answers = {path};
    world.camera->Camera().ClearTranscript();
    terminal->OnClear();

    terminal->Button(CTerminalDialog::kReadId)->click();
    for (int waited = 0; world.Received().size() < 3 && waited < 5000; waited += 10)
        QTest::qWait(10);
    EXPECT_EQ(world.Received(), (std::vector<std::string>{"GA?", "HB?", "PE?"}));
    EXPECT_EQ(terminal->CommandEdit()->text(), QStringLiteral("PE?"));
    EXPECT_TRUE(terminal->Button(CTerminalDialog::kReadId)->isEnabled());
    ASSERT_TRUE(WaitForText(QStringLiteral("Rx: PE=")));
    const QStringList texts = Texts();
    EXPECT_LT(texts.indexOf(QStringLiteral("Tx: GA?")), texts.indexOf(QStringLiteral("Tx: HB?")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Line 3 not sent: it holds control characters.")));
}

TEST_F(TerminalDialog, SaveWritesTheListToAFileAndRemembersItsFolder) {
    Start();
    terminal->ShowWindow();
    const QStringList before = Items();
    ASSERT_FALSE(before.isEmpty());
    chooser.answers = {PathIn("traffic")};
    terminal->Button(CTerminalDialog::kSaveId)->click();

    const std::string written = ReadAll(PathIn("traffic.csv"));
    EXPECT_EQ(written, (before.join('\n') + '\n').toStdString());
    EXPECT_EQ(Texts().last(), QStringLiteral("Writing file has been done !"));
    EXPECT_EQ(world.core->settings.ReadFolder(kSetCommandLogFilePath), folder.path().toStdString());
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].defaultExtension, "csv");
    EXPECT_TRUE(world.sink.messages.empty());

    // The next save starts in that folder.
    terminal->Button(CTerminalDialog::kSaveId)->click();
    ASSERT_EQ(chooser.requests.size(), 2u);
    EXPECT_EQ(chooser.requests[1].defaultName, folder.path().toStdString() + "/*.csv");
}

TEST_F(TerminalDialog, ClearEmptiesTheList) {
    Start();
    ASSERT_GT(terminal->List()->Count(), 0);
    terminal->Button(CTerminalDialog::kClearId)->click();
    EXPECT_EQ(terminal->List()->Count(), 0);
    EXPECT_EQ(terminal->Log().Size(), 0u);
}

// How long a test waits for the view's next frame: generous, so a loaded machine does not fail it.
constexpr int kFrameDeadlineMs = 5000;

TEST_F(TerminalDialog, AFullListKeepsTheNewestAndTheViewFollowsUnlessScrolledBack) {
    Start();
    terminal->OnClear();
    const int limit = static_cast<int>(TerminalLog::kMaxEntries);
    for (int i = 0; i < limit + 5; ++i) terminal->AppendTerminalLine("line " + std::to_string(i));
    // Read back at once, before the view has had an event-loop turn.
    ASSERT_EQ(terminal->List()->Count(), limit);
    EXPECT_EQ(terminal->List()->Line(0).mid(11), QStringLiteral("line 5"));
    EXPECT_EQ(terminal->List()->Line(limit - 1).mid(11), QStringLiteral("line %1").arg(limit + 4));
    // The view takes them in at its next frame, however fast the appending was.
    QTest::qWaitFor([&] { return terminal->List()->ShownCount() == limit; }, kFrameDeadlineMs);
    EXPECT_EQ(terminal->List()->ShownCount(), limit);

    // A busy view takes in new lines once per frame; this is several frames.
    constexpr int kFrame = 100;
    // Shown, it sits at the newest line and follows it.
    terminal->ShowWindow();
    QCoreApplication::processEvents();
    QScrollBar* bar = terminal->List()->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    terminal->AppendTerminalLine("newest");
    QTest::qWaitFor([&] { return terminal->List()->Line(limit - 1).endsWith("newest") &&
                                 bar->value() == bar->maximum(); },
                    kFrameDeadlineMs);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(terminal->List()->Line(limit - 1).mid(11), QStringLiteral("newest"));

    // Scrolled back, it stays where the user put it.
    bar->setValue(0);
    terminal->AppendTerminalLine("later");
    QTest::qWait(kFrame);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(terminal->List()->Count(), limit);

    // In the middle, the same lines stay in sight while the oldest are dropped above them.
    bar->setValue(1000);
    const QString inSight = terminal->List()->Line(terminal->List()->FirstVisibleLine());
    for (int i = 0; i < 3; ++i) terminal->AppendTerminalLine("more " + std::to_string(i));
    QTest::qWaitFor([&] { return bar->value() == 997; }, kFrameDeadlineMs);
    EXPECT_EQ(bar->value(), 997);
    EXPECT_EQ(terminal->List()->Line(terminal->List()->FirstVisibleLine()), inSight);
}

TEST_F(TerminalDialog, ControlsFollowTheWindowSize) {
    Start();
    terminal->ShowWindow();
    terminal->resize(400, 300);
    QCoreApplication::processEvents();
    ASSERT_EQ(terminal->size(), QSize(400, 300));
    // Left, top, right, bottom as the rectangles are given.
    auto rect = [](QWidget* w) {
        const QRect g = w->geometry();
        return std::vector<int>{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    };
    EXPECT_EQ(rect(terminal->List()), (std::vector<int>{10, 42, 320, 280}));
    EXPECT_EQ(rect(terminal->CommandEdit()), (std::vector<int>{10, 10, 320, 30}));
    EXPECT_EQ(rect(terminal->Button(CTerminalDialog::kCloseId)),
              (std::vector<int>{330, 10, 390, 30}));
    EXPECT_EQ(rect(terminal->Button(CTerminalDialog::kSendId)),
              (std::vector<int>{330, 34, 390, 54}));
    EXPECT_EQ(rect(terminal->Button(CTerminalDialog::kReadId)),
              (std::vector<int>{330, 106, 390, 126}));
    EXPECT_EQ(rect(terminal->StatusStrip()), (std::vector<int>{4, 288, 396, 296}));
}

// A picture of the window for the documentation; only when asked for.
TEST_F(TerminalDialog, Screenshot) {
    const QByteArray dir = qgetenv("ZADIZAVU_TERMINAL_SHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "set ZADIZAVU_TERMINAL_SHOT_DIR to take it";
    Start();
    terminal->OnClear();
    terminal->ShowWindow();
    terminal->resize(640, 420);
    for (const char* line : {"MD?", "GA?", "GA=120", "PE?", "HB?"}) {
        terminal->CommandEdit()->setText(QString::fromLatin1(line));
        terminal->OnSend();
        QTest::qWait(60);
    }
    QTest::qWait(200);
    ASSERT_TRUE(terminal->grab().save(
        QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("terminal-dialog.png"))));
}

}  // namespace
}  // namespace zz::test
