#include "layouts/Inventory.h"

#include "layouts/Pages.h"

namespace zz {

const std::vector<PageSpec>& PageInventory() {
    // Built once on first use and never changed: every caller reads the same data.
    static const std::vector<PageSpec> pages = {
        MainWindowPage(), UserAPage(),    UserBPage(), UserCPage(),
        UserDPage(),      UntabbedPage(), UserEPage(), FactoryAPage(),
    };
    return pages;
}

const PageSpec* FindPage(int dialogId) {
    for (const PageSpec& page : PageInventory())
        if (page.dialogId == dialogId) return &page;
    return nullptr;
}

const ControlSpec* FindControlSpec(int ctrlId, int* dialogIdOut) {
    const std::vector<PageSpec>& pages = PageInventory();
    auto search = [&](const PageSpec& page) -> const ControlSpec* {
        for (const ControlSpec& control : page.controls) {
            if (control.id == ctrlId) {
                if (dialogIdOut != nullptr) *dialogIdOut = page.dialogId;
                return &control;
            }
        }
        return nullptr;
    };
    // The tab pages come first, the main window's own children last, as the logic looks them up.
    for (std::size_t i = 1; i < pages.size(); ++i)
        if (const ControlSpec* found = search(pages[i])) return found;
    if (!pages.empty())
        if (const ControlSpec* found = search(pages[0])) return found;
    return nullptr;
}

}  // namespace zz
