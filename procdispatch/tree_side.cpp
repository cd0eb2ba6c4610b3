// The selection tree: insertion by key, the descending print.
#include "tree_side.h"

#include <cstdint>

namespace procdispatch {

void TreeSide::note(const Request& request) {
    const std::int32_t key = request.selezione;
    // A key already there keeps the text of its first request.
    tree.find_or_adopt(key, [&] {
        return std::make_unique<TreeEntry>(TreeEntry{key, request.dati, nullptr, nullptr});
    });
}

void TreeSide::show(common::Console& console) const {
    if (tree.empty()) {
        console.write(TREE_EMPTY_TEXT);
        return;
    }
    console.write(TREE_HEADER);
    common::walk_descending(tree.root(), [&](const TreeEntry& e) {
        console.print(TREE_LINE_FORMAT, e.selezione, e.dati->c_str());
    });
}

}  // namespace procdispatch
