// The indexed tree against plain descent: for every order of keys the same
// shape (every node's left and right child), the same node found for each key,
// and an index that holds every node under its key and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "structures/key_index.h"
#include "structures/text.h"
#include "structures/tree.h"

namespace {

// Both trees are built from this one node type, so they can be compared field by field. The links
// are raw and own nothing: the reference tree is freed through delete_tree, the other by its
// IndexedTree.
template <class Key>
struct Node {
    Key key;
    int arrival = 0;  // which insertion made the node: "first seen wins"
    Node* left = nullptr;
    Node* right = nullptr;
};

using IntNode = Node<std::int32_t>;
using Text8Node = Node<common::Text<8>>;
using Text20Node = Node<common::Text<20>>;

// The reference: plain descent from the root, as the programs did it.
template <class Key>
void descend_and_link(Node<Key>*& root, const Key& key, int arrival) {
    // find_link yields the address of the pointer where the key hangs or would hang, so writing
    // through it links a new node the same way at the root and below. A repeated key finds a
    // non-null link and leaves the first node, with its arrival, in place.
    Node<Key>** link =
        common::find_link(&root, [&](const Node<Key>& n) { return common::key_order(key, n.key); });
    if (*link == nullptr) *link = new Node<Key>{key, arrival};
}

// Compares both trees node by node (explicit stack: chains are deep).
template <class Key>
::testing::AssertionResult same_shape(const Node<Key>* plain, const Node<Key>* indexed) {
    // Each entry is the same position in both trees, null on both sides where neither has a child.
    std::vector<std::pair<const Node<Key>*, const Node<Key>*>> pending{{plain, indexed}};
    std::size_t nodes = 0;
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        // This must come before any dereference; once it passes, testing a alone tells that both
        // are null.
        if ((a == nullptr) != (b == nullptr))
            return ::testing::AssertionFailure()
                   << "a child missing on one side after " << nodes << " nodes";
        if (a == nullptr) continue;
        ++nodes;
        // Equal keys are not enough: comparing arrivals also catches a repeated key whose later
        // insertion took the place of the first.
        if (common::key_order(a->key, b->key) != 0 || a->arrival != b->arrival)
            return ::testing::AssertionFailure()
                   << "nodes differ: arrival " << a->arrival << " against " << b->arrival;
        pending.emplace_back(a->left, b->left);
        pending.emplace_back(a->right, b->right);
    }
    return ::testing::AssertionSuccess() << nodes << " nodes";
}

// Builds both trees from `keys` and checks shape, look-ups and index; the
// `absent` keys that never arrived must not be found.
template <class Key>
void check_against_descent(const char* id, const std::vector<Key>& keys,
                           const std::vector<Key>& absent) {
    Node<Key>* plain = nullptr;
    common::IndexedTree<Node<Key>, &Node<Key>::key> tree;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        descend_and_link(plain, keys[i], i);
        auto linked = tree.find_or_adopt(keys[i], [&] {
            return std::make_unique<Node<Key>>(Node<Key>{keys[i], i});
        });
        ASSERT_NE(linked.node, nullptr) << id;
        ASSERT_EQ(common::key_order(linked.node->key, keys[i]), 0) << id;
        // A node carries the number of the insertion that made it, so made must be true exactly
        // when that number is i. With keys {7, 7} the second call returns the node with arrival 0
        // while i is 1, so made must be false.
        EXPECT_EQ(linked.made, linked.node->arrival == i) << id << " insertion " << i;
    }
    EXPECT_TRUE(same_shape<Key>(plain, tree.root())) << id;

    // Every key finds the node that plain descent finds; absent keys none.
    for (const Key& key : keys) {
        const Node<Key>* expected = common::find_node<Node<Key>>(
            plain, [&](const Node<Key>& n) { return common::key_order(key, n.key); });
        const Node<Key>* found = tree.find(key);
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(found->arrival, expected->arrival) << id;
    }
    for (const Key& key : absent) {
        // The callers pass one absent list to many key sets, and some sets do hold such a key: 2
        // is in the ascending case, -2 in the descending one. Those are skipped here, as finding
        // them is right.
        const bool arrived = std::any_of(
            keys.begin(), keys.end(), [&](const Key& k) { return common::key_order(k, key) == 0; });
        if (!arrived) {
            EXPECT_EQ(tree.find(key), nullptr) << id;
        }
    }

    // The index holds exactly the tree's nodes, ascending, each under its key.
    std::vector<const Node<Key>*> in_order;
    // Node addresses are collected, not keys, so the comparison below fails on an entry that is
    // missing, doubled, out of order or pointing at another node.
    common::walk_ascending(tree.root(), [&](const Node<Key>& n) { in_order.push_back(&n); });
    std::vector<const Node<Key>*> indexed;
    bool keys_match = true;
    tree.index().walk([&](bool under_its_key, Node<Key>* node) {
        keys_match = keys_match && under_its_key;
        indexed.push_back(node);
    });
    EXPECT_TRUE(keys_match) << id;
    EXPECT_EQ(indexed, in_order) << id;
    EXPECT_EQ(tree.size(), in_order.size()) << id;
    EXPECT_TRUE(tree.index_agrees()) << id;
    common::delete_tree(plain);
}

// key_of is called once for each i from 0 upwards, so a callback that draws random numbers yields
// the same keys on every run with the same seed.
std::vector<std::int32_t> sequence(int count, const std::function<std::int32_t(int)>& key_of) {
    std::vector<std::int32_t> keys;
    for (int i = 0; i < count; ++i) keys.push_back(key_of(i));
    return keys;
}

std::vector<std::int32_t> shuffled(std::vector<std::int32_t> keys, unsigned seed) {
    std::shuffle(keys.begin(), keys.end(), std::mt19937(seed));
    return keys;
}

TEST(IndexedTree, IntegerKeysHangWherePlainDescentHangsThem) {
    std::mt19937 random(25);
    std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
    // Only 41 different values, so 5000 draws are nearly all repeats.
    std::uniform_int_distribution<std::int32_t> few(-20, 20);
    struct Case {
        const char* id;
        std::vector<std::int32_t> keys;
    };
    // The initialisers run from top to bottom and the two random cases draw from the same engine,
    // so a new random case placed before them changes their keys. The sawtooth gives 0, 1000, ...
    // 99000, then 1, 1001, ...: i / 100 stays below 300, so its 30000 keys are all different. The
    // extremes would overflow a comparison made by subtraction.
    const Case cases[] = {
        {"empty", {}},
        {"one key", {7}},
        {"one key many times", sequence(1000, [](int) { return 7; })},
        {"ascending", sequence(4000, [](int i) { return i; })},
        {"descending", sequence(4000, [](int i) { return -i; })},
        {"ascending, every key twice in a row", sequence(8000, [](int i) { return i / 2; })},
        {"ascending runs of equal keys, then again",
         sequence(6000, [](int i) { return i % 3000; })},
        {"random over the whole range", sequence(30000, [&](int) { return any(random); })},
        {"random, many repeats", sequence(5000, [&](int) { return few(random); })},
        {"zigzag inwards", sequence(4000, [](int i) { return i % 2 ? i : -i; })},
        {"zigzag outwards from the middle",
         sequence(4000, [](int i) { return i % 2 ? 10000 - i / 2 : 10000 + i / 2; })},
        {"a permutation", shuffled(sequence(50000, [](int i) { return i * 3; }), 7)},
        {"extremes", {INT32_MIN, INT32_MAX, 0, -1, 1, INT32_MIN, INT32_MAX}},
        {"sawtooth", sequence(30000, [](int i) { return (i % 100) * 1000 + i / 100; })},
    };
    for (const Case& c : cases) {
        check_against_descent<std::int32_t>(c.id, c.keys, {INT32_MIN + 1, -2, 2, INT32_MAX - 1});
    }
}

// A word that assign refuses fails the test here. The words used for N = 8 have at most 7 bytes,
// those for N = 20 at most 19.
template <std::size_t N>
common::Text<N> text(const std::string& word) {
    common::Text<N> field;
    EXPECT_TRUE(field.assign(word)) << word;
    return field;
}

template <std::size_t N>
std::vector<common::Text<N>> texts(const std::vector<std::string>& words) {
    std::vector<common::Text<N>> fields;
    for (const std::string& word : words) fields.push_back(text<N>(word));
    return fields;
}

// The callers' formats pad with zeros, so byte order is number order: n000009 comes before
// n000010. Ascending words run from 0 to count - 1, descending ones from count down to 1.
std::vector<std::string> numbered(int count, const char* format, bool descending = false) {
    std::vector<std::string> words;
    char word[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(word, sizeof word, format, descending ? count - i : i);
        words.emplace_back(word);
    }
    return words;
}

std::vector<std::string> random_words(int count, std::size_t longest, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> length(1, longest);
    std::uniform_int_distribution<int> byte(1, 255);  // bytes above 127 too
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        std::string word(length(random), 'a');
        // About one byte in four is drawn from the whole range, the others from a, b and c, so
        // that words share prefixes and short ones repeat. Zero is never drawn, since it would end
        // the text early.
        for (char& c : word)
            c = static_cast<char>(byte(random) % 4 == 0 ? byte(random) : 'a' + byte(random) % 3);
        words.push_back(word);
    }
    return words;
}

TEST(IndexedTree, TextKeysCompareAsStrcmpAndHangWherePlainDescentHangsThem) {
    struct Case {
        const char* id;
        std::vector<std::string> words;
    };
    // strcmp compares bytes as unsigned, so \xC8rba must sort after zeta; as signed characters it
    // would come first. The empty word sorts before all others.
    const Case cases[] = {
        {"prefixes before longer words", {"Ross", "Rossi", "R", "Rossini", "Ro", "Rossi", ""}},
        {"case and bytes above 127", {"rossi", "Rossi", "\xC8rba", "zeta", "Zeta", "9", "-"}},
        {"ascending", numbered(3000, "n%06d")},
        {"descending", numbered(3000, "n%06d", true)},
        {"all equal", std::vector<std::string>(500, "Uguale")},
        {"random, short and repeating", random_words(20000, 3, 1)},
        {"random, up to the field's width", random_words(20000, 7, 2)},
    };
    // The same words run at both widths: at 8 the index's eight bytes can cover the whole field,
    // at 20 the field is longer than what the index keeps.
    for (const Case& c : cases) {
        check_against_descent(c.id, texts<8>(c.words), texts<8>({"absent", "\xFF"}));
        check_against_descent(c.id, texts<20>(c.words), texts<20>({"absent", "\xFF"}));
    }
    // The index keeps eight bytes of a longer text: the rest decides ties.
    const std::vector<std::string> long_words = random_words(20000, 19, 3);
    check_against_descent("random words up to 19 bytes", texts<20>(long_words),
                          texts<20>({"never a word here"}));
    // Prefisso is exactly eight bytes, so these keys differ only past what the index keeps. The
    // absent keys are the shared part alone, one beyond the last number, 02999, and one that is a
    // prefix of existing keys.
    std::vector<std::string> shared = numbered(3000, "Prefisso%05d");
    check_against_descent("eight bytes shared, ascending", texts<20>(shared),
                          texts<20>({"Prefisso", "Prefisso99999", "Prefisso0000"}));
    std::shuffle(shared.begin(), shared.end(), std::mt19937(4));
    // Around the eight-byte edge: a key that ends on it, one a byte shorter, and one whose ninth
    // byte sorts after every digit. Prefisso00001 is already present, so it must find its earlier
    // node.
    shared.insert(shared.end(), {"Prefisso", "Prefiss", "Prefisso\xFF", "Prefisso00001"});
    check_against_descent("eight bytes shared, random", texts<20>(shared),
                          texts<20>({"Prefisso99999", "Prefisso0000"}));
}

// Sorted keys make a chain as deep as the tree is large; linking a million of
// them through the index is quick, and the tree prints and is freed without
// recursion.
TEST(IndexedTree, AMillionSortedKeysChainQuicklyAndAreFreedWithoutRecursion) {
    constexpr int DEPTH = 1000000;
    common::IndexedTree<IntNode, &IntNode::key> up;
    common::IndexedTree<IntNode, &IntNode::key> down;
    // Plain descent would take about DEPTH * DEPTH / 2 steps for each tree, some 500 thousand
    // million, as every new key hangs at the far end of the chain.
    for (int i = 0; i < DEPTH; ++i) {
        up.find_or_adopt(i, [&] { return std::make_unique<IntNode>(IntNode{i, i}); });
        down.find_or_adopt(-i, [&] { return std::make_unique<IntNode>(IntNode{-i, i}); });
    }
    // Following one side only reaches DEPTH nodes just when no node hangs off the chain.
    int depth = 0;
    for (const IntNode* n = up.root(); n != nullptr; n = n->right) ++depth;
    EXPECT_EQ(depth, DEPTH);
    depth = 0;
    for (const IntNode* n = down.root(); n != nullptr; n = n->left) ++depth;
    EXPECT_EQ(depth, DEPTH);
    EXPECT_EQ(up.find(DEPTH / 2)->arrival, DEPTH / 2);
    EXPECT_EQ(down.find(-(DEPTH - 1))->arrival, DEPTH - 1);
    EXPECT_EQ(up.find(DEPTH), nullptr);
    // The sum is 499999500000, too large for 32 bits, hence the wide type here and the cast before
    // the multiplication. A node skipped or visited twice would change it, except the one of key
    // 0.
    std::int64_t sum = 0;
    common::walk_descending(up.root(), [&](const IntNode& n) { sum += n.key; });
    EXPECT_EQ(sum, static_cast<std::int64_t>(DEPTH) * (DEPTH - 1) / 2);
}

TEST(IndexedTree, MovesItsNodesAndIndexAlong) {
    common::IndexedTree<IntNode, &IntNode::key> first;
    for (int key : {5, 3, 8})
        first.find_or_adopt(key, [&] { return std::make_unique<IntNode>(IntNode{key, key}); });
    common::IndexedTree<IntNode, &IntNode::key> second(std::move(first));
    // The source must give up its index together with its nodes, or find would hand out nodes that
    // now belong to second.
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(first.find(5), nullptr);
    EXPECT_EQ(second.find(3)->arrival, 3);
    common::IndexedTree<IntNode, &IntNode::key> third;
    third.find_or_adopt(1, [] { return std::make_unique<IntNode>(IntNode{1, 1}); });
    third = std::move(second);  // frees the node of key 1
    EXPECT_EQ(third.find(1), nullptr);
    EXPECT_EQ(third.find(8)->arrival, 8);
    EXPECT_EQ(third.size(), 3u);
    // Inserting after two moves shows that the root and the index still work together: 4 goes left
    // of 5, then right of 3, where a plain descent would hang it.
    auto again = third.find_or_adopt(4, [] { return std::make_unique<IntNode>(IntNode{4, 4}); });
    EXPECT_TRUE(again.made);
    EXPECT_EQ(third.root()->left->right, again.node);  // 5 -> 3 -> right
}

}  // namespace
