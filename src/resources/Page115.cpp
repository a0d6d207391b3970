/*
 * Builds the spec of page 115, titled "User D", and takes it from the builder without adding any
 * controls.
 */
#include "resources/PageBuilder.h"
#include "resources/Pages.h"

namespace zz {

PageSpec Page115() {
    PageBuilder p(115, "User D");
    return p.Take();
}

}  // namespace zz
