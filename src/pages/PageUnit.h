#pragma once
// One Part of the page feature logic. A unit names the control ids it owns as constants at the
// top of its header and, per routed event, answers which of them are its own (Owned); the page
// logic hands each routed event to the one unit that owns the id. Units never include each
// other: a rule that several of them use lives in a small unit of its own (WhiteBalanceList,
// ExposureLimits, SequencerRules), and other pages' controls are reached by id through the
// PageContext.
#include <array>
#include <cstddef>
#include <span>
#include <type_traits>

#include "binding/PageHooks.h"
#include "pages/PageContext.h"

namespace zz {

namespace detail {
template <typename Part>
constexpr size_t IdCount() {
    if constexpr (std::is_same_v<Part, int>)
        return 1;
    else
        return std::tuple_size_v<Part>;
}
}  // namespace detail

// One array of the given id constants and id arrays, in order: an event's id list is built from
// the named ids instead of repeating their numbers.
template <typename... Parts>
constexpr auto JoinIds(const Parts&... parts) {
    std::array<int, (detail::IdCount<Parts>() + ...)> ids{};
    size_t next = 0;
    const auto add = [&](const auto& part) {
        if constexpr (std::is_same_v<std::decay_t<decltype(part)>, int>) {
            ids[next++] = part;
        } else {
            for (const int id : part) ids[next++] = id;
        }
    };
    (add(parts), ...);
    return ids;
}

class PageUnit {
public:
    explicit PageUnit(PageContext& ctx) : ctx_(ctx) {}
    virtual ~PageUnit() = default;
    PageUnit(const PageUnit&) = delete;
    PageUnit& operator=(const PageUnit&) = delete;

    // The unit's name, for the routing test's messages.
    virtual const char* Name() const = 0;
    // The ids whose event of this kind the unit handles (empty: none).
    virtual Ids Owned(PageEvent event) const = 0;
    // Whether the unit handles this event for this id.
    bool Handles(PageEvent event, int ctrlId) const { return Has(Owned(event), ctrlId); }

    // ---- Routed events: called only with ids the unit owns for that event ------------------
    virtual void ReplaceListChange(int /*ctrlId*/) {}
    virtual void BeforeListChange(int /*ctrlId*/) {}
    virtual void AfterListChange(int /*ctrlId*/) {}
    virtual void AfterCheckClick(int /*ctrlId*/) {}
    virtual void ButtonAction(int /*ctrlId*/) {}
    // false refuses the value.
    virtual bool RoiFitCheck(int /*ctrlId*/, int /*value*/) { return true; }
    virtual bool SequencerEntryFitCheck(int /*ctrlId*/, int /*value*/) { return true; }

    // ---- Asked of every unit; each touches only its own ids ------------------------------
    // A committed edit value after the dispatcher's own step rules.
    virtual void AdjustEditValue(int /*ctrlId*/, int& /*value*/) {}
    // A spinner range after the built-in range and the reloader's overrides.
    virtual void OverrideSpinRange(int /*ctrlId*/, int& /*minValue*/, int& /*maxValue*/) {}
    // Reload: what the identified model shows, enables and lists.
    virtual void ApplyModelLayout() {}
    // Reload: item codes the reloader's own table does not cover.
    virtual void SetUpListItemData() {}

protected:
    PageContext& ctx_;
};

}  // namespace zz
