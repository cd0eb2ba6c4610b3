// proctree's selection tree: the requests taken from even-numbered input
// queues, keyed by `selezione`, each key once with the text of the first
// request that brought it. Never rebalanced, so its shape follows the order of
// insertion and keys arriving in order make a chain: every walk is a loop.
#pragma once

#include <cstdint>

#include "console.h"
#include "picture.h"
#include "program.h"
#include "requests.h"
#include "texts.h"
#include "tree.h"

namespace procdispatch {

struct TreeEntry {
    std::int32_t selezione = 0;
    const DataText* dati = nullptr;  // the request's text, in the text pool
    TreeEntry* right = nullptr;      // greater keys
    TreeEntry* left = nullptr;       // smaller keys
};

// The tree owns its entries.
using EntryTree = common::OwningTree<TreeEntry>;

// Hangs a new entry with `request`'s key and text where the search for the key
// ends; does nothing when the key is already in the tree.
void insert_in_tree(EntryTree& tree, const Request& request);

// One line per entry of the subtree under `entry`, greatest key first.
void print_tree(common::Console& console, const TreeEntry* entry);

// Choice 1 of proctree: the whole tree under its header, or the text of an empty tree.
void show_tree(common::Console& console, const EntryTree& tree);

// proctree's side of the dispatcher (a DispatchSide): its menu, and the tree
// of entries for the requests of even-numbered input queues, printed for
// choice 1.
struct TreeSide {
    static constexpr common::MenuTexts PROGRAM_TEXTS{PROCTREE_MENU};

    EntryTree tree;  // its entries refer to the texts in the pool

    // Notes a request the dispatch took from an even-numbered input queue.
    void note(const Request& request) { insert_in_tree(tree, request); }
    // Choice 1.
    void show(common::Console& console) const { show_tree(console, tree); }
    // The tree, for the pictures.
    void draw(common::Picture& picture) const {
        picture.tree(
            "tree_root", -1, tree.root, [](common::RecordFields& fields, const TreeEntry& entry) {
                fields.number("Selezione", entry.selezione, true).text("Dati", *entry.dati);
            });
    }
};

}  // namespace procdispatch
