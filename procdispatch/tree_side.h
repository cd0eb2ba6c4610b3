// proctree's side: the selection tree, which keeps an entry for the requests
// taken from even-numbered input queues, keyed by `selezione`, each key once
// with the text of the first request that brought it. Never rebalanced, so
// its shape follows the order of insertion and keys arriving in order make a
// chain: every walk is a loop.
#pragma once

#include "console/console.h"
#include "picture/picture.h"
#include "program.h"
#include "records.h"
#include "structures/tree.h"
#include "texts.h"

namespace procdispatch {

// The tree owns its entries; its index finds a key's place without descending.
using EntryTree = common::IndexedTree<TreeEntry, &TreeEntry::selezione>;

// proctree's side of the dispatcher (a DispatchSide): its menu, and the tree
// of entries for the requests of even-numbered input queues, printed for
// choice 1.
struct TreeSide {
    static constexpr common::MenuTexts PROGRAM_TEXTS{PROCTREE_MENU};

    EntryTree tree;  // its entries refer to the texts in the pool

    // Notes a request the dispatch took from an even-numbered input queue:
    // hangs a new entry with its key and text where the search for the key
    // ends; does nothing when the key is already in the tree.
    void note(const Request& request);
    // Choice 1: the whole tree under its header, greatest key first, or the
    // text of an empty tree.
    void show(common::Console& console) const;
    // The tree, for the pictures.
    void draw(common::Picture& picture) const {
        picture.tree("tree_root", -1, tree.root(), ordered_key_text_fields<TreeEntry>);
    }
};

}  // namespace procdispatch
