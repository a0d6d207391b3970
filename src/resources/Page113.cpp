/*
 * Builds page 113, "User B", as a page with no controls.
 */
#include "resources/PageBuilder.h"
#include "resources/Pages.h"

namespace zz {

PageSpec Page113() {
    PageBuilder p(113, "User B");
    return p.Take();
}

}  // namespace zz
