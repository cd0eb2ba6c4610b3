// Tests of IndexedList: every sequence of links and unlinks leaves the same
// list, in the same order, as walking from the head does (link_in_order,
// unlink_first), for keys random, ascending, descending, all equal and
// compared as strcmp does; and the index agrees with the list after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "structures/indexed_list.h"
#include "structures/queue.h"
#include "structures/text.h"

namespace {

struct Single {
    common::Text<8> key;
    int id = 0;
    Single* next = nullptr;
};

struct Double {
    common::Text<8> key;
    int id = 0;
    Double* next = nullptr;
    Double* prev = nullptr;
};

template <class Record>
struct ByKey {
    using Key = common::Text<8>;
    static Key key(const Record& record) { return record.key; }
    static bool less(const Key& a, const Key& b) { return compare(a, b) < 0; }
};

enum class Keys { RANDOM_FEW, RANDOM_MANY, ASCENDING, DESCENDING, EQUAL, BYTES };

// The key of the i-th record of `n`: byte order, as strcmp sees it, decides.
common::Text<8> key_for(Keys keys, int i, int n, std::mt19937& random) {
    static const char* const BYTE_KEYS[] = {"", "a", "ab", "a\x01", "b", "\xE9", "\x7F", "aa"};
    auto digits = [](unsigned v) {  // zero-padded, so byte order is number order
        const std::string text = std::to_string(v);
        return std::string(6 - text.size(), '0') + text;
    };
    std::string word;
    switch (keys) {
        case Keys::RANDOM_FEW:
            word = digits(random() % 5);
            break;
        case Keys::RANDOM_MANY:
            word = digits(random() % 100000);
            break;
        case Keys::ASCENDING:
            word = digits(static_cast<unsigned>(i));
            break;
        case Keys::DESCENDING:
            word = digits(static_cast<unsigned>(n - i));
            break;
        case Keys::EQUAL:
            word = "same";
            break;
        case Keys::BYTES:
            word = BYTE_KEYS[random() % std::size(BYTE_KEYS)];
            break;
    }
    common::Text<8> key;
    key.assign(word);
    return key;
}

template <class Record>
std::vector<int> ids(const Record* first) {
    std::vector<int> out;
    for (; first != nullptr; first = first->next) out.push_back(first->id);
    return out;
}

struct Case {
    const char* what;
    Keys keys;
    int count;
    int unlink_every;  // after every this many links, one unlink by key (0: none)
    bool by_record;    // doubly linked: unlink a random record, not the first of a key
};

const Case CASES[] = {
    {"random, few keys", Keys::RANDOM_FEW, 400, 0, false},
    {"random, many keys", Keys::RANDOM_MANY, 400, 0, false},
    {"ascending", Keys::ASCENDING, 300, 0, false},
    {"descending", Keys::DESCENDING, 300, 0, false},
    {"all equal", Keys::EQUAL, 300, 0, false},
    {"strcmp bytes", Keys::BYTES, 300, 0, false},
    {"random few, with unlinks by key", Keys::RANDOM_FEW, 600, 2, false},
    {"bytes, with unlinks by key", Keys::BYTES, 600, 3, false},
    {"ascending, with unlinks by key", Keys::ASCENDING, 300, 2, false},
    {"all equal, with unlinks by key", Keys::EQUAL, 300, 2, false},
    {"random few, unlinking any record", Keys::RANDOM_FEW, 600, 2, true},
    {"descending, unlinking any record", Keys::DESCENDING, 300, 2, true},
};

// Runs `c` on an IndexedList and, beside it, on a plain list of copies walked
// from its head; the two must hold the same ids in the same order throughout.
template <class Record>
void run_case(const Case& c) {
    using Order = ByKey<Record>;
    std::mt19937 random(25);
    common::IndexedList<Record, Order> indexed;
    std::vector<std::unique_ptr<Record>> plain_records;  // owned here, linked below
    Record* plain = nullptr;
    std::vector<common::Text<8>> keys_seen;
    for (int i = 0; i < c.count; ++i) {
        const common::Text<8> key = key_for(c.keys, i, c.count, random);
        keys_seen.push_back(key);
        auto made = std::make_unique<Record>();
        made->key = key;
        made->id = i;
        plain_records.push_back(std::make_unique<Record>(*made));
        indexed.adopt(std::move(made));
        Record* copy = plain_records.back().get();
        common::link_in_order(plain, copy, [&](const Record& existing) {
            return Order::less(copy->key, existing.key);
        });
        if (c.unlink_every != 0 && i % c.unlink_every == 0) {
            if constexpr (common::DoublyLinked<Record>) {
                if (c.by_record) {  // any record: the n-th in list order
                    std::vector<const Record*> all;
                    for (const Record* r = indexed.head(); r != nullptr; r = r->next)
                        all.push_back(r);
                    const Record* gone = all[random() % all.size()];
                    const int id = gone->id;
                    EXPECT_EQ(indexed.take(*gone).get(), gone);
                    common::unlink_first(plain, [&](const Record& r) { return r.id == id; });
                    ASSERT_EQ(indexed.audit(), nullptr) << c.what << " at " << i;
                    ASSERT_EQ(ids(indexed.head()), ids(plain)) << c.what << " at " << i;
                    continue;
                }
            }
            // A key seen before, which may or may not still be in the list.
            const common::Text<8> wanted = keys_seen[random() % keys_seen.size()];
            const Record* expected = common::unlink_first(plain, [&](const Record& r) {
                return !Order::less(r.key, wanted) && !Order::less(wanted, r.key);
            });
            EXPECT_EQ(indexed.find_first(wanted) == nullptr, expected == nullptr);
            const std::unique_ptr<Record> gone = indexed.take_first(wanted);
            ASSERT_EQ(gone == nullptr, expected == nullptr) << c.what << " at " << i;
            if (gone != nullptr) {
                EXPECT_EQ(gone->id, expected->id) << c.what << " at " << i;
            }
        }
        ASSERT_EQ(indexed.audit(), nullptr) << c.what << " at " << i;
        ASSERT_EQ(ids(indexed.head()), ids(plain)) << c.what << " at " << i;
    }
    if constexpr (common::DoublyLinked<Record>) {
        const Record* before = nullptr;
        for (const Record* r = indexed.head(); r != nullptr; before = r, r = r->next) {
            ASSERT_EQ(r->prev, before) << c.what;
        }
    }
}

TEST(IndexedList, SameOrderAsWalkingFromTheHeadSinglyLinked) {
    for (const Case& c : CASES) {
        if (!c.by_record) run_case<Single>(c);
    }
}

TEST(IndexedList, SameOrderAsWalkingFromTheHeadDoublyLinked) {
    for (const Case& c : CASES) run_case<Double>(c);
}

TEST(IndexedList, AdoptAllKeepsQueueOrderAmongEqualKeys) {
    common::IndexedList<Single, ByKey<Single>> list;
    const char* const keys[] = {"b", "a", "b", "a", "c"};
    common::OwningQueue<Single> arrivals;
    for (int i = 0; i < 5; ++i) {
        auto record = std::make_unique<Single>();
        record->key.assign(keys[i]);
        record->id = i;
        arrivals.adopt(std::move(record));
    }
    list.adopt_all(arrivals);
    EXPECT_TRUE(arrivals.empty());
    EXPECT_EQ(ids(list.head()), (std::vector<int>{1, 3, 0, 2, 4}));
    EXPECT_EQ(list.audit(), nullptr);
}

TEST(IndexedList, AuditAllSeesEveryLiveListAndForgetsTheGoneOnes) {
    EXPECT_EQ(common::AuditedIndex::audit_all(), nullptr);
    auto list = std::make_unique<common::IndexedList<Single, ByKey<Single>>>();
    Single& record = list->adopt(std::make_unique<Single>());
    record.key.assign("z");  // the record's key changed behind the index's back
    EXPECT_NE(common::AuditedIndex::audit_all(), nullptr);
    list.reset();
    EXPECT_EQ(common::AuditedIndex::audit_all(), nullptr);
}

}  // namespace
