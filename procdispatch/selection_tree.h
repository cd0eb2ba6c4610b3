// proctree's selection tree: the requests taken from even-numbered input
// queues, keyed by `selezione`, each key once with the text of the first
// request that brought it. Never rebalanced, so its shape follows the order of
// insertion and keys arriving in order make a chain: every walk is a loop.
#pragma once

#include <cstdint>

#include "console.h"
#include "dispatch_texts.h"
#include "requests.h"

namespace procdispatch {

struct TreeEntry {
    std::int32_t selezione = 0;
    const DataText* dati = nullptr;  // the request's text, shared, not owned
    TreeEntry* right = nullptr;      // greater keys
    TreeEntry* left = nullptr;       // smaller keys
};

// Hangs a new entry with `request`'s key and text where the search for the key
// ends; does nothing when the key is already in the tree.
void insert_in_tree(TreeEntry*& tree_root, const Request& request);

// One line per entry of the subtree under `entry`, greatest key first.
void print_tree(common::Console& console, const TreeEntry* entry);

// Choice 1 of proctree: the whole tree under its header, or the text of an empty tree.
void show_tree(common::Console& console, const TreeEntry* tree_root);

// The second structure of proctree, as the dispatcher's menu and dispatch see it.
struct SelectionTree {
    static constexpr const common::MenuTexts& MENU = PROCTREE_MENU;

    TreeEntry* tree_root = nullptr;

    SelectionTree() = default;
    SelectionTree(const SelectionTree&) = delete;
    SelectionTree& operator=(const SelectionTree&) = delete;
    ~SelectionTree();  // releases every entry, not the texts

    void enter(const Request& request) { insert_in_tree(tree_root, request); }
    void show(common::Console& console) const { show_tree(console, tree_root); }
};

}  // namespace procdispatch
