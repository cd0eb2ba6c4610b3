// TreeIndex: a B-tree from keys to the nodes of an unbalanced search tree, so
// that the tree is searched and grown in O(log n) whatever order its keys came in.
//
// The index only grows (the trees it serves never lose a node) and holds each
// key once. Its nodes are wide (a few hundred bytes, the keys side by side), so
// a look-up in a million keys touches four or five of them and misses the cache
// a dozen times, where a binary tree would miss it twenty times or more. Each
// entry is a probe of its key and the node: the key itself when it is an
// integer or a text of at most eight bytes, and otherwise the text's first
// eight bytes, the node's own key deciding only between texts that share them.
// So an entry takes sixteen bytes whatever the key, and the index reads a node
// only to tell apart two keys with the same first eight bytes.
//
// Costs: find, neighbours and insert O(log n); a node of the index is allocated
// once per few dozen keys (none per key). A node that overflows at its right
// end (keys arriving in ascending order) keeps all but the new key, and one that
// overflows at its left end keeps all but the new one too, so sorted keys fill
// the index almost completely; random keys fill it to about two thirds.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "text.h"

namespace common {

// The three-way order the trees' descents use: strcmp order for text fields,
// numeric order for integers.
template <std::size_t N>
int key_order(const Text<N>& a, const Text<N>& b) {
    return compare(a, b);
}
template <std::integral T>
int key_order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// What the index keeps of a key: the integer itself, whole.
template <class Key>
struct KeyProbe {
    using Type = Key;
    static constexpr bool WHOLE = true;
    static Type of(const Key& key) { return key; }
};

// What the index keeps of a text: its first eight bytes as one big-endian
// number, which orders as strcmp does (the zero padding is the terminator);
// the whole text when it has no more than eight bytes.
template <std::size_t N>
struct KeyProbe<Text<N>> {
    using Type = std::uint64_t;
    static constexpr bool WHOLE = N <= 8;
    static Type of(const Text<N>& key) {
        Type probe = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            probe = probe << 8 | (i < N ? static_cast<std::uint8_t>(key.bytes[i]) : 0U);
        }
        return probe;
    }
};

// `Node` is the tree's node, `KeyField` the member holding its key.
template <class Node, auto KeyField>
class TreeIndex {
  public:
    using Key = std::remove_cvref_t<decltype(std::declval<Node&>().*KeyField)>;
    using Value = Node*;

    // What a search finds: the node of the key itself, or (when the key is
    // absent) the nodes of the greatest key below it and of the least key
    // above it; each is null when there is none.
    struct Place {
        Value found = nullptr;
        Value below = nullptr;
        Value above = nullptr;
    };

    TreeIndex() = default;
    TreeIndex(TreeIndex&& other) noexcept
        : root_(std::exchange(other.root_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    TreeIndex& operator=(TreeIndex&& other) noexcept {
        if (this != &other) {
            release();
            root_ = std::exchange(other.root_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~TreeIndex() { release(); }

    std::size_t size() const { return size_; }

    // The node of `key`, or null when the index does not hold it.
    Value find(const Key& key) const { return search(key, nullptr).found; }

    // Searches `key` and, when it is absent, adds it with the node `make()`
    // returns (not null, its key equal to `key`). Returns what the search found before the
    // insertion: `found` is set when the key was there already (then nothing changes).
    template <class Make>
    Place insert(const Key& key, const Make& make) {
        Path path;
        Place place = search(key, &path);
        if (place.found == nullptr) add(path, key, make());
        return place;
    }

    // Every node in ascending order of its key, with whether the entry's probe
    // is its key's (the checks: every node under its own key).
    template <class Visit>
    void walk(const Visit& visit) const {
        // A node and how many of its children were visited; an inner node's
        // entry i comes between its children i and i + 1.
        std::vector<std::pair<const IndexNode*, int>> pending;
        if (root_ != nullptr) pending.emplace_back(root_, 0);
        while (!pending.empty()) {
            const IndexNode* node = pending.back().first;
            const int i = pending.back().second;
            if (node->leaf) {
                for (int k = 0; k < node->count; ++k) visit_entry(*node, k, visit);
                pending.pop_back();
                continue;
            }
            if (i > 0 && i - 1 < node->count) visit_entry(*node, i - 1, visit);
            if (i <= node->count) {
                pending.back().second = i + 1;
                pending.emplace_back(static_cast<const Inner*>(node)->children[i], 0);
            } else {
                pending.pop_back();
            }
        }
    }

  private:
    using Probe = KeyProbe<Key>;
    using ProbeType = typename Probe::Type;

    // Room for a few hundred bytes of entries per node, and at least eight.
    static constexpr int WIDTH = 480 / (sizeof(ProbeType) + sizeof(Value)) < 8
                                     ? 8
                                     : static_cast<int>(480 / (sizeof(ProbeType) + sizeof(Value)));
    static constexpr int MAX_DEPTH = 40;  // 8^40 keys: more than any memory holds

    struct IndexNode {
        std::uint16_t count = 0;
        bool leaf = true;
        ProbeType keys[WIDTH];
        Value values[WIDTH];
    };
    struct Inner : IndexNode {
        IndexNode* children[WIDTH + 1];
    };
    struct Step {
        IndexNode* node;
        int position;  // where the key goes among the node's entries
    };
    struct Path {
        Step steps[MAX_DEPTH];
        int depth = 0;
    };

    // The order of entry `k` of `node` against `key`, whose probe is `probe`.
    static int order(const IndexNode& node, int k, ProbeType probe, const Key& key) {
        if (node.keys[k] != probe) return node.keys[k] < probe ? -1 : 1;
        if constexpr (Probe::WHOLE) {
            return 0;
        } else {
            return key_order(node.values[k]->*KeyField, key);
        }
    }

    template <class Visit>
    static void visit_entry(const IndexNode& node, int k, const Visit& visit) {
        visit(node.keys[k] == Probe::of(node.values[k]->*KeyField), node.values[k]);
    }

    // The first position whose key is not below `key`.
    static int lower_bound(const IndexNode& node, ProbeType probe, const Key& key) {
        int low = 0, high = node.count;
        while (low < high) {
            const int middle = (low + high) / 2;
            if (order(node, middle, probe, key) < 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    }

    // The descent: each level narrows the neighbours (a child's keys all lie
    // between the two entries around it), the leaf gives the closest ones.
    Place search(const Key& key, Path* path) const {
        Place place;
        const ProbeType probe = Probe::of(key);
        for (IndexNode* node = root_; node != nullptr;) {
            const int i = lower_bound(*node, probe, key);
            if (i < node->count && order(*node, i, probe, key) == 0) {
                place.found = node->values[i];
                return place;
            }
            if (i > 0) place.below = node->values[i - 1];
            if (i < node->count) place.above = node->values[i];
            if (path != nullptr) path->steps[path->depth++] = {node, i};
            node = node->leaf ? nullptr : static_cast<Inner*>(node)->children[i];
        }
        return place;
    }

    // Puts `key` and `value` at the end of the search's path, splitting full
    // nodes from the leaf up; a split of the root makes a new root.
    void add(const Path& path, const Key& whole_key, Value value) {
        ProbeType key = Probe::of(whole_key);
        ++size_;
        if (root_ == nullptr) {
            root_ = new IndexNode;
            root_->keys[0] = key;
            root_->values[0] = value;
            root_->count = 1;
            return;
        }
        IndexNode* right_child = nullptr;  // the node right of the entry carried up
        for (int level = path.depth - 1; level >= 0; --level) {
            IndexNode* node = path.steps[level].node;
            const int at = path.steps[level].position;
            if (node->count < WIDTH) {
                place_entry(node, at, key, value, right_child);
                return;
            }
            IndexNode* right = split(node, at, key, value, right_child);  // key, value: the median
            right_child = right;
        }
        Inner* top = new Inner;
        top->leaf = false;
        top->count = 1;
        top->keys[0] = key;
        top->values[0] = value;
        top->children[0] = root_;
        top->children[1] = right_child;
        root_ = top;
    }

    // Inserts an entry at `at` of a node with room, its right child after it.
    static void place_entry(IndexNode* node, int at, ProbeType key, Value value,
                            IndexNode* right_child) {
        for (int k = node->count; k > at; --k) {
            node->keys[k] = node->keys[k - 1];
            node->values[k] = node->values[k - 1];
        }
        node->keys[at] = key;
        node->values[at] = value;
        if (!node->leaf) {
            IndexNode** children = static_cast<Inner*>(node)->children;
            for (int k = node->count + 1; k > at + 1; --k) children[k] = children[k - 1];
            children[at + 1] = right_child;
        }
        ++node->count;
    }

    // Splits a full node that receives one more entry at `at`: the node keeps
    // the entries left of the median, a new node takes those right of it, and
    // `key`/`value` become the median, to be carried up. An entry that lands at
    // either end leaves the other side full (sorted keys fill the index).
    static IndexNode* split(IndexNode* node, int at, ProbeType& key, Value& value,
                            IndexNode* right_child) {
        ProbeType keys[WIDTH + 1];
        Value values[WIDTH + 1];
        IndexNode* children[WIDTH + 2];
        const bool leaf = node->leaf;
        for (int k = 0, from = 0; k <= WIDTH; ++k) {
            if (k == at) {
                keys[k] = key;
                values[k] = value;
            } else {
                keys[k] = node->keys[from];
                values[k] = node->values[from];
                ++from;
            }
        }
        if (!leaf) {
            IndexNode** old = static_cast<Inner*>(node)->children;
            for (int k = 0, from = 0; k <= WIDTH + 1; ++k) {
                children[k] = k == at + 1 ? right_child : old[from++];
            }
        }
        const int median = at == WIDTH ? WIDTH - 1 : (at == 0 ? 1 : WIDTH / 2);
        IndexNode* right = leaf ? new IndexNode : new Inner;
        right->leaf = leaf;
        node->count = static_cast<std::uint16_t>(median);
        right->count = static_cast<std::uint16_t>(WIDTH - median);
        for (int k = 0; k < median; ++k) {
            node->keys[k] = keys[k];
            node->values[k] = values[k];
        }
        for (int k = median + 1; k <= WIDTH; ++k) {
            right->keys[k - median - 1] = keys[k];
            right->values[k - median - 1] = values[k];
        }
        if (!leaf) {
            IndexNode** left_children = static_cast<Inner*>(node)->children;
            IndexNode** right_children = static_cast<Inner*>(right)->children;
            for (int k = 0; k <= median; ++k) left_children[k] = children[k];
            for (int k = median + 1; k <= WIDTH + 1; ++k)
                right_children[k - median - 1] = children[k];
        }
        key = keys[median];
        value = values[median];
        return right;
    }

    // Frees every node, children before their parent, with an explicit stack.
    void release() {
        std::vector<IndexNode*> pending;
        if (root_ != nullptr) pending.push_back(root_);
        while (!pending.empty()) {
            IndexNode* node = pending.back();
            pending.pop_back();
            if (node->leaf) {
                delete node;
                continue;
            }
            Inner* inner = static_cast<Inner*>(node);
            for (int k = 0; k <= inner->count; ++k) pending.push_back(inner->children[k]);
            delete inner;
        }
        root_ = nullptr;
        size_ = 0;
    }

    IndexNode* root_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace common
