/*
 * Checks two window registries. OnlineStatusNotifier repaints the strip of each registered, still
 * existing window and then notifies each one of the online state; WindowLockList disables or
 * enables each existing window. The fakes write every call into one shared journal, so the order
 * across windows is asserted exactly. Tests cover duplicate registrations, windows that no longer
 * exist, and handlers that unregister, delete or register windows while a pass is running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command/OnlineStatusNotifier.h"
#include "command/WindowLockList.h"

namespace zz {
namespace {

// A window with a status strip; every call lands in one shared journal so the order across
// windows is visible.
class FakeStatusWindow : public COnlineStatusUpdater {
public:
    // journal_ is a reference, so the journal must outlive the window.
    FakeStatusWindow(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    bool WindowExists() const override { return exists; }
    void SetStripPicture(int pictureId) override {
        strip = pictureId;
        journal_.push_back(name_ + " picture " + std::to_string(pictureId));
    }
    // onChanged runs after the journal entry, letting a test change the registry from inside a
    // notification.
    void OnOnlineStatusChanged(bool online) override {
        journal_.push_back(name_ + (online ? " online" : " offline"));
        if (onChanged) onChanged();
    }

    int strip = 0;
    bool exists = true;
    std::function<void()> onChanged;

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

// A window that does not override the notification: only its strip changes.
class PlainStatusWindow : public COnlineStatusUpdater {
public:
    // The test expects this window to be repainted even though it keeps the base WindowExists.
    void SetStripPicture(int pictureId) override { strip = pictureId; }
    int strip = 0;
};

class OnlineStatusNotifierTest : public ::testing::Test {
protected:
    // Members are constructed in declaration order, so journal exists before the windows that keep
    // a reference to it and is destroyed after them.
    std::vector<std::string> journal;
    OnlineStatusNotifier notifier;
    FakeStatusWindow a{"A", journal};
    FakeStatusWindow b{"B", journal};
    FakeStatusWindow c{"C", journal};
};

// Register paints a new window with the current picture at once (302 offline, 303 online) but
// sends it no state notification.
TEST_F(OnlineStatusNotifierTest, StartsOfflineAndRegisteringShowsTheCurrentPictureAtOnce) {
    EXPECT_EQ(notifier.Picture(), kPictureOffline);
    notifier.Register(a);
    EXPECT_EQ(a.strip, 302);
    notifier.SetOnline();
    notifier.Register(b);  // a window opened while online shows 303 before any new request
    EXPECT_EQ(b.strip, 303);
    EXPECT_EQ(journal, (std::vector<std::string>{"A picture 302", "A picture 303", "A online",
                                                 "B picture 303"}));
}

// Each SetOnline or SetOffline runs two passes, first every picture and then every notification,
// and repeats them even when the state is unchanged.
TEST_F(OnlineStatusNotifierTest, EveryCallRepaintsThenNotifiesAllInRegistrationOrder) {
    notifier.Register(a);
    notifier.Register(b);
    journal.clear();
    notifier.SetOnline();
    notifier.SetOnline();  // no memory: the same state notifies again
    notifier.SetOffline();
    EXPECT_EQ(journal, (std::vector<std::string>{"A picture 303", "B picture 303", "A online",
                                                 "B online", "A picture 303", "B picture 303",
                                                 "A online", "B online", "A picture 302",
                                                 "B picture 302", "A offline", "B offline"}));
    EXPECT_FALSE(notifier.IsOnline());
}

// The existence check runs in both passes, so B keeps the 302 it got when registering and is never
// notified.
TEST_F(OnlineStatusNotifierTest, WindowsThatNoLongerExistAreSkippedByBothLoops) {
    notifier.Register(a);
    notifier.Register(b);
    notifier.Register(c);
    b.exists = false;
    journal.clear();
    notifier.SetOnline();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A picture 303", "C picture 303", "A online", "C online"}));
    EXPECT_EQ(b.strip, 302);
}

// Register does not deduplicate, so A gets two calls per pass. Unregister drops every entry of a
// window, and unregistering one that was never registered changes nothing.
TEST_F(OnlineStatusNotifierTest, DuplicatesAreNotifiedTwiceAndUnregisterRemovesEveryEntry) {
    notifier.Register(a);
    notifier.Register(a);
    notifier.Register(b);
    journal.clear();
    notifier.SetOffline();
    EXPECT_EQ(journal, (std::vector<std::string>{"A picture 302", "A picture 302", "B picture 302",
                                                 "A offline", "A offline", "B offline"}));
    notifier.Unregister(a);
    EXPECT_FALSE(notifier.IsRegistered(a));
    EXPECT_EQ(notifier.ObserverCount(), 1u);
    journal.clear();
    notifier.SetOnline();
    EXPECT_EQ(journal, (std::vector<std::string>{"B picture 303", "B online"}));
    notifier.Unregister(c);  // never registered: nothing happens
    EXPECT_EQ(notifier.ObserverCount(), 1u);
}

// A's handler removes itself and B during the notification pass. The pass must neither reach B nor
// skip C.
TEST_F(OnlineStatusNotifierTest, AnObserverMayUnregisterItselfOrOthersWhileBeingNotified) {
    notifier.Register(a);
    notifier.Register(b);
    notifier.Register(c);
    a.onChanged = [&] {
        notifier.Unregister(a);
        notifier.Unregister(b);
    };
    journal.clear();
    notifier.SetOnline();
    // B had already been repainted, but it left before its notification; C is still reached.
    EXPECT_EQ(journal, (std::vector<std::string>{"A picture 303", "B picture 303", "C picture 303",
                                                 "A online", "C online"}));
    EXPECT_EQ(notifier.ObserverCount(), 1u);
}

// D is deleted from A's handler, and the notifier must not touch it again in that pass or the
// next.
TEST_F(OnlineStatusNotifierTest, AnObserverDestroyedFromAHandlerIsNotTouchedAgain) {
    auto* doomed = new FakeStatusWindow("D", journal);
    notifier.Register(a);
    notifier.Register(*doomed);
    a.onChanged = [&] {
        if (!doomed) return;
        notifier.Unregister(*doomed);
        delete doomed;  // the address sanitizer catches any later access
        doomed = nullptr;
    };
    notifier.SetOffline();
    notifier.SetOnline();
    EXPECT_EQ(notifier.ObserverCount(), 1u);
}

// B gets its picture from Register right away but no notification in the pass already under way.
TEST_F(OnlineStatusNotifierTest, AWindowRegisteredFromAHandlerWaitsForTheNextCall) {
    notifier.Register(a);
    a.onChanged = [&] {
        a.onChanged = nullptr;
        notifier.Register(b);
    };
    journal.clear();
    notifier.SetOnline();
    EXPECT_EQ(journal, (std::vector<std::string>{"A picture 303", "A online", "B picture 303"}));
}

// The base OnOnlineStatusChanged must be callable without effect. Unregistering before plain goes
// out of scope keeps the fixture's notifier from holding a dangling reference.
TEST_F(OnlineStatusNotifierTest, TheBaseNotificationDoesNothing) {
    PlainStatusWindow plain;
    notifier.Register(plain);
    notifier.SetOnline();
    EXPECT_EQ(plain.strip, 303);
    notifier.Unregister(plain);
}

class FakeLockable : public LockableWindow {
public:
    FakeLockable(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    bool WindowExists() const override { return exists; }
    // onEnable runs after the journal entry, so a test can alter the list in the middle of a pass.
    void EnableWindow(bool enable) override {
        enabled = enable;
        journal_.push_back(name_ + (enable ? " enabled" : " disabled"));
        if (onEnable) onEnable();
    }
    bool enabled = true;
    bool exists = true;
    std::function<void()> onEnable;

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

class WindowLockListTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;
    WindowLockList list;
    FakeLockable a{"A", journal};
    FakeLockable b{"B", journal};
    FakeLockable c{"C", journal};
};

// DisableAll and EnableAll visit windows in registration order and skip those that report they no
// longer exist, so B stays enabled.
TEST_F(WindowLockListTest, DisablesAndEnablesEveryExistingWindowInOrder) {
    list.Register(a);
    list.Register(b);
    list.Register(c);
    b.exists = false;
    list.DisableAll();
    EXPECT_FALSE(a.enabled);
    EXPECT_TRUE(b.enabled);
    EXPECT_FALSE(c.enabled);
    list.EnableAll();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A disabled", "C disabled", "A enabled", "C enabled"}));
}

TEST_F(WindowLockListTest, UnregisterRemovesEveryEntryOfTheWindow) {
    list.Register(a);
    list.Register(a);
    list.Register(b);
    list.DisableAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"A disabled", "A disabled", "B disabled"}));
    list.Unregister(a);
    EXPECT_EQ(list.Count(), 1u);
    journal.clear();
    list.EnableAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"B enabled"}));
    // A left the list while disabled, and EnableAll only touches listed windows, so A stays
    // disabled.
    EXPECT_FALSE(a.enabled);  // it left the list while disabled
}

TEST_F(WindowLockListTest, AWindowMayLeaveTheListWhileBeingEnabled) {
    list.Register(a);
    list.Register(b);
    list.Register(c);
    // B is removed during the pass and is then skipped, while C is still reached.
    a.onEnable = [&] { list.Unregister(b); };
    list.EnableAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"A enabled", "C enabled"}));
}

}  // namespace
}  // namespace zz
