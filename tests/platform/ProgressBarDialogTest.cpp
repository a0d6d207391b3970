/*
 * Tests CProgressBarDialog against fakes that all write into one shared journal, so each test
 * checks both which calls were made and in what order. FakeWindow serves both as the window handed
 * to Open and as a window in a WindowLockList. RecordingProgressPort stands in for the on-screen
 * window, and its public visible flag lets a test make that window seem hidden or destroyed from
 * elsewhere. The fixture swaps the hold for one that only records its length, so Close returns at
 * once; only the last test keeps the default hold and times it. Open finds the owner by following
 * ParentIfChild up to the first window that has no parent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "command/WindowLockList.h"
#include "platform/CProgressBarDialog.h"

namespace zz {
namespace {

// A tool window: an owner for the progress window and a member of the lock list, sharing one
// enabled state as a real window does.
class FakeWindow : public ProgressOwner, public LockableWindow {
public:
    // A null parent makes the window top level, and the dialog then takes that window itself as
    // the owner.
    FakeWindow(std::string name, std::vector<std::string>& journal, FakeWindow* parent = nullptr)
        : name_(std::move(name)), journal_(journal), parent_(parent) {}
    bool IsEnabled() const override { return enabled; }
    // Every call is recorded, even one that leaves the state unchanged, so a redundant disable or
    // enable would show up in the journal.
    void Enable(bool enable) override {
        enabled = enable;
        journal_.push_back(name_ + (enable ? " enable" : " disable"));
    }
    // EnableWindow and Enable share one flag, so a change made through the lock list is seen by
    // the dialog, and the reverse.
    void EnableWindow(bool enable) override { Enable(enable); }
    void Activate() override { journal_.push_back(name_ + " activate"); }
    ProgressOwner* ParentIfChild() override { return parent_; }
    const std::string& Name() const { return name_; }

    bool enabled = true;

private:
    std::string name_;
    // A reference to the fixture's vector, which must outlive the window.
    std::vector<std::string>& journal_;
    FakeWindow* parent_;
};

class RecordingProgressPort : public ProgressWindowPort {
public:
    explicit RecordingProgressPort(std::vector<std::string>& journal) : journal_(journal) {}
    void Create(ProgressOwner& over) override {
        visible = true;
        // The cast holds only because every owner in these tests is a FakeWindow; the name shows
        // which window the dialog was created over.
        journal_.push_back("create over " + static_cast<FakeWindow&>(over).Name());
    }
    void Destroy() override {
        visible = false;
        journal_.push_back("destroy");
    }
    bool IsVisible() const override { return visible; }
    void SetText(const std::string& text) override { journal_.push_back("text " + text); }
    void SetPosition(int percent) override {
        journal_.push_back("position " + std::to_string(percent));
    }

    // Public so a test can make the window look gone without a Destroy call, which would add a
    // "destroy" entry.
    bool visible = false;

private:
    std::vector<std::string>& journal_;
};

class ProgressBarDialogTest : public ::testing::Test {
protected:
    ProgressBarDialogTest() {
        // Records the wait instead of sleeping, so Close returns at once and the journal shows the
        // length, such as "hold 1000".
        dialog.SetHoldFunction([this](int ms) { journal.push_back("hold " + std::to_string(ms)); });
    }

    std::vector<std::string> journal;
    // Members are built in declaration order: journal exists before anything that holds a
    // reference to it, and main before the windows that take its address. The chain runs page →
    // tabs → main, and editor has no parent.
    FakeWindow mainWindow{"main", journal};
    FakeWindow tabControl{"tabs", journal, &mainWindow};
    FakeWindow page{"page", journal, &tabControl};
    FakeWindow editor{"editor", journal};
    RecordingProgressPort port{journal};
    // Declared last, so it is destroyed first, while the port and the windows it points to still
    // exist.
    CProgressBarDialog dialog{port};
};

TEST_F(ProgressBarDialogTest, OpenDisablesTheFirstNonChildWindowAboveTheParent) {
    dialog.Open(page, "Now, reading camera settings.");
    // Both page and tabs are children, so the walk stops at main. Only the owner is disabled, and
    // that happens before the window is created.
    EXPECT_EQ(dialog.Owner(), &mainWindow);
    EXPECT_EQ(journal, (std::vector<std::string>{"main disable", "create over page",
                                                 "text Now, reading camera settings."}));
    EXPECT_TRUE(page.enabled);

    journal.clear();
    dialog.SetText("Now, Storing camera data.");
    dialog.SetPosition(40);
    // Positions are clamped to 0..100, so -5 becomes 0 and 250 becomes 100.
    dialog.SetPosition(-5);
    dialog.SetPosition(250);
    EXPECT_EQ(journal, (std::vector<std::string>{"text Now, Storing camera data.", "position 40",
                                                 "position 0", "position 100"}));
}

TEST_F(ProgressBarDialogTest, ATopLevelParentIsItsOwnOwner) {
    dialog.Open(editor, "Now, writing camera gamma data.");
    EXPECT_EQ(dialog.Owner(), &editor);
    EXPECT_FALSE(editor.enabled);
    EXPECT_TRUE(mainWindow.enabled);
}

TEST_F(ProgressBarDialogTest, CloseShowsFullBarHoldsActivatesDestroysAndEnables) {
    dialog.Open(page, "Now, reading camera setting file.");
    dialog.SetPosition(37);  // a transfer that failed part way
    journal.clear();
    dialog.Close();
    // The bar is filled to 100 whatever it showed (37 here) and held for 1000 ms. The owner is
    // activated while it is still disabled, then the window is destroyed, and only after that is
    // the owner enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"position 100", "hold 1000", "main activate",
                                                 "destroy", "main enable"}));
    EXPECT_TRUE(mainWindow.enabled);
    EXPECT_FALSE(dialog.IsOpen());

    // Closed: positions, texts and a second Close do nothing, and nothing waits.
    journal.clear();
    dialog.SetPosition(50);
    dialog.SetText("late");
    dialog.Close();
    EXPECT_TRUE(journal.empty());
}

TEST_F(ProgressBarDialogTest, CloseWithoutOpenDoesNothing) {
    dialog.Close();
    dialog.SetPosition(10);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ProgressBarDialogTest, TheOwnerIsEnabledAfterCloseEvenIfItWasDisabledBeforeOpen) {
    WindowLockList locks;
    locks.Register(mainWindow);
    locks.Register(editor);
    locks.DisableAll();
    journal.clear();
    dialog.Open(page, "Now, reading camera settings.");
    // main was disabled by the lock list, so Open records no second disable. Close still enables
    // main, so the owner ends up enabled whatever its state was before Open.
    EXPECT_EQ(journal.front(), "create over page");  // already disabled: not disabled again
    dialog.Close();
    EXPECT_TRUE(mainWindow.enabled);
    EXPECT_FALSE(editor.enabled);  // the lock list's other windows stay as they are
    locks.EnableAll();
    EXPECT_TRUE(editor.enabled);
}

TEST_F(ProgressBarDialogTest, EveryWayTheWindowEndsEnablesTheOwner) {
    {
        std::vector<std::string> local;
        RecordingProgressPort localPort(local);
        auto owned = std::make_unique<CProgressBarDialog>(localPort);
        owned->SetHoldFunction([&](int) { local.push_back("hold"); });
        owned->Open(editor, "Now, reading camera gamma data  R");
        // Destroying an open dialog destroys the window and enables the owner, but skips the full
        // bar and the hold.
        owned.reset();  // program end with the window open: no hold
        EXPECT_EQ(local,
                  (std::vector<std::string>{"create over editor",
                                            "text Now, reading camera gamma data  R", "destroy"}));
        EXPECT_TRUE(editor.enabled);
    }

    // Destroyed from outside (its parent went): enabled once, and Close afterwards is a no-op.
    dialog.Open(page, "Now, reading camera settings.");
    // Makes the window vanish as if its parent had gone. OnWindowDestroyed then frees the owner
    // once, and the later Close and OnWindowDestroyed find nothing open and record nothing.
    port.visible = false;
    dialog.OnWindowDestroyed();
    EXPECT_TRUE(mainWindow.enabled);
    journal.clear();
    dialog.Close();
    dialog.OnWindowDestroyed();
    EXPECT_TRUE(journal.empty());

    // Hidden but not destroyed: Close shows nothing and does not wait, but frees the owner.
    dialog.Open(page, "Now, reading camera settings.");
    port.visible = false;
    journal.clear();
    dialog.SetPosition(60);
    dialog.Close();
    // While the window is not visible, SetPosition records nothing and Close skips the full bar
    // and the hold, yet it still destroys the window and enables main.
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy", "main enable"}));
}

TEST_F(ProgressBarDialogTest, OpeningAgainFreesTheFirstOwnerBeforeTakingTheNext) {
    dialog.Open(editor, "Now, writing camera gamma data.");
    journal.clear();
    dialog.Open(page, "Now, reading camera settings.");
    // The second Open closes the first without the full bar or the hold, and frees editor before
    // it disables the new owner.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"destroy", "editor enable", "main disable",
                                        "create over page", "text Now, reading camera settings."}));
    EXPECT_TRUE(editor.enabled);
    EXPECT_FALSE(mainWindow.enabled);
}

TEST_F(ProgressBarDialogTest, AnOwnerThatWentIsNotTouched) {
    dialog.Open(editor, "Now, writing camera gamma data.");
    // After OwnerGone, Close still fills, holds and destroys, but it neither activates nor enables
    // editor.
    dialog.OwnerGone(editor);
    journal.clear();
    dialog.Close();
    EXPECT_EQ(journal, (std::vector<std::string>{"position 100", "hold 1000", "destroy"}));
}

TEST(ProgressBarDialogHold, CloseReallyBlocksForAboutOneSecond) {
    std::vector<std::string> journal;
    FakeWindow owner("main", journal);
    RecordingProgressPort port(journal);
    CProgressBarDialog dialog(port);  // the default hold

    const auto idleStart = std::chrono::steady_clock::now();
    dialog.Close();  // not open: returns at once
    // A 500 ms bound would still catch a one-second hold on an idle Close.
    EXPECT_LT(std::chrono::steady_clock::now() - idleStart, std::chrono::milliseconds(500));

    dialog.Open(owner, "Now, Storing camera data.");
    const auto start = std::chrono::steady_clock::now();
    dialog.Close();
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // The 900 to 3000 ms range allows for timer granularity and machine load around the one-second
    // hold.
    EXPECT_GE(held.count(), 900);
    EXPECT_LE(held.count(), 3000);
    EXPECT_TRUE(owner.enabled);
}

}  // namespace
}  // namespace zz
