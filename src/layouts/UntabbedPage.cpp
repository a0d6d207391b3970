#include "layouts/PageBuilder.h"
#include "layouts/Pages.h"

namespace zz {

// Created with the others but never given a tab; it holds no controls.
PageSpec UntabbedPage() {
    PageBuilder p(123, "User E", /*factoryOnly=*/false, /*hasTab=*/false);
    return p.Take();
}

}  // namespace zz
