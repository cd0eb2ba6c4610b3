// Walks over binary search trees linked through `left` and `right`, and the
// trees that own their nodes, plain or with an index.
//
// The trees are never rebalanced, so keys arriving in order build a chain as
// deep as the tree is large: every walk here is a loop, never a recursion, and
// releasing a tree needs no extra memory at all.
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "key_index.h"

namespace common {

// Follows the search from the link `link` and returns the link that holds the
// node for which `compare(node)` is 0, or the empty link where such a node
// would hang. `compare` answers negative to go left, positive to go right.
template <class Node, class Compare>
Node** find_link(Node** link, const Compare& compare) {
    while (*link != nullptr) {
        int order = compare(**link);
        if (order == 0) break;
        link = order < 0 ? &(*link)->left : &(*link)->right;
    }
    return link;
}

// The node for which `compare(node)` is 0, or null: `find_link` for a tree
// that is only read.
template <class Node, class Compare>
const Node* find_node(const Node* node, const Compare& compare) {
    while (node != nullptr) {
        int order = compare(*node);
        if (order == 0) break;
        node = order < 0 ? node->left : node->right;
    }
    return node;
}

// Visits every node in ascending order (left subtree, node, right subtree).
template <class Node, class Visit>
void walk_ascending(Node* root, const Visit& visit) {
    std::vector<Node*> pending;
    Node* node = root;
    while (node != nullptr || !pending.empty()) {
        for (; node != nullptr; node = node->left) pending.push_back(node);
        node = pending.back();
        pending.pop_back();
        visit(*node);
        node = node->right;
    }
}

// Visits every node in descending order (right subtree, node, left subtree).
template <class Node, class Visit>
void walk_descending(Node* root, const Visit& visit) {
    std::vector<Node*> pending;
    Node* node = root;
    while (node != nullptr || !pending.empty()) {
        for (; node != nullptr; node = node->right) pending.push_back(node);
        node = pending.back();
        pending.pop_back();
        visit(*node);
        node = node->left;
    }
}

// Deletes every node of the tree. Each left child is rotated up until the
// node at the top has none, then that node goes: no stack, no recursion.
template <class Node>
void delete_tree(Node* root) {
    while (root != nullptr) {
        if (Node* child = root->left) {
            root->left = child->right;
            child->right = root;
            root = child;
        } else {
            Node* rest = root->right;
            delete root;
            root = rest;
        }
    }
}

// An owning search tree with its index: the tree keeps exactly the shape that
// plain descent from the root gives (each key once, hung where the search for
// it ends), but a node is found, and a new one hung, through a KeyIndex of the
// keys in O(log n), never by descending the tree, so keys arriving in order
// cost no more than keys in any other order. `KeyField` names the node's key
// member (`&Entry::key`); keys compare as `key_order` does.
//
// Where the descent would end: a new key's parent is its in-order predecessor
// when that one has no right child, and otherwise its successor, which then
// has no left child (the one of the two that is deeper in the tree).
template <class Node, auto KeyField>
class IndexedTree final : public AuditedIndex {
  public:
    using Key = std::remove_cvref_t<decltype(std::declval<Node&>().*KeyField)>;

    IndexedTree() = default;
    IndexedTree(IndexedTree&& other) noexcept
        : root_(std::exchange(other.root_, nullptr)), index_(std::move(other.index_)) {}
    IndexedTree& operator=(IndexedTree&& other) noexcept {
        if (this != &other) {
            delete_tree(std::exchange(root_, std::exchange(other.root_, nullptr)));
            index_ = std::move(other.index_);
        }
        return *this;
    }
    ~IndexedTree() { delete_tree(root_); }

    // The root, null when the tree is empty: to walk the tree or draw it.
    // Nodes are hung only by find_or_adopt, which keeps the index in step.
    const Node* root() const { return root_; }
    bool empty() const { return root_ == nullptr; }
    std::size_t size() const { return index_.size(); }

    // The node whose key is `key`, or null. Its fields other than the key and
    // the links are the caller's to change.
    Node* find(const Key& key) { return index_.find(key); }
    const Node* find(const Key& key) const { return index_.find(key); }

    // What linking found: the node holding the key, and whether it is the new one.
    struct Linked {
        Node* node;
        bool made;
    };

    // The node with `key`; when there is none, the node `make()` hands over
    // (a std::unique_ptr, its key equal to `key`, no children), which the tree
    // takes over and hangs where plain descent would hang it.
    template <class Make>
    Linked find_or_adopt(const Key& key, const Make& make) {
        Node* fresh = nullptr;
        auto place = index_.insert(key, [&] { return fresh = make().release(); });
        if (place.found != nullptr) return {place.found, false};
        assert(key_order(fresh->*KeyField, key) == 0 && !fresh->left && !fresh->right);
        if (place.below != nullptr && place.below->right == nullptr) {
            place.below->right = fresh;
        } else if (place.above != nullptr) {
            assert(place.above->left == nullptr);
            place.above->left = fresh;
        } else {
            assert(root_ == nullptr);
            root_ = fresh;
        }
        return {fresh, true};
    }

    // The index, for the checks: every node with its key, ascending.
    const KeyIndex<Node, KeyOf<Node, KeyField>>& index() const { return index_; }

    // Null when the index holds exactly the tree's nodes, each under its own
    // key, in the tree's in-order, and is a sound B-tree; otherwise what is
    // wrong (for the checks and the fuzz targets: O(n)).
    const char* audit() const override {
        if (const char* fault = index_.check()) return fault;
        std::vector<const Node*> indexed;
        index_.walk([&](bool, const Node* node) { indexed.push_back(node); });
        std::size_t at = 0;
        const char* fault = nullptr;
        walk_ascending(root_, [&](const Node& node) {
            if (fault == nullptr && (at >= indexed.size() || indexed[at] != &node)) {
                fault = "the index does not hold the tree's nodes in the tree's order";
            }
            ++at;
        });
        if (fault == nullptr && at != indexed.size())
            fault = "the index holds nodes the tree lacks";
        return fault;
    }
    bool index_agrees() const { return audit() == nullptr; }

  private:
    Node* root_ = nullptr;
    KeyIndex<Node, KeyOf<Node, KeyField>> index_;
};

}  // namespace common
