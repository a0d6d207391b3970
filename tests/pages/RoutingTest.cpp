// Every control id the dispatcher hands to page logic has exactly one page unit that owns it,
// and every id a unit claims is one the dispatcher hands over.
#include <string>

#include "PagesFixture.h"

namespace zz::test {
namespace {

struct EventName {
    PageEvent event;
    const char* name;
};

constexpr EventName kEvents[] = {
    {PageEvent::ReplaceListChange, "ReplaceListChange"},
    {PageEvent::BeforeListChange, "BeforeListChange"},
    {PageEvent::AfterListChange, "AfterListChange"},
    {PageEvent::AfterCheckClick, "AfterCheckClick"},
    {PageEvent::ButtonAction, "ButtonAction"},
    {PageEvent::RoiFitCheck, "RoiFitCheck"},
    {PageEvent::SequencerEntryFitCheck, "SequencerEntryFitCheck"},
};

class RoutingTest : public PagesFixture {
protected:
    void SetUp() override { Start(0, {}, false); }
};

TEST_F(RoutingTest, EveryRoutedIdHasExactlyOneOwner) {
    for (const EventName& e : kEvents) {
        const std::vector<int> ids = ControlDispatcher::RoutedIds(e.event);
        EXPECT_FALSE(ids.empty()) << e.name;
        for (int id : ids) {
            const std::vector<PageUnit*> owners = Logic().OwnersOf(e.event, id);
            std::string names;
            for (PageUnit* unit : owners) names += std::string(" ") + unit->Name();
            EXPECT_EQ(owners.size(), 1u) << e.name << " " << id << " owned by:" << names;
        }
    }
}

TEST_F(RoutingTest, UnitsClaimOnlyRoutedIds) {
    for (const EventName& e : kEvents) {
        const std::vector<int> routed = ControlDispatcher::RoutedIds(e.event);
        for (PageUnit* unit : Logic().Units()) {
            for (int id : unit->Owned(e.event)) {
                EXPECT_TRUE(Has(routed, id)) << unit->Name() << " claims " << e.name << " " << id
                                             << ", which the dispatcher never hands over";
            }
        }
    }
}

TEST_F(RoutingTest, RoutedIdsNameControlsOrTableRows) {
    // A typo in a routing list would leave a control without its logic.
    for (const EventName& e : kEvents) {
        for (int id : ControlDispatcher::RoutedIds(e.event)) {
            EXPECT_TRUE(Model().Exists(id) || Table().FindRow(id) >= 0) << e.name << " " << id;
        }
    }
}

}  // namespace
}  // namespace zz::test
