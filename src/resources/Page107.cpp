/*
 * Builds page 107, "Factory A", factory-only and without controls.
 */
#include "resources/PageBuilder.h"
#include "resources/Pages.h"

namespace zz {

PageSpec Page107() {
    PageBuilder p(107, "Factory A", /*factoryOnly=*/true);
    return p.Take();
}

}  // namespace zz
