// "Load" and "Store" of the communication dialog's user sets against the simulated camera.
#include <gtest/gtest.h>

#include <string>

#include "CommunicationWorld.h"
#include "gui/ProgressWindow.h"
#include "sim/Fault.h"

namespace zz::test {
namespace {

using D = CCommunicationDialog;

// The completion text a successful store shows; a failed store must not show it.
const char* const kStoreCompleted = "Completed to store current setting data!";

// delayMs and text default to 0 and empty for faults that need neither.
sim::Fault MakeFault(sim::FaultKind kind, const std::string& mnemonic, int delayMs = 0,
                     const std::string& text = {}) {
    sim::Fault fault;
    fault.kind = kind;
    fault.mnemonic = mnemonic;
    fault.delayMs = delayMs;
    fault.text = text;
    return fault;
}

class CommunicationUserSet : public ::testing::Test {
protected:
    // The hold function runs when the progress window closes and records its text, so each test
    // sees which progress windows came up; clearing the sink and the message list leaves only the
    // test's own traffic.
    void SetUp() override {
        w.world.StartSimulated(0);
        // What the progress window shows when it closes.
        w.world.window->Progress().SetHoldFunction([this](int) {
            progressTexts.push_back(w.world.window->ProgressPort().Text().toStdString());
        });
        w.world.sink.Clear();
        w.Press(D::kClearId);
    }
    sim::Camera& camera() { return w.world.camera->Camera(); }
    // Index of the first message-list line equal to text after position from, or -1.
    int IndexOf(const QString& text, int from = 0) const {
        // indexOf returns -1 when the line is absent; the cast narrows Qt's size type to int.
        return static_cast<int>(w.dialog->Messages().indexOf(text, from));
    }

    CommunicationWorld w;
    std::vector<std::string> progressTexts;
};

// A 3000 ms delay on the store command still completes, because the store's time-out is longer.
TEST_F(CommunicationUserSet, StoreWritesTheChosenSetBehindTheProgressWindowWithItsLongTimeOut) {
    // Longer than an ordinary write may take: the store has 40 s.
    camera().SetFault(MakeFault(sim::FaultKind::kDelay, "SA", 3000));
    w.Choose(D::kUserSetId, 2);
    w.Press(D::kStoreId);

    EXPECT_TRUE(w.world.ReceivedLine("SA=2"));
    EXPECT_GE(IndexOf(QStringLiteral("SA=2")), 0) << "listed bare";
    ASSERT_EQ(w.world.CountMessages(kStoreCompleted), 1);
    EXPECT_EQ(w.world.sink.messages.back().icon, MsgIcon::Information);
    // Exactly one progress window, showing the store text, came up and closed.
    EXPECT_EQ(progressTexts, std::vector<std::string>{D::kStoreProgressText});
    EXPECT_FALSE(w.world.window->Progress().IsOpen());
    // The dialog is enabled again once the store ends.
    EXPECT_TRUE(w.dialog->isEnabled());
}

// An error answer still opens and closes one progress window but shows no completion.
TEST_F(CommunicationUserSet, AFailedStoreShowsNoCompletionAndClosesTheProgressWindow) {
    camera().SetFault(MakeFault(sim::FaultKind::kError, "SA", 0, "ERR Busy"));
    w.Choose(D::kUserSetId, 3);
    w.Press(D::kStoreId);
    EXPECT_TRUE(w.world.ReceivedLine("SA=3"));
    EXPECT_EQ(w.world.CountMessages(kStoreCompleted), 0);
    EXPECT_EQ(progressTexts.size(), 1u);
    EXPECT_FALSE(w.world.window->Progress().IsOpen());
    EXPECT_TRUE(w.dialog->isEnabled());
}

// User set 0 disables Store; calling OnStore directly must still send nothing and open no progress
// window.
TEST_F(CommunicationUserSet, DefaultCannotBeStored) {
    w.Choose(D::kUserSetId, 0);
    EXPECT_FALSE(w.Ctrl<QPushButton>(D::kStoreId)->isEnabled());
    const size_t before = w.world.Received().size();
    w.dialog->OnStore();
    EXPECT_EQ(w.world.Received().size(), before);
    EXPECT_TRUE(progressTexts.empty());
}

// Each case clears the previous fault and the message list, so the positions found belong to this
// case only.
TEST_F(CommunicationUserSet, LoadReadsTheCameraAgainOnlyWhenTheCameraTookIt) {
    struct Case {
        int set;
        sim::Fault fault;
        bool reloads;
    };
    const Case cases[] = {
        // The load may take longer than an ordinary write: it has 10 s.
        {3, MakeFault(sim::FaultKind::kDelay, "LD", 3000), true},
        {0, MakeFault(sim::FaultKind::kDelay, "LD", 0), true},
        {1, MakeFault(sim::FaultKind::kError, "LD", 0, "ERR Busy"), false},
    };
    for (const Case& c : cases) {
        camera().ClearFaults();
        camera().SetFault(c.fault);
        w.Press(D::kClearId);
        w.Choose(D::kUserSetId, c.set);
        w.Press(D::kLoadId);
        const QString line = QStringLiteral("LD=%1").arg(c.set);
        const int sent = IndexOf(line);
        ASSERT_GE(sent, 0) << line.toStdString();
        // Searching from the LD line's index finds only queries sent after it; -1 means none, so
        // the comparison is false exactly when no reload followed.
        EXPECT_EQ(IndexOf(QStringLiteral("FGA?"), sent) > sent, c.reloads) << line.toStdString();
        EXPECT_EQ(IndexOf(QStringLiteral("MD?"), sent) > sent, c.reloads) << line.toStdString();
    }
    // A load never shows the store's completion text.
    EXPECT_EQ(w.world.CountMessages(kStoreCompleted), 0);
}

}  // namespace
}  // namespace zz::test
