// The selection tree: insertion by key, the descending print.
#include "selection_tree.h"

namespace procdispatch {

void insert_in_tree(EntryTree& tree, const Request& request) {
    const std::int32_t key = request.selezione;
    TreeEntry** link = common::find_link(&tree.root, [key](const TreeEntry& e) {
        return key < e.selezione ? -1 : (key > e.selezione ? 1 : 0);
    });
    if (*link != nullptr) return;  // the key keeps the text of its first request
    *link = new TreeEntry{key, request.dati, nullptr, nullptr};
}

void print_tree(common::Console& console, const TreeEntry* entry) {
    common::walk_descending(entry, [&](const TreeEntry& e) {
        console.print(TREE_LINE_FORMAT, e.selezione, e.dati->c_str());
    });
}

void show_tree(common::Console& console, const EntryTree& tree) {
    if (tree.empty()) {
        console.write(TREE_EMPTY_TEXT);
        return;
    }
    console.write(TREE_HEADER);
    print_tree(console, tree.root);
}

}  // namespace procdispatch
