// KeyIndex: a B-tree from keys to records, kept beside a list or a tree of
// those records, so that a key is found, added and taken out in O(log n)
// whatever order the keys come in. It is how a place in the structure is
// found, and is never shown.
//
// Each key is held once, with one record. Its nodes are wide (a few hundred
// bytes, the keys side by side), so a look-up in a million keys touches four
// or five of them and misses the cache a dozen times, where a binary tree
// would miss it twenty times or more. Each entry is a probe of its key and the
// record: the key itself when it is an integer or a text of at most eight
// bytes, and otherwise the text's first eight bytes, the record's own key
// deciding only between keys that share them. So an entry takes twelve or
// sixteen bytes whatever the key, a node is allocated once per few dozen keys
// (none per key), and a record is read only to tell apart two keys with the
// same probe.
//
// Costs: find, the neighbours, insert and erase O(log n). A node that
// overflows at its right end (keys arriving in ascending order) keeps all but
// the new key, and one that overflows at its left end keeps all but the new
// one too, so sorted keys fill the index almost completely; random keys fill
// it to about two thirds. Taking keys out merges a node that falls below half
// full with a neighbour, or borrows from it, as B-trees do.
//
// `Keying` says what a record's key is and how keys compare:
//   using Key;                                      the key as the caller names it
//   using Probe;  static constexpr bool WHOLE;       what an entry keeps of a key,
//   static Probe probe(const Key&);                  and whether that decides alone
//   static Probe probe_of(const Record&);
//   static int order(const Record&, const Key&);     the record's key against a key
// `KeyOf<Record, &Record::field>` (or a function of the record) makes one.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "text.h"

namespace common {

// The three-way order of keys: strcmp order for text fields, numeric order
// for integers.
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

// The keying of records by one of their fields (`&Record::key`) or by what a
// function of the record returns (`&Order::key`), in `key_order`.
template <class Record, auto KeyOfRecord>
struct KeyOf {
    static decltype(auto) key(const Record& record) { return std::invoke(KeyOfRecord, record); }
    using Key = std::remove_cvref_t<decltype(key(std::declval<const Record&>()))>;
    using Probe = typename KeyProbe<Key>::Type;
    static constexpr bool WHOLE = KeyProbe<Key>::WHOLE;
    static Probe probe(const Key& k) { return KeyProbe<Key>::of(k); }
    static Probe probe_of(const Record& record) { return probe(key(record)); }
    static int order(const Record& record, const Key& k) { return key_order(key(record), k); }
};

// A structure whose index can be checked against what it indexes. Every one
// alive on this thread is on one chain, so a check can audit them all after
// each command without knowing where a program keeps them.
class AuditedIndex {
  public:
    AuditedIndex(const AuditedIndex&) = delete;
    AuditedIndex& operator=(const AuditedIndex&) = delete;

    // Null when the index and its structure agree; else what is wrong.
    virtual const char* audit() const = 0;

    // The first fault of any live index on this thread, or null.
    static const char* audit_all() {
        for (const AuditedIndex* i = first(); i != nullptr; i = i->next_) {
            if (const char* fault = i->audit()) return fault;
        }
        return nullptr;
    }

  protected:
    AuditedIndex() {
        next_ = first();
        if (next_ != nullptr) next_->prev_ = this;
        first() = this;
    }
    ~AuditedIndex() {
        (prev_ != nullptr ? prev_->next_ : first()) = next_;
        if (next_ != nullptr) next_->prev_ = prev_;
    }

  private:
    static AuditedIndex*& first() {
        static thread_local AuditedIndex* chain = nullptr;
        return chain;
    }
    AuditedIndex* prev_ = nullptr;
    AuditedIndex* next_ = nullptr;
};

template <class Record, class Keying>
class KeyIndex {
  public:
    using Key = typename Keying::Key;
    using Value = Record*;

    // What a search finds: the record of the key itself, and the records of
    // the greatest key below it and of the least key above it; each is null
    // when there is none.
    struct Place {
        Value found = nullptr;
        Value below = nullptr;
        Value above = nullptr;
    };

    KeyIndex() = default;
    KeyIndex(KeyIndex&& other) noexcept
        : root_(std::exchange(other.root_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    KeyIndex& operator=(KeyIndex&& other) noexcept {
        if (this != &other) {
            release();
            root_ = std::exchange(other.root_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~KeyIndex() { release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The record of `key`, or null when the index does not hold it.
    Value find(const Key& key) const {
        Path path;
        return search(key, path, nullptr);
    }

    // The record of `key` (or null) and the records of its neighbours.
    Place place(const Key& key) const {
        Path path;
        Place place;
        place.found = search(key, path, &place);
        return place;
    }

    // Searches `key` and, when it is absent, adds it with the record `make()`
    // returns (not null, its key equal to `key`). Returns what the search found
    // before the insertion: `found` is set when the key was there already
    // (then nothing changes).
    template <class Make>
    Place insert(const Key& key, const Make& make) {
        return update_or_insert(
            key, [](Value&) {}, make);
    }

    // Searches `key` and hands its record's slot to `change`, which may put
    // another record of the same key there, or adds the key with the record
    // `make()` returns. Returns what the search found, as insert does.
    template <class Change, class Make>
    Place update_or_insert(const Key& key, const Change& change, const Make& make) {
        Path path;
        Place place;
        place.found = search(key, path, &place);
        if (place.found != nullptr) {
            const Step& at = path.steps[path.depth - 1];
            change(at.node->values[at.position]);
        } else {
            add(path, key, make());
        }
        return place;
    }

    // Puts `record`, whose key is `key`, in the place of the record the index
    // holds for it, which must be there.
    void replace(const Key& key, Value record) {
        Path path;
        search(key, path, nullptr);
        const Step& at = path.steps[path.depth - 1];
        at.node->values[at.position] = record;
    }

    // Takes `key` out of the index; returns its record, or null (the index
    // unchanged) when it was not there.
    Value erase(const Key& key) {
        Path path;
        Value found = search(key, path, nullptr);
        if (found != nullptr) erase_found(path);
        return found;
    }

    // Every record in ascending order of its key, with whether the entry's
    // probe is its key's.
    template <class Visit>
    void walk(const Visit& visit) const {
        walk_nodes([&](const IndexNode& node, int k, int) {
            visit(node.keys[k] == Keying::probe_of(*node.values[k]), node.values[k]);
        });
    }

    // Null when the B-tree is sound: its keys strictly ascending, each
    // entry's probe its record's, every leaf at one depth, no node empty or
    // overfull, and as many entries as it counts. Otherwise what is wrong.
    // O(n), for the checks.
    const char* check() const {
        const char* fault = nullptr;
        const Record* before = nullptr;
        std::size_t entries = 0;
        int leaf_depth = -1;
        walk_nodes([&](const IndexNode& node, int k, int depth) {
            if (fault != nullptr) return;
            const Record* record = node.values[k];
            ++entries;
            if (record == nullptr) {
                fault = "an entry of the index names no record";
            } else if (node.count == 0 || node.count > WIDTH) {
                fault = "a node of the index is empty or overfull";
            } else if (node.keys[k] != Keying::probe_of(*record)) {
                fault = "an entry of the index is not under its record's key";
            } else if (node.leaf && leaf_depth >= 0 && depth != leaf_depth) {
                fault = "the leaves of the index are not all at one depth";
            } else if (before != nullptr && !ascending(*before, *record)) {
                fault = "the keys of the index are not strictly ascending";
            }
            if (node.leaf) leaf_depth = depth;
            before = record;
        });
        if (fault == nullptr && entries != size_) fault = "the index counts another number of keys";
        return fault;
    }

  private:
    using Probe = typename Keying::Probe;

    // Room for a few hundred bytes of entries per node, and at least eight;
    // four in the fuzz build, whose inputs make few keys (SWITCHSIM_NARROW_INDEX).
#ifdef SWITCHSIM_NARROW_INDEX
    static constexpr int WIDTH = 4;
#else
    static constexpr int WIDTH = 480 / (sizeof(Probe) + sizeof(Value)) < 8
                                     ? 8
                                     : static_cast<int>(480 / (sizeof(Probe) + sizeof(Value)));
#endif
    // A node that falls below this many entries when a key is taken out of it
    // borrows one from a neighbour, or merges with it when both are this low.
    static constexpr int LEAST = (WIDTH - 1) / 2;
    static constexpr int MAX_DEPTH = 48;  // 2^48 keys: more than any memory holds

    struct IndexNode {
        std::uint16_t count = 0;
        bool leaf = true;
        Probe keys[WIDTH];
        Value values[WIDTH];
    };
    struct Inner : IndexNode {
        IndexNode* children[WIDTH + 1];
    };
    static IndexNode*& child(IndexNode* node, int i) {
        return static_cast<Inner*>(node)->children[i];
    }
    static const IndexNode* child(const IndexNode* node, int i) {
        return static_cast<const Inner*>(node)->children[i];
    }

    struct Step {
        IndexNode* node;
        int position;  // the entry found there, or where the key goes (the child descended)
    };
    struct Path {
        Step steps[MAX_DEPTH];
        int depth = 0;
    };

    // The order of entry `k` of `node` against `key`, whose probe is `probe`.
    static int order(const IndexNode& node, int k, Probe probe, const Key& key) {
        if (node.keys[k] != probe) return node.keys[k] < probe ? -1 : 1;
        if constexpr (Keying::WHOLE) {
            return 0;
        } else {
            return Keying::order(*node.values[k], key);
        }
    }

    static bool ascending(const Record& a, const Record& b) {
        const Probe pa = Keying::probe_of(a), pb = Keying::probe_of(b);
        if (pa != pb) return pa < pb;
        if constexpr (Keying::WHOLE) {
            return false;
        } else {
            return Keying::order(a, Keying::key(b)) < 0;
        }
    }

    // The first position whose key is not below `key`.
    static int lower_bound(const IndexNode& node, Probe probe, const Key& key) {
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

    // The descent, recording each node and position on `path` (the found
    // entry's node last). Each level narrows the neighbours (a child's keys
    // all lie between the two entries around it); the leaf gives the closest,
    // and a key found in an inner node has its below neighbour at the right
    // end of the subtree on its left, its above one at the left end of the
    // subtree on its right. Returns the key's record or null.
    Value search(const Key& key, Path& path, Place* place) const {
        const Probe probe = Keying::probe(key);
        for (IndexNode* node = root_; node != nullptr;) {
            const int i = lower_bound(*node, probe, key);
            path.steps[path.depth++] = {node, i};
            const bool found = i < node->count && order(*node, i, probe, key) == 0;
            if (place != nullptr) {
                if (i > 0) place->below = node->values[i - 1];
                if (i + (found ? 1 : 0) < node->count)
                    place->above = node->values[i + (found ? 1 : 0)];
            }
            if (found) {
                if (place != nullptr && !node->leaf) {
                    const IndexNode* left = child(node, i);
                    while (!left->leaf) left = child(left, left->count);
                    place->below = left->values[left->count - 1];
                    const IndexNode* right = child(node, i + 1);
                    while (!right->leaf) right = child(right, 0);
                    place->above = right->values[0];
                }
                return node->values[i];
            }
            node = node->leaf ? nullptr : child(node, i);
        }
        return nullptr;
    }

    // Puts `key` and `value` at the end of the search's path, splitting full
    // nodes from the leaf up; a split of the root makes a new root.
    void add(const Path& path, const Key& whole_key, Value value) {
        Probe key = Keying::probe(whole_key);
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
            right_child = split(node, at, key, value, right_child);  // key, value: the median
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
    static void place_entry(IndexNode* node, int at, Probe key, Value value,
                            IndexNode* right_child) {
        for (int k = node->count; k > at; --k) {
            node->keys[k] = node->keys[k - 1];
            node->values[k] = node->values[k - 1];
        }
        node->keys[at] = key;
        node->values[at] = value;
        if (!node->leaf) {
            for (int k = node->count + 1; k > at + 1; --k) child(node, k) = child(node, k - 1);
            child(node, at + 1) = right_child;
        }
        ++node->count;
    }

    // Splits a full node that receives one more entry at `at`: the node keeps
    // the entries left of the median, a new node takes those right of it, and
    // `key`/`value` become the median, to be carried up. An entry that lands at
    // either end leaves the other side full (sorted keys fill the index).
    static IndexNode* split(IndexNode* node, int at, Probe& key, Value& value,
                            IndexNode* right_child) {
        Probe keys[WIDTH + 1];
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
            for (int k = 0, from = 0; k <= WIDTH + 1; ++k) {
                children[k] = k == at + 1 ? right_child : child(node, from++);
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
            for (int k = 0; k <= median; ++k) child(node, k) = children[k];
            for (int k = median + 1; k <= WIDTH + 1; ++k)
                child(right, k - median - 1) = children[k];
        }
        key = keys[median];
        value = values[median];
        return right;
    }

    // Takes out the entry the path ends at. An entry of an inner node trades
    // places with the greatest entry of the subtree on its left, which lies in
    // a leaf; then the leaf loses its entry, and every node on the path that
    // fell below LEAST entries borrows from a neighbour or merges with one,
    // from the leaf up. A root left empty gives way to its only child.
    void erase_found(Path& path) {
        Step found = path.steps[path.depth - 1];
        IndexNode* leaf = found.node;
        int at = found.position;
        if (!found.node->leaf) {
            path.steps[path.depth - 1].position = at;  // the child on the entry's left
            for (IndexNode* node = child(found.node, at);; node = child(node, node->count)) {
                path.steps[path.depth++] = {node, node->count};
                if (node->leaf) break;
            }
            leaf = path.steps[path.depth - 1].node;
            at = leaf->count - 1;
            found.node->keys[found.position] = leaf->keys[at];
            found.node->values[found.position] = leaf->values[at];
        }
        for (int k = at; k + 1 < leaf->count; ++k) {
            leaf->keys[k] = leaf->keys[k + 1];
            leaf->values[k] = leaf->values[k + 1];
        }
        --leaf->count;
        --size_;
        for (int level = path.depth - 1; level > 0; --level) {
            IndexNode* node = path.steps[level].node;
            if (node->count >= LEAST) break;
            rebalance(path.steps[level - 1].node, path.steps[level - 1].position);
        }
        if (root_->count == 0) {
            IndexNode* empty = root_;
            root_ = empty->leaf ? nullptr : child(empty, 0);
            free_node(empty);
        }
    }

    // Child `c` of `parent` has fallen below LEAST entries: it borrows one
    // through the parent from a neighbour that can spare one, or merges with
    // a neighbour and the entry between them (the parent loses that entry).
    static void rebalance(IndexNode* parent, int c) {
        IndexNode* node = child(parent, c);
        IndexNode* left = c > 0 ? child(parent, c - 1) : nullptr;
        IndexNode* right = c < parent->count ? child(parent, c + 1) : nullptr;
        if (left != nullptr && left->count > LEAST) {
            const int last = left->count - 1;
            place_first(node, parent->keys[c - 1], parent->values[c - 1],
                        node->leaf ? nullptr : child(left, last + 1));
            parent->keys[c - 1] = left->keys[last];
            parent->values[c - 1] = left->values[last];
            --left->count;
        } else if (right != nullptr && right->count > LEAST) {
            node->keys[node->count] = parent->keys[c];
            node->values[node->count] = parent->values[c];
            if (!node->leaf) child(node, node->count + 1) = child(right, 0);
            ++node->count;
            parent->keys[c] = right->keys[0];
            parent->values[c] = right->values[0];
            take_first(right);
        } else if (left != nullptr) {
            merge(parent, c - 1);
        } else {
            merge(parent, c);
        }
    }

    // Puts an entry before every other of a node with room, its left child
    // before every other child.
    static void place_first(IndexNode* node, Probe key, Value value, IndexNode* left_child) {
        for (int k = node->count; k > 0; --k) {
            node->keys[k] = node->keys[k - 1];
            node->values[k] = node->values[k - 1];
        }
        node->keys[0] = key;
        node->values[0] = value;
        if (!node->leaf) {
            for (int k = node->count + 1; k > 0; --k) child(node, k) = child(node, k - 1);
            child(node, 0) = left_child;
        }
        ++node->count;
    }

    // Drops a node's first entry and its first child.
    static void take_first(IndexNode* node) {
        for (int k = 0; k + 1 < node->count; ++k) {
            node->keys[k] = node->keys[k + 1];
            node->values[k] = node->values[k + 1];
        }
        if (!node->leaf) {
            for (int k = 0; k < node->count; ++k) child(node, k) = child(node, k + 1);
        }
        --node->count;
    }

    // Child `c` of `parent` takes the parent's entry `c` and every entry and
    // child of child `c + 1`, which is freed; the parent closes the gap.
    static void merge(IndexNode* parent, int c) {
        IndexNode* left = child(parent, c);
        IndexNode* right = child(parent, c + 1);
        int n = left->count;
        left->keys[n] = parent->keys[c];
        left->values[n] = parent->values[c];
        for (int k = 0; k < right->count; ++k) {
            left->keys[n + 1 + k] = right->keys[k];
            left->values[n + 1 + k] = right->values[k];
        }
        if (!left->leaf) {
            for (int k = 0; k <= right->count; ++k) child(left, n + 1 + k) = child(right, k);
        }
        left->count = static_cast<std::uint16_t>(n + 1 + right->count);
        for (int k = c; k + 1 < parent->count; ++k) {
            parent->keys[k] = parent->keys[k + 1];
            parent->values[k] = parent->values[k + 1];
            child(parent, k + 1) = child(parent, k + 2);
        }
        --parent->count;
        free_node(right);
    }

    static void free_node(IndexNode* node) {
        if (node->leaf) {
            delete node;
        } else {
            delete static_cast<Inner*>(node);
        }
    }

    // Visits every entry in key order with its node and the node's depth,
    // with an explicit stack; an inner node's entry i comes between its
    // children i and i + 1.
    template <class Visit>
    void walk_nodes(const Visit& visit) const {
        struct Pending {
            const IndexNode* node;
            int visited;  // children visited so far
            int depth;
        };
        std::vector<Pending> pending;
        if (root_ != nullptr) pending.push_back({root_, 0, 0});
        while (!pending.empty()) {
            const Pending top = pending.back();
            if (top.node->leaf) {
                for (int k = 0; k < top.node->count; ++k) visit(*top.node, k, top.depth);
                pending.pop_back();
                continue;
            }
            if (top.visited > 0 && top.visited - 1 < top.node->count) {
                visit(*top.node, top.visited - 1, top.depth);
            }
            if (top.visited <= top.node->count) {
                pending.back().visited = top.visited + 1;
                pending.push_back({child(top.node, top.visited), 0, top.depth + 1});
            } else {
                pending.pop_back();
            }
        }
    }

    // Frees every node, children before their parent. It runs in destructors,
    // also while the stack unwinds after memory ran out, so it allocates
    // nothing: a recursion as deep as the tree, a handful of levels.
    void release() {
        if (root_ != nullptr) release_below(root_);
        root_ = nullptr;
        size_ = 0;
    }
    static void release_below(IndexNode* node) noexcept {
        if (!node->leaf) {
            for (int k = 0; k <= node->count; ++k) release_below(child(node, k));
        }
        free_node(node);
    }

    IndexNode* root_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace common
