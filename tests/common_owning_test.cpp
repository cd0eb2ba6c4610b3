// The owning queue, list and tree: what they free, and when, and the splice
// of a whole queue behind another.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "structures/list.h"
#include "structures/queue.h"
#include "structures/tree.h"

namespace {

// A record that says when it is deleted: its value joins `freed`.
struct Tracked {
    int value;
    // Shared and not owned: the set must outlive every record pointing to it, because the
    // destructor writes through this pointer.
    std::set<int>* freed;
    Tracked* next = nullptr;
    Tracked* left = nullptr;
    Tracked* right = nullptr;
    // Deletes nothing through `next`, `left` or `right`, so a linked record enters the set only
    // when something deletes that record itself.
    ~Tracked() { freed->insert(value); }
};

// Follows `next` from the head and never reads `tail`, so a wrong tail goes unseen here and has to
// be checked separately.
std::vector<int> values(const common::Queue<Tracked>& queue) {
    std::vector<int> seen;
    for (const Tracked* t = queue.head; t != nullptr; t = t->next) seen.push_back(t->value);
    return seen;
}

class Owning : public ::testing::Test {
  protected:
    std::unique_ptr<Tracked> make(int value) {
        return std::unique_ptr<Tracked>(new Tracked{value, &freed_});
    }
    // Each test gets a new fixture and so starts with an empty set. As a member it outlives the
    // containers local to a test body, whose records still write to it as they go.
    std::set<int> freed_;
};

TEST_F(Owning, QueueDeletesWhatItStillHoldsAndNothingTaken) {
    // Declared outside the block so that the taken record outlives the queue: 1 is missing from
    // the set when the block ends and joins it at the reset.
    std::unique_ptr<Tracked> taken;
    {
        common::OwningQueue<Tracked> queue;
        for (int v = 1; v <= 3; ++v) queue.adopt(make(v));
        // The temporary dies with this statement and puts 4 in the set. Unless that is cleared,
        // the 4 expected after the block would be there even if the queue never deleted its own
        // copy.
        queue.append_copy(Tracked{4, &freed_});
        freed_.clear();  // the copied-from temporary
        taken = queue.take();
        EXPECT_EQ(taken->value, 1);
        EXPECT_EQ(queue.length(), 3u);
        EXPECT_EQ(values(queue.links()), (std::vector<int>{2, 3, 4}));
    }
    EXPECT_EQ(freed_, (std::set<int>{2, 3, 4}));
    taken.reset();
    EXPECT_EQ(freed_, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(Owning, QueueMovedFromIsEmptyAndMoveAssignmentFreesTheOld) {
    common::OwningQueue<Tracked> first;
    first.adopt(make(1));
    common::OwningQueue<Tracked> second(std::move(first));
    EXPECT_TRUE(first.empty());  // NOLINT(bugprone-use-after-move): a moved-from queue is empty
    EXPECT_EQ(first.take(), nullptr);
    common::OwningQueue<Tracked> third;
    third.adopt(make(2));
    third = std::move(second);
    // Only the record `third` held before is gone; record 1 has passed through all three queues
    // without being deleted.
    EXPECT_EQ(freed_, (std::set<int>{2}));
    EXPECT_EQ(values(third.links()), (std::vector<int>{1}));
    static_assert(!std::is_copy_constructible_v<common::OwningQueue<Tracked>>);
    static_assert(!std::is_copy_assignable_v<common::OwningQueue<Tracked>>);
}

TEST_F(Owning, WholeQueueMovesBehindAnotherInOrder) {
    struct Case {
        std::vector<int> behind, moved, expected;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{1, 2}, {}, {1, 2}},
        {{}, {3, 4}, {3, 4}},
        {{1, 2}, {3, 4, 5}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        common::OwningQueue<Tracked> behind, moved;
        for (int v : c.behind) behind.adopt(make(v));
        for (int v : c.moved) moved.adopt(make(v));
        behind.adopt_all(moved);
        EXPECT_EQ(values(behind.links()), c.expected);
        EXPECT_EQ(behind.length(), c.expected.size());
        EXPECT_TRUE(moved.empty());
        // A tail left over here would point at a record `behind` now owns, and the next adopt
        // could link onto it.
        EXPECT_EQ(moved.links().tail, nullptr);
        // The tail is right: one more goes last, and the moved-from queue works on.
        behind.adopt(make(9));
        moved.adopt(make(8));
        EXPECT_EQ(behind.links().tail->value, 9);
        EXPECT_EQ(values(moved.links()), (std::vector<int>{8}));
    }
}

TEST_F(Owning, QueueHandsOverItsChainWhole) {
    common::OwningQueue<Tracked> queue;
    for (int v = 1; v <= 3; ++v) queue.adopt(make(v));
    // From here the test owns the records through a bare pointer, so it must delete the chain
    // itself.
    Tracked* chain = queue.release_chain();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.length(), 0u);
    EXPECT_TRUE(freed_.empty());
    common::delete_chain(chain);
    EXPECT_EQ(freed_, (std::set<int>{1, 2, 3}));
}

TEST_F(Owning, ChainAndTreeDeleteEveryRecordWhenTheyGo) {
    {
        common::OwningChain<Tracked> stack;
        for (int v = 1; v <= 4; ++v) stack.push(make(v));
        EXPECT_EQ(stack.head()->value, 4);
        EXPECT_EQ(stack.pop()->value, 4);  // handed over, and freed here
        EXPECT_EQ(freed_, (std::set<int>{4}));
        common::OwningChain<Tracked> moved(std::move(stack));
        EXPECT_TRUE(stack.empty());  // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(moved.head()->value, 3);
    }
    EXPECT_EQ(freed_, (std::set<int>{1, 2, 3, 4}));
    freed_.clear();
    {
        // A chain down the right, as keys in order build it, and a few branches.
        Tracked* root = nullptr;
        // Holds the address of the pointer to fill next: first `root`, then the `right` of the
        // node just added.
        Tracked** link = &root;
        for (int v = 1; v <= 1000; ++v) {
            *link = make(v).release();
            // Negated values stay distinct from those down the right, so the set counts every node
            // once.
            if (v % 7 == 0) (*link)->left = make(-v).release();
            link = &(*link)->right;
        }
        common::delete_tree(root);
    }
    // Multiples of 7 up to 1000 run from 7 to 994, which is 142 left children, so 1142 records in
    // all.
    EXPECT_EQ(freed_.size(), 1000u + 1000 / 7);
}

}  // namespace
