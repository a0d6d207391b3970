#pragma once
// The binding layer names its groups of control ids as constant lists (staged fields, lists
// that replace their entries, rows the read-all pass skips, ...); this asks one of them.
#include <algorithm>
#include <initializer_list>

namespace zz {

// True when id is one of ids.
inline bool Contains(std::initializer_list<int> ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace zz
