#include "resources/PageBuilder.h"
#include "resources/Pages.h"

namespace zz {

PageSpec Page125() {
    PageBuilder p(125, "User E");
    return p.Take();
}

}  // namespace zz
