/*
 * Tests FactoryControlMode, which reads the "Control Mode" number from a SettingsStore on first
 * use, not at construction, and then keeps its own copy. Toggle and Set change only that copy, and
 * Store writes it back. Each case writes the settings file with WriteValues before opening a store
 * on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "SettingsFixture.h"
#include "settings/FactoryControlMode.h"

namespace zz {
namespace {

class FactoryControlModeTest : public test::SettingsFixture {};

TEST_F(FactoryControlModeTest, ReadsTheSettingOnFirstUseNotAtConstruction) {
    WriteValues("\"Control Mode\"=dword:00000000\n");
    SettingsStore store(file);
    FactoryControlMode mode(store);
    // Written after construction but before Value, and the new value is seen.
    ASSERT_TRUE(store.WriteNumber(kSetControlMode, 1));  // changed before the first use
    EXPECT_EQ(mode.Value(), 1);
    ASSERT_TRUE(store.WriteNumber(kSetControlMode, 0));  // later changes are not seen
    // The store now holds 0, but IsOn still answers from the cached 1.
    EXPECT_TRUE(mode.IsOn());
}

TEST_F(FactoryControlModeTest, OnAndExactlyOneDifferForOtherStoredNumbers) {
    struct Case {
        const char* stored;
        int value;
        bool on;
        bool exactlyOne;
    };
    const Case cases[] = {
        {"", 0, false, false},  // no value: default 0
        {"\"Control Mode\"=dword:00000000\n", 0, false, false},
        {"\"Control Mode\"=dword:00000001\n", 1, true, true},
        {"\"Control Mode\"=dword:00000002\n", 2, true, false},
        {"\"Control Mode\"=dword:ffffffff\n", -1, true, false},
        {"\"Control Mode\"=\"1\"\n", 1, true, true},
    };
    for (const Case& c : cases) {
        WriteValues(c.stored);
        SettingsStore store(file);
        FactoryControlMode mode(store);
        EXPECT_EQ(mode.Value(), c.value) << c.stored;
        EXPECT_EQ(mode.IsOn(), c.on) << c.stored;
        EXPECT_EQ(mode.IsExactlyOne(), c.exactlyOne) << c.stored;
    }
}

TEST_F(FactoryControlModeTest, ToggleGivesOneOrZeroAndStoreWritesTheValueThen) {
    WriteValues("\"Control Mode\"=dword:00000002\n");
    {
        SettingsStore store(file);
        FactoryControlMode mode(store);
        // Toggle gives 0 from any nonzero value and 1 from zero.
        mode.Toggle();  // 2 counts as on: the toggle turns it off
        EXPECT_EQ(mode.Value(), 0);
        mode.Toggle();
        EXPECT_EQ(mode.Value(), 1);
        EXPECT_TRUE(mode.IsExactlyOne());
        // Nothing is written until program end.
        EXPECT_EQ(store.ReadNumberOr(kSetControlMode, 0), 2);
        EXPECT_TRUE(mode.Store());
    }
    SettingsStore next(file);
    EXPECT_TRUE(next.PreviousRunEndedNormally());
    FactoryControlMode mode(next);
    EXPECT_EQ(mode.Value(), 1);
    mode.Set(7);
    EXPECT_TRUE(mode.Store());
    // Store writes through this store, so a read right after returns 7.
    EXPECT_EQ(next.ReadNumberOr(kSetControlMode, 0), 7);
}

TEST_F(FactoryControlModeTest, StoringAnUnusedFlagKeepsTheStoredValue) {
    WriteValues("\"Control Mode\"=dword:00000002\n");
    SettingsStore store(file);
    FactoryControlMode mode(store);
    // Storing a flag that was never read or changed succeeds and leaves the stored 2 in place.
    EXPECT_TRUE(mode.Store());
    EXPECT_EQ(store.ReadNumberOr(kSetControlMode, 0), 2);
}

}  // namespace
}  // namespace zz
