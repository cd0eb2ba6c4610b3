// The selection tree: insertion by key, the descending print.
#include "tree_side.h"

#include <cstdint>

namespace procdispatch {

void TreeSide::note(const Request& request) {
    const std::int32_t key = request.selezione;
    TreeEntry** link = common::find_link(&tree.root, [key](const TreeEntry& e) {
        return key < e.selezione ? -1 : (key > e.selezione ? 1 : 0);
    });
    if (*link != nullptr) return;  // the key keeps the text of its first request
    *link = new TreeEntry{key, request.dati, nullptr, nullptr};
}

void TreeSide::show(common::Console& console) const {
    if (tree.empty()) {
        console.write(TREE_EMPTY_TEXT);
        return;
    }
    console.write(TREE_HEADER);
    common::walk_descending(tree.root, [&](const TreeEntry& e) {
        console.print(TREE_LINE_FORMAT, e.selezione, e.dati->c_str());
    });
}

}  // namespace procdispatch
