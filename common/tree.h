// Walks over binary search trees linked through `left` and `right`.
//
// The trees are never rebalanced, so keys arriving in order build a chain as
// deep as the tree is large: every walk here is a loop, never a recursion, and
// releasing a tree needs no extra memory at all.
#pragma once

#include <utility>
#include <vector>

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

// A search tree that owns its nodes: every node hanging from `root` is deleted
// with it. Move-only; a tree moved from is empty.
template <class Node>
struct OwningTree {
    Node* root = nullptr;

    OwningTree() = default;
    OwningTree(OwningTree&& other) noexcept : root(std::exchange(other.root, nullptr)) {}
    OwningTree& operator=(OwningTree&& other) noexcept {
        if (this != &other) delete_tree(std::exchange(root, std::exchange(other.root, nullptr)));
        return *this;
    }
    ~OwningTree() { delete_tree(root); }

    bool empty() const { return root == nullptr; }
};

}  // namespace common
