#include "resources/PageBuilder.h"
#include "resources/Pages.h"

namespace zz {

PageSpec Page114() {
    PageBuilder p(114, "User C");
    return p.Take();
}

}  // namespace zz
